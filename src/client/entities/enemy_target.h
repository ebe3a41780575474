// What the client's targeting asks of an enemy view: its name and type for menus and examine
// texts, and whether it is already dying (then it is no longer a target).
#pragma once

#include <string_view>

class EnemyTarget {
public:
    virtual ~EnemyTarget() = default;
    virtual std::string_view get_enemy_type() const = 0;
    virtual std::string_view get_display_name() const = 0;
    virtual bool is_dying() const { return false; }
};
