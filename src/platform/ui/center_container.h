// Children at their minimum size, centred.
#pragma once

#include "platform/ui/container.h"

class CenterContainer : public Container {
public:
    explicit CenterContainer(String name = "CenterContainer") : Container(std::move(name)) {}

protected:
    Vector2 _get_minimum_size() const override;
    void _sort_children() override;
};
