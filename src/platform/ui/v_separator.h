// A vertical line, for rows.
#pragma once

#include "platform/ui/separator.h"

class VSeparator : public Separator {
public:
    explicit VSeparator(String name = "VSeparator") : Separator(true, std::move(name)) {}
};
