// Text rules the account screens share: trimming white space and counting characters.
#pragma once

#include <string_view>

#include "platform/core/variant.h"

class AccountText {
public:
    // Without white space at either end.
    static String trimmed(std::string_view text);
    // In characters (UTF-8 code points), not bytes: a name in any script counts by its letters.
    static size_t length(std::string_view text);
    // The character-name rule: letters, digits, space, underscore and hyphen (ASCII).
    static bool is_valid_character_name(std::string_view name);
};
