// The quest journal's and tracker's colours and the rich text both build from journal lines.
// Every text taken from a line is escaped first, so quest texts can never open a tag.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/variant.h"
#include "shared/quests/journal_line.h"

class QuestText {
public:
    static constexpr Color NOT_STARTED{1.0f, 0.36f, 0.3f};
    static constexpr Color IN_PROGRESS{1.0f, 0.86f, 0.35f};
    static constexpr Color COMPLETE{0.45f, 0.9f, 0.4f};
    static constexpr std::string_view DONE_HEX = "4e4238";
    static constexpr std::string_view TIP_HEX = "c9b48c";
    static constexpr std::string_view COMPLETION_HEX = "ff5c4d";
    static constexpr std::string_view BULLET = "\xE2\x80\xA2  ";

    // A quest's standing colour from its stored state ("" = not started).
    static Color standing_colour(std::string_view quest_id, std::string_view state);
    // The colour a row takes under the pointer: a quarter of the way to white.
    static Color hover_colour(Color colour);
    // The quest's name, or its id when it has none.
    static String quest_name(std::string_view quest_id);

    // The journal entry: one block per line, blocks apart by an empty line.
    static String entry_markup(const std::vector<JournalLine>& lines);
    // The tracker: the objectives, or the last line alone when there are none.
    static String tracker_markup(const std::vector<JournalLine>& lines);

private:
    static String struck(const String& text);
};
