// Builds the journal's and tracker's markup from journal lines.
#include "client/ui/quest_text.h"

#include "platform/ui/markup.h"
#include "shared/quests/quest_db.h"

namespace {

// The text goes in as it stands, so whatever comes from a journal line must be escaped before it
// gets here.
String coloured(std::string_view hex, const String& text) {
    return "[color=#" + String(hex) + "]" + text + "[/color]";
}

}  // namespace

Color QuestText::standing_colour(std::string_view quest_id, std::string_view state) {
    if (state.empty()) return NOT_STARTED;
    const std::vector<String>& states = QuestDB::get_states(quest_id);
    // Only the last state in the quest's list counts as complete. With states a, b and c, state c
    // gives COMPLETE; a, b or a state the list lacks gives IN_PROGRESS.
    if (!states.empty() && states.back() == state) return COMPLETE;
    return IN_PROGRESS;
}

Color QuestText::hover_colour(Color colour) {
    // The blend target has alpha 1, so the row's own alpha is kept aside and put back. A channel
    // of 0.36 becomes 0.36 + 0.25 * 0.64 = 0.52.
    const float alpha = colour.a;
    Color lighter = colour.lerp(Color(1, 1, 1, 1), 0.25f);
    lighter.a = alpha;
    return lighter;
}

String QuestText::quest_name(std::string_view quest_id) {
    const String& name = QuestDB::get_quest(quest_id).name;
    return name.empty() ? String(quest_id) : name;
}

String QuestText::struck(const String& text) {
    return "[s]" + coloured(DONE_HEX, text) + "[/s]";
}

String QuestText::entry_markup(const std::vector<JournalLine>& lines) {
    String out;
    for (const JournalLine& line : lines) {
        if (!out.empty()) out += "\n\n";
        // Escaping comes before the tags are added; done afterwards it would break the tags built
        // here as well.
        String text = Markup::escape_markup(line.text);
        if (line.kind == JournalLine::Kind::COMPLETE) {
            out += "[center]" + coloured(COMPLETION_HEX, text) + "[/center]";
            continue;
        }
        if (line.kind == JournalLine::Kind::OBJECTIVE) text = String(BULLET) + text;
        // A finished line leaves the loop here, so its tip is dropped even when it is available.
        if (line.done) {
            out += struck(text);
            continue;
        }
        out += text;
        if (!line.tip.empty() && line.available) {
            out += "\n[i]" + coloured(TIP_HEX, "     " + Markup::escape_markup(line.tip)) + "[/i]";
        }
    }
    return out;
}

String QuestText::tracker_markup(const std::vector<JournalLine>& lines) {
    std::vector<String> rows;
    for (const JournalLine& line : lines) {
        if (line.kind != JournalLine::Kind::OBJECTIVE) continue;
        const String text = String(BULLET) + Markup::escape_markup(line.text);
        if (line.done) {
            rows.push_back(struck(text));
            continue;
        }
        // A tip is a row of its own, directly under its objective, because the rows are joined by
        // single line breaks.
        rows.push_back(text);
        if (!line.tip.empty() && line.available) {
            rows.push_back("[font_size=11]" + coloured(TIP_HEX, "    " + Markup::escape_markup(line.tip)) +
                           "[/font_size]");
        }
    }
    // No rows means no line was an objective, so the last line stands in, plain and without a
    // bullet. No lines at all give an empty string.
    if (rows.empty()) return lines.empty() ? String() : Markup::escape_markup(lines.back().text);
    String out;
    for (const String& row : rows) {
        if (!out.empty()) out += "\n";
        out += row;
    }
    return out;
}
