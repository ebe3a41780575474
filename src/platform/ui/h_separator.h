// A horizontal line, for columns.
#pragma once

#include "platform/ui/separator.h"

class HSeparator : public Separator {
public:
    explicit HSeparator(String name = "HSeparator") : Separator(false, std::move(name)) {}
};
