// An echo counts as earned only when the server lists it as unlocked, whatever level shows.
#include "client/ui/mastery_panel.h"

#include <algorithm>
#include <climits>

#include "client/ui/item_text.h"
#include "client/ui/panel_lines.h"
#include "client/ui/window_style.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/vbox_container.h"
#include "shared/constants.h"
#include "shared/echo_db.h"
#include "shared/mastery_db.h"

namespace {

// Keeps levels and unlocked echoes as plain data and turns the current page into labels on demand.
// The constructor derives the page list from the MasteryDB tables, and that list does not change
// afterwards. The setters always store what they get but redraw only while the window is visible;
// toggle rebuilds on opening, so updates received while hidden show up then. Each rebuild drops
// all lines and creates them anew, so label pointers must not be kept across one.
constexpr double WIDTH = 480.0;
constexpr double HEIGHT = 520.0;
const Color HEADER_GOLD(1.0f, 0.85f, 0.4f);
const Color EARNED_GREEN(0.55f, 1.0f, 0.6f);
const Color LOCKED_GREY(0.62f, 0.62f, 0.62f);
// The order here is the order of the groups on the weapon arts page.
constexpr std::string_view WEAPON_SKILLS[] = {"melee", "archery"};

}  // namespace

void MasteryPanel::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<MasteryPanel>(); });
}

MasteryPanel::MasteryPanel() : Control("MasteryPanel") {
    const WindowStyle::CentredWindow window =
        WindowStyle::centred_window(this, Vector2(WIDTH, HEIGHT), Vector2(12.0, 10.0), 8);
    _panel = window.panel;
    VBoxContainer* box = window.box;
    auto* nav = box->add_child(std::make_unique<HBoxContainer>("NavRow"));
    nav->separation = 8;
    _prev = nav->add_child(std::make_unique<Button>("PrevButton", "<"));
    _title = nav->add_child(std::make_unique<Label>("TitleLabel"));
    _title->size_flags_horizontal = SIZE_EXPAND_FILL;
    _title->horizontal_alignment = Label::HAlign::CENTER;
    _title->vertical_alignment = Label::VAlign::CENTER;
    _title->set_font_size(17);
    _next = nav->add_child(std::make_unique<Button>("NextButton", ">"));
    _content = WindowStyle::scrolled_list(box, "Scroll", "Content", Vector2(0.0, 0.0));
    // The parent of the content is the scroll area; expanding it gives the list the height left
    // between the navigation row and the close button.
    _content->get_parent_control()->size_flags_vertical = SIZE_EXPAND_FILL;
    auto* close = box->add_child(std::make_unique<Button>("CloseButton", "Close"));

    _prev->pressed.connect(this, [this] { step_page(-1); });
    _next->pressed.connect(this, [this] { step_page(1); });
    close->pressed.connect(this, [this] { hide(); });

    // Pages hold string views of the mastery names rather than copies, so the names they refer to
    // must outlive the panel.
    for (const GuildDefinition& guild : MasteryDB::GUILDS)
        _pages.push_back({String(guild.name), {guild.masteries.begin(), guild.masteries.end()}, true});
    Page arts{String(WEAPON_ARTS), {}, false};
    // Skills form the outer loop so that WEAPON_SKILLS decides the order, not the database table.
    // A skill without a table entry adds nothing.
    for (std::string_view skill : WEAPON_SKILLS) {
        for (const CombatSkillMasteries& combat : MasteryDB::COMBAT_SKILLS)
            if (combat.skill == skill)
                arts.masteries.insert(arts.masteries.end(), combat.masteries.begin(), combat.masteries.end());
    }
    // This page is added unconditionally, so _pages is never empty, which step_page needs for its
    // modulo and rebuild for its index.
    _pages.push_back(std::move(arts));
    rebuild();
    hide();
}

MasteryPanel::~MasteryPanel() = default;

void MasteryPanel::toggle() {
    set_visible(!is_visible());
    if (is_visible()) rebuild();
}

// Replaces the whole map: a mastery absent from the new one falls back to level 1 in get_level.
void MasteryPanel::set_levels(const Dictionary& levels) {
    _levels.clear();
    for (const auto& [key, value] : levels) {
        if (!key.is_string() || !value.is_number()) continue;
        // Clamping comes before the narrowing cast, so 3000000000 becomes 2147483647 instead of
        // wrapping to a negative level.
        _levels[key.as_string()] = static_cast<int>(std::clamp<int64_t>(value.as_int(1), INT_MIN, INT_MAX));
    }
    rebuild_if_visible();
}

// Changes one entry and keeps the rest, in contrast to set_levels.
void MasteryPanel::set_mastery_level(const String& mastery, int level) {
    _levels[mastery] = level;
    rebuild_if_visible();
}

// The list replaces the previous one, so an id left out shows as locked again.
void MasteryPanel::set_echoes_unlocked(const std::vector<String>& ids) {
    _echoes_unlocked = ids;
    rebuild_if_visible();
}

void MasteryPanel::step_page(int step) {
    const int count = static_cast<int>(_pages.size());
    // In C++ the remainder of a negative number is negative, hence the second step. With 5 pages,
    // going back from page 0 gives -1 % 5 = -1, then (-1 + 5) % 5 = 4, the last page.
    _page = ((_page + step) % count + count) % count;
    rebuild();
}

int MasteryPanel::get_level(std::string_view mastery) const {
    // The map's transparent comparator allows a lookup by string view without building a String.
    const auto it = _levels.find(mastery);
    return it == _levels.end() ? 1 : it->second;
}

std::vector<Label*> MasteryPanel::get_lines() const {
    return PanelLines::live<Label>(_content);
}

void MasteryPanel::rebuild_if_visible() {
    if (is_visible()) rebuild();
}

Label* MasteryPanel::add_line(const String& text, Color colour) {
    auto* line = _content->add_child(std::make_unique<Label>("Line", text));
    line->set_font_color(colour);
    return line;
}

void MasteryPanel::rebuild() {
    PanelLines::drop(_content);
    const Page& page = _pages[static_cast<size_t>(_page)];
    if (page.guild) {
        // Levels go through get_level, so masteries not told yet enter the guild level as 1
        // instead of being left out.
        std::vector<int> levels;
        for (std::string_view mastery : page.masteries) levels.push_back(get_level(mastery));
        _title->set_text(
            str_format("%s   —   Guild Lv %d", page.title.c_str(), MasteryDB::derive_level(levels)));
    } else {
        _title->set_text(page.title);
    }
    for (std::string_view mastery : page.masteries) {
        const int level = get_level(mastery);
        // The temporary strings behind c_str() live until the whole statement ends, by which time
        // the text has been formatted.
        Label* header = add_line(str_format("%s — Lv %d (%s)", ItemText::words(mastery).c_str(), level,
                                            String(MasteryDB::get_rank(level)).c_str()),
                                 HEADER_GOLD);
        header->set_font_size(15);
        for (int rank_level : Constants::MASTERY_RANK_LEVELS) {
            const std::vector<std::string_view> echoes =
                EchoDB::get_echoes_for_mastery_level(mastery, rank_level);
            // A rank level that grants nothing still gets a grey line, so each mastery lists all
            // its rank levels.
            if (echoes.empty()) {
                add_line(str_format("    L%d   —", rank_level), LOCKED_GREY);
                continue;
            }
            for (std::string_view id : echoes) {
                const EchoDefinition& row = EchoDB::find(id);
                // An echo without a display name is shown by its id, so the line is not left
                // blank.
                const String name = row.name.empty() ? String(id) : String(row.name);
                const bool earned =
                    std::find(_echoes_unlocked.begin(), _echoes_unlocked.end(), id) != _echoes_unlocked.end();
                add_line(str_format("    L%d  %s%s", rank_level, name.c_str(), earned ? "  ✓" : "  (locked)"),
                         earned ? EARNED_GREEN : LOCKED_GREY);
            }
        }
    }
}
