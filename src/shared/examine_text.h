// One written examine sentence, keyed by the id of what is examined.
#pragma once

#include <string_view>

struct ExamineText {
    std::string_view id;
    std::string_view text;
};
