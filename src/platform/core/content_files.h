// Assets and data files are read by relative path below one content root.
// The root defaults to the working directory; CLIENT_CONTENT_ROOT overrides it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/variant.h"

class ContentFiles {
public:
    // UNREADABLE: the file is there but could not be read whole; MALFORMED: it was read and
    // is not JSON.
    enum class JsonStatus { OK, MISSING, UNREADABLE, MALFORMED };
    struct JsonFile {
        JsonStatus status = JsonStatus::MISSING;
        Variant value;  // nil unless OK
        String error;   // the parser's message when MALFORMED
    };

    static void set_root(std::string root);
    static std::string root();

    // A relative path is refused when it is absolute, holds "..", a backslash or a NUL,
    // so no outside text can walk out of the content root.
    static bool is_safe_relative(std::string_view rel);
    // Full path below the root, or "" for an unsafe relative path.
    static std::string resolve(std::string_view rel);

    static bool exists(std::string_view rel);
    // Whole file; nothing when missing, unreadable, unsafe or above `max_bytes`.
    static std::optional<std::string> read_text(std::string_view rel, size_t max_bytes = 64u << 20);
    static JsonFile read_json(std::string_view rel);
};
