// The rich-text markup of labels and logs: only [b], [i], [s], [color=#rrggbb], [center],
// [font_size=N] and [lb] (a literal "["). An unknown tag, a stray closing tag or an unmatched
// bracket stays literal text; no tag loads a file or opens a link. Text from other players
// is escaped before it meets markup and scrubbed of control characters.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/variant.h"

struct TextStyle {
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool center = false;
    std::optional<Color> color;  // none: the control's own colour
    int font_size = 0;           // 0: the control's own size
    bool operator==(const TextStyle&) const = default;
};

// A stretch of text in one style; line breaks stay in the text.
struct TextRun {
    String text;
    TextStyle style;
    bool operator==(const TextRun&) const = default;
};

class Markup {
public:
    static constexpr int MAX_FONT_SIZE = 128;
    // Tags opened beyond this many still open ones stay literal text.
    static constexpr size_t MAX_DEPTH = 32;

    static std::vector<TextRun> parse(std::string_view markup);
    // The text a reader sees, tags removed.
    static String to_plain(std::string_view markup);
    // Every "[" written as "[lb]", so the text shows exactly as given.
    static String escape_markup(std::string_view text);
    // Drops control characters (tabs and line breaks become spaces) and replaces broken UTF-8
    // with U+FFFD, for names and messages typed by other players.
    static String scrub_control_characters(std::string_view text);
};
