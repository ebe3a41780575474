// A thin line between groups of a box: horizontal in a column, vertical in a row.
#pragma once

#include "platform/ui/control.h"

class Separator : public Control {
public:
    Separator(bool vertical, String name);
    bool is_vertical() const { return _vertical; }
    int thickness = 2;

    void _draw(Canvas& canvas) override;

protected:
    Vector2 _get_minimum_size() const override;

private:
    bool _vertical;
};
