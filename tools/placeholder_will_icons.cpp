// The kind picks the frame and the glyph (spells a diamond, buffs a disc, echoes a ring), the
// place in its table the glyph's hue and a row of pips, so no two icons look alike.
#include "placeholder_will_icons.h"

#include <cmath>
#include <string_view>

#include "client/ui/will_icons.h"
#include "placeholder_colour.h"
#include "shared/buff_db.h"
#include "shared/echo_db.h"
#include "shared/spell_db.h"

namespace {

constexpr int S = PlaceholderWillIcons::SIZE;

enum class Glyph { DIAMOND, DISC, RING };

Image icon(Glyph glyph, Color frame, int index) {
    Image img(S, S, frame);
    // A darker inner field inside a 2 px frame.
    const Color field(frame.r * 0.45f, frame.g * 0.45f, frame.b * 0.45f);
    for (int y = 2; y < S - 2; ++y)
        for (int x = 2; x < S - 2; ++x) img.set_pixel(x, y, field);
    // Hues a golden-ratio step apart never repeat within a table.
    const Color ink = PlaceholderColour::hsv(0.07 + index * 0.618034, 0.75, 0.98);
    const double c = S / 2.0, top = 20.0;
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            const double dx = x + 0.5 - c, dy = y + 0.5 - top;
            const double r = std::sqrt(dx * dx + dy * dy);
            bool on = false;
            if (glyph == Glyph::DIAMOND) on = std::abs(dx) + std::abs(dy) <= 12.0;
            if (glyph == Glyph::DISC) on = r <= 11.0;
            if (glyph == Glyph::RING) on = r <= 12.0 && r >= 7.0;
            if (on) img.set_pixel(x, y, ink);
        }
    // Pips along the bottom count one to five; ticks down the right side count the fives.
    const auto block = [&img, ink](int x0, int y0) {
        for (int y = y0; y < y0 + 4; ++y)
            for (int x = x0; x < x0 + 4; ++x) img.set_pixel(x, y, ink);
    };
    for (int i = 0; i < index % 5 + 1; ++i) block(6 + i * 8, 38);
    for (int i = 0; i < index / 5; ++i) block(40, 5 + i * 6);
    return img;
}

}  // namespace

std::vector<std::pair<std::string, Image>> PlaceholderWillIcons::images() {
    std::vector<std::pair<std::string, Image>> out;
    const auto add = [&out](std::string_view type, std::string_view id, Glyph glyph, Color frame, int index) {
        out.emplace_back(WillIcons::icon_path(type, id), icon(glyph, frame, index));
    };
    int i = 0;
    for (const SpellDefinition& row : SpellDB::SPELLS)
        add("spell", row.id, Glyph::DIAMOND, Color(0.35f, 0.55f, 0.95f), i++);
    i = 0;
    for (const BuffDefinition& row : BuffDB::BUFFS)
        add("buff", row.id, Glyph::DISC, Color(0.4f, 0.85f, 0.45f), i++);
    i = 0;
    for (const EchoDefinition& row : EchoDB::ECHOES)
        add("echo", row.id, Glyph::RING, Color(0.8f, 0.5f, 0.95f), i++);
    return out;
}
