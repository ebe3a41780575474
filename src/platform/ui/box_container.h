// Children in a row or a column at their minimum sizes, with the room left over shared by the
// children that expand (by stretch ratio), or the whole group aligned when none does.
#pragma once

#include "platform/ui/container.h"

class BoxContainer : public Container {
public:
    enum class Alignment { BEGIN, CENTER, END };
    explicit BoxContainer(bool vertical, String name = "BoxContainer");

    bool is_vertical() const { return _vertical; }
    int separation = 4;
    Alignment alignment = Alignment::BEGIN;

protected:
    Vector2 _get_minimum_size() const override;
    void _sort_children() override;

private:
    bool _vertical;
};
