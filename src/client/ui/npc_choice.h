// One answer of a built-in NPC dialogue: the button's text, what it does and its parameter.
#pragma once

#include <string_view>

struct NpcChoice {
    std::string_view label = "...";
    // "open_shop" (param: the shop id) or "close".
    std::string_view action = "close";
    std::string_view param = "";
};
