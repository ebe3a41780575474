// XP drops: a "+35 Mining" label floats up the screen and fades for every XP gain; gains that
// arrive together stack in rows so none hides another.
#pragma once

#include <string_view>

#include "platform/render/canvas_layer.h"

class Control;
class Label;

class XpDrops : public CanvasLayer {
public:
    static constexpr const char* SCENE = "client/ui/XpDrops";
    static constexpr int LAYER = 0;
    static constexpr double RISE_PX = 110.0;
    static constexpr double LIFE_SEC = 1.8;
    static constexpr double ROW_PX = 20.0;
    static constexpr double COLUMN_WIDTH = 160.0;
    // Drops within this long of each other count as arriving together.
    static constexpr double STACK_WINDOW_SEC = 0.25;
    // Share of the life at full opacity before the fade.
    static constexpr double SOLID_SHARE = 0.55;

    // Makes SCENE instantiable by path.
    static void register_scene();

    XpDrops();

    // An amount of 0 or less shows nothing.
    void add(int amount, std::string_view skill);

    // "fire_making" -> "Fire Making".
    static String skill_words(std::string_view skill);

    Control* get_column() const { return _column; }
    Label* get_template() const { return _template; }
    int get_recent_count() const { return _recent; }

private:
    Control* _column = nullptr;
    Label* _template = nullptr;
    int _recent = 0;
};
