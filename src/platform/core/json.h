// JSON text to Variant and back. Parsing never throws into game code.
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/variant.h"

class Json {
public:
    // Integers become INT, other numbers FLOAT; objects keep their key order.
    // Nothing on malformed text (or nesting deeper than 64 levels); then `error`, when given,
    // says what was wrong and where.
    static std::optional<Variant> parse(std::string_view text, String* error = nullptr);
    // Packed arrays are written as plain arrays; non-finite reals as null.
    static String stringify(const Variant& value, bool pretty = false);
};
