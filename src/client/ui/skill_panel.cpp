// Rows are found by name when the window enters the tree, so a row missing from the window is
// reported once and then left alone.
#include "client/ui/skill_panel.h"

#include <algorithm>

#include "client/ui/interface_layout.h"
#include "client/ui/window_style.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/vbox_container.h"
#include "shared/constants.h"
#include "shared/xp_table.h"

namespace {

// Builds a window with one row per ROWS entry and fills the rows from XP totals. The constructor
// creates the rows as named nodes, _enter_tree() looks those names up and caches the widgets in
// _rows, and update_skill() writes through that cache. XP therefore has to be sent after the
// window has entered the tree, since before that the cached pointers are null and the update is
// skipped. _rows and ROWS share their indexes.
constexpr const char* TAG = "SkillPanel";

// The child names given here are the ones _enter_tree() searches for, so renaming one leaves its
// cached pointer null.
std::unique_ptr<Control> make_row(std::string_view node_name) {
    auto row = std::make_unique<VBoxContainer>(String(node_name));
    row->separation = 2;
    auto* top = row->add_child(std::make_unique<HBoxContainer>("Top"));
    auto* name = top->add_child(std::make_unique<Label>("NameLabel"));
    name->size_flags_horizontal = Control::SIZE_EXPAND_FILL;
    top->add_child(std::make_unique<Label>("LevelLabel", "1"));
    auto* bottom = row->add_child(std::make_unique<HBoxContainer>("Bottom"));
    auto* bar = bottom->add_child(std::make_unique<ProgressBar>("XPBar"));
    bar->size_flags_horizontal = Control::SIZE_EXPAND_FILL;
    bar->set_custom_minimum_size(Vector2(0.0, 10.0));
    bottom->add_child(std::make_unique<Label>("XPLabel"));
    return row;
}

// Searches depth first and tests each child before going into its subtree, so the first match in
// tree order wins. The parent itself is not tested. A node with the right name but another type
// does not end the search: its children and later siblings are still tried.
template <typename T>
T* find_named(Node* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (const auto& child : parent->get_children()) {
        if (child->get_name() == name) {
            if (auto* typed = dynamic_cast<T*>(child.get())) return typed;
        }
        if (T* found = find_named<T>(child.get(), name)) return found;
    }
    return nullptr;
}

}  // namespace

void SkillPanel::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<SkillPanel>(); });
}

bool SkillPanel::uses_skill_curve(std::string_view key) {
    return key == "hitpoints" || key == "melee" || key == "archery" || key == "will";
}

// _slide starts without a panel because the panel is created in the body; it is replaced once the
// panel exists and is docked. The window starts hidden.
SkillPanel::SkillPanel() : Control("SkillPanel"), _slide(this, nullptr) {
    set_anchors_and_offsets_preset(Preset::FULL_RECT);
    mouse_filter = MouseFilter::IGNORE;
    _panel = add_child(std::make_unique<PanelContainer>("Panel"));
    _panel->style_override = WindowStyle::opaque_panel();
    auto* box = _panel->add_child(std::make_unique<VBoxContainer>("VBox"));
    box->separation = 6;
    auto* title = box->add_child(std::make_unique<Label>("TitleLabel", "Skills"));
    title->horizontal_alignment = Label::HAlign::CENTER;
    // The window keeps its height on every screen; the rows scroll inside it.
    auto* scroll = box->add_child(std::make_unique<ScrollContainer>("Scroll"));
    scroll->size_flags_vertical = SIZE_EXPAND_FILL;
    _list = scroll->add_child(std::make_unique<VBoxContainer>("SkillList"));
    _list->separation = 4;
    _list->size_flags_horizontal = SIZE_EXPAND_FILL;
    // Each row takes its node name from the spec, the same string _enter_tree() looks for later.
    for (const RowSpec& spec : ROWS) _list->add_child(make_row(spec.node));
    auto* close = box->add_child(std::make_unique<Button>("CloseButton", "Close"));
    close->pressed.connect(this, [this] { hide(); });

    PanelSlide::dock_bottom_right(_panel, Vector2(WIDTH, HEIGHT), InterfaceLayout::DOCK_RIGHT);
    _slide = PanelSlide(this, _panel);
    hide();
}

SkillPanel::~SkillPanel() = default;

void SkillPanel::_enter_tree() {
    Control::_enter_tree();
    for (size_t i = 0; i < ROWS.size(); ++i) {
        const RowSpec& spec = ROWS[i];
        Row& row = _rows[i];
        // Entering the tree again starts from null pointers, so nothing from an earlier lookup is
        // kept.
        row = Row{};
        auto* node = find_named<Control>(_list, spec.node);
        if (!node) {
            log_error(TAG, str_format("Missing row node: %.*s", static_cast<int>(spec.node.size()),
                                      spec.node.data()));
            // The row stays empty: update_skill() passes over it and get_row() returns nullptr for
            // it.
            continue;
        }
        row.node = node;
        row.level = find_named<Label>(node, "LevelLabel");
        row.xp = find_named<Label>(node, "XPLabel");
        row.bar = find_named<ProgressBar>(node, "XPBar");
        // The name does not change with XP, so it is written here once and its label is not
        // cached.
        if (Label* name = find_named<Label>(node, "NameLabel")) name->set_text(String(spec.name));
    }
}

// Matches the row id, which can differ from the XP key: "cooking" finds the row that is fed by
// "provisioning".
Control* SkillPanel::get_row(std::string_view row) const {
    for (size_t i = 0; i < ROWS.size(); ++i)
        if (ROWS[i].row == row) return _rows[i].node;
    return nullptr;
}

// Turns total XP into progress within the current level. If the level starts at 100 XP and the
// next at 250, a total of 160 gives a progress of 60 and a need of 150, shown as "60 / 150".
void SkillPanel::update_skill(std::string_view key, int64_t total_xp) {
    const bool skill_curve = uses_skill_curve(key);
    const int max_level = skill_curve ? Constants::MAX_SKILL_LEVEL : Constants::MASTERY_MAX_LEVEL;
    const int level = skill_curve ? XPTable::get_level(total_xp) : XPTable::get_mastery_level(total_xp);
    // Capped so that the XP tables are not asked for a level above the maximum of the curve.
    const int next_level = std::min(level + 1, max_level);
    const int64_t base = skill_curve ? XPTable::get_xp(level) : XPTable::get_mastery_xp(level);
    const int64_t next = skill_curve ? XPTable::get_xp(next_level) : XPTable::get_mastery_xp(next_level);
    const int64_t progress = total_xp - base;
    const int64_t needed = next - base;
    for (size_t i = 0; i < ROWS.size(); ++i) {
        if (ROWS[i].key != key || !_rows[i].node) continue;
        const Row& row = _rows[i];
        if (row.level) row.level->set_text(str_format("%d", level));
        if (row.bar) {
            // At the top level next equals base and needed is 0; the floor of 1 keeps the bar's
            // range from being empty. The label then reads "MAX" instead of the figures.
            row.bar->max_value = static_cast<double>(std::max<int64_t>(needed, 1));
            row.bar->set_value(static_cast<double>(progress));
        }
        if (row.xp)
            row.xp->set_text(level >= max_level ? String("MAX")
                                                : str_format("%lld / %lld", static_cast<long long>(progress),
                                                             static_cast<long long>(needed)));
    }
}

void SkillPanel::toggle_visible() {
    // Placed before it is shown, so the window opens in its current position; hiding needs no
    // placement.
    if (!is_visible()) _slide.place();
    set_visible(!is_visible());
}

// Passes the window's visibility along with the chat state, so the slide can tell whether the
// panel is on screen.
void SkillPanel::notify_chat_state(bool chat_open) {
    _slide.notify_chat_state(chat_open, is_visible());
}
