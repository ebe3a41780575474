// Builds the HUD's controls and keeps its two flags. The run flag lives only here: the server
// is told "toggle", never the new state.
#include "client/ui/hud.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "client/ui/zone_indicator.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/render/texture_cache.h"
#include "platform/ui/button.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "shared/constants.h"

namespace {

// Builds the bar, Dash, toast, zone badge and coordinates label once in the constructor and keeps
// pointers to them, which later calls use to change text, tint or visibility. A table drives the
// bar: a button with a signal passes its press straight on, while the two toggles have handlers
// that flip a flag, redraw the button and then emit the new value. The layout is computed at scale
// 1 and redone for phones on entering the tree. The toast's countdown is the one thing that runs
// per frame.
constexpr Color DASH_ARMED{0.4f, 0.85f, 1.0f};
constexpr Vector2 ICON_SIZE{24.0, 24.0};
constexpr double BAR_HEIGHT = 44.0;
constexpr double BAR_BOTTOM_MARGIN = 8.0;
constexpr double DASH_WIDTH = 72.0;
constexpr const char* AUTO_ON_CAPTION = "Auto on";
constexpr const char* AUTO_OFF_CAPTION = "Auto off";
constexpr const char* WALK_CAPTION = "Walk";
constexpr const char* RUN_CAPTION = "Run";

// The name becomes the node name that get_button looks up. An empty caption is filled in by the
// constructor, since a toggle's text depends on its state.
struct BarButton {
    std::string_view name;
    std::string_view caption;
    Signal<> HUD::*signal;  // nullptr: the HUD handles the press itself
};

// The bar's buttons, left to right.
constexpr std::array<BarButton, 10> BAR_BUTTONS = {{
    {"WillButton", "Will", &HUD::will_button_pressed},
    {"EchoButton", "Echoes", &HUD::echo_panel_toggled},
    {"SkillsButton", "Skills", &HUD::skills_panel_toggled},
    {"QuestsButton", "Quests", &HUD::quests_toggled},
    {"InventoryButton", "Pack", &HUD::inventory_toggled},
    {"EquipmentButton", "Gear", &HUD::equipment_toggled},
    {"SettingsButton", "Settings", &HUD::settings_toggled},
    {"ChatButton", "Chat", &HUD::chat_toggled},
    {"AutoRetaliateButton", "", nullptr},
    {"RunButton", "", nullptr},
}};

}  // namespace

void HUD::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<HUD>(); });
}

HUD::HUD() : CanvasLayer("HUD") {
    walk_icon = TextureCache::get(WALK_ICON);
    run_icon = TextureCache::get(RUN_ICON);
    auto_on_icon = TextureCache::get(AUTO_ON_ICON);
    auto_off_icon = TextureCache::get(AUTO_OFF_ICON);

    auto bar = std::make_unique<Panel>("Panel");
    bar->set_anchors_preset(Control::Preset::CENTER_BOTTOM);
    auto* row = bar->add_child(std::make_unique<HBoxContainer>("HBox"));
    row->separation = 4;
    row->mouse_filter = Control::MouseFilter::IGNORE;
    for (const BarButton& spec : BAR_BUTTONS) {
        auto* button = row->add_child(std::make_unique<Button>(String(spec.name), String(spec.caption)));
        // The 8 pixels are the 4-pixel margins above and below the row, so a button asks for 36 of
        // the bar's 44.
        button->set_custom_minimum_size(Vector2(0.0, BAR_HEIGHT - 8.0));
        button->icon_size = ICON_SIZE;
        if (spec.signal) button->pressed.connect(this, [this, s = spec.signal] { (this->*s).emit(); });
    }
    // These names must match the ones in BAR_BUTTONS, because the pointers are used at once.
    _auto = row->get_node_as<Button>("AutoRetaliateButton");
    _run = row->get_node_as<Button>("RunButton");
    _auto->pressed.connect(this, &HUD::_on_auto_retaliate_pressed);
    _run->pressed.connect(this, &HUD::_on_run_pressed);
    // Captions tell walk from run and on from off with or without the icons; each toggle is as
    // wide as its longer caption, so a flip never reflows the bar.
    for (auto [button, a, b] : {std::tuple{_auto, AUTO_ON_CAPTION, AUTO_OFF_CAPTION},
                                std::tuple{_run, WALK_CAPTION, RUN_CAPTION}}) {
        // An icon is in place before measuring so that the width can allow for it; the state calls
        // after the loop set the right one.
        button->set_icon(auto_on_icon);
        double width = 0.0;
        for (const char* caption : {a, b}) {
            button->set_text(caption);
            width = std::max(width, button->get_combined_minimum_size().x);
        }
        button->set_custom_minimum_size(Vector2(width, BAR_HEIGHT - 8.0));
    }
    // The measuring loop leaves "Auto off" and "Run" on the buttons, so both are redrawn from the
    // real state. Neither call emits a toggle signal.
    set_auto_retaliate(true);
    _show_run_state();
    // The bar wraps its row: sized once the row knows its buttons, kept centred on the bottom
    // edge, and scaled on phones about the middle of that edge.
    const Vector2 row_size = row->get_combined_minimum_size();
    const Vector2 bar_size(row_size.x + 8.0, BAR_HEIGHT);
    row->set_rect(Rect2(Vector2(4.0, 4.0), row_size));
    // A row 700 wide makes a bar of 708 by 44, with offsets -354, -52, 354 and -8 from the bottom
    // centre.
    bar->set_offsets(-bar_size.x * 0.5, -bar_size.y - BAR_BOTTOM_MARGIN, bar_size.x * 0.5,
                     -BAR_BOTTOM_MARGIN);
    bar->pivot_offset = Vector2(bar_size.x * 0.5, bar_size.y);
    _bar = add_child(std::move(bar));
    // place_dash reads this size, so it must be set before the first call below.
    _bar_size = bar_size;

    auto dash = std::make_unique<Button>("DashButton", "Dash");
    dash->set_anchors_preset(Control::Preset::CENTER_BOTTOM);
    dash->pressed.connect(this, [this] { dash_activated.emit(); });
    _dash = add_child(std::move(dash));
    place_dash(1.0);

    auto toast = std::make_unique<Label>("Toast");
    toast->set_anchors_preset(Control::Preset::BOTTOM_WIDE);
    // The toast spans 86 to 62 pixels above the bottom edge. The bar's top is at 52, or 58.6 at
    // the phone scale, so the two stay apart in both cases.
    toast->set_offsets(0.0, -bar_size.y - BAR_BOTTOM_MARGIN - 34.0, 0.0,
                       -bar_size.y - BAR_BOTTOM_MARGIN - 10.0);
    toast->horizontal_alignment = Label::HAlign::CENTER;
    toast->outline_size = 2;
    toast->hide();
    _toast = add_child(std::move(toast));

    auto zone = std::make_unique<ZoneIndicator>();
    zone->set_anchors_preset(Control::Preset::TOP_RIGHT);
    // Begins at 196, where the coordinates label ends, and stops at 220, short of
    // InterfaceLayout::TRACKER_TOP at 228.
    zone->set_offsets(-180.0, 196.0, -12.0, 220.0);
    _zone = add_child(std::move(zone));

    auto coords = std::make_unique<Label>("CoordsLabel", "(0, 0)");
    coords->set_anchors_preset(Control::Preset::TOP_RIGHT);
    coords->set_offsets(-180.0, 176.0, -12.0, 196.0);
    coords->horizontal_alignment = Label::HAlign::CENTER;
    coords->outline_size = 2;
    _coords = add_child(std::move(coords));

    set_process(true);
}

HUD::~HUD() = default;

// Sets absolute values worked out from the unscaled _bar_size, so entering the tree again does not
// enlarge the bar twice.
void HUD::_enter_tree() {
    if (!Constants::IS_MOBILE) return;
    _bar->scale = Vector2(MOBILE_BAR_SCALE, MOBILE_BAR_SCALE);
    place_dash(MOBILE_BAR_SCALE);
}

// Beside the bar as it is drawn: on phones the bar grows about its bottom middle, and Dash moves
// out and grows with it, so neither covers the Run button.
void HUD::place_dash(double bar_scale) {
    // For a bar 708 wide at scale 1.15, half is 407.1 and height 50.6, so Dash runs from 415.1 to
    // 497.9 right of the centre. The 8-pixel gap and the bottom margin are not scaled.
    const double half = _bar_size.x * 0.5 * bar_scale;
    const double height = _bar_size.y * bar_scale;
    _dash->set_offsets(half + 8.0, -height - BAR_BOTTOM_MARGIN, half + 8.0 + DASH_WIDTH * bar_scale,
                       -BAR_BOTTOM_MARGIN);
}

void HUD::_process(double delta) {
    if (_toast_left <= 0.0) return;
    _toast_left -= delta;
    if (_toast_left <= 0.0) {
        // The last step usually overshoots: 0.010 left less a delta of 0.016 is -0.006. Zero means
        // no toast, and get_toast_time_left reports this value.
        _toast_left = 0.0;
        _toast->hide();
    }
}

// Finds only the buttons in the bar's row, by their BAR_BUTTONS names; Dash sits outside the bar
// and has its own getter.
Button* HUD::get_button(std::string_view name) const {
    return _bar->get_node_as<Button>("HBox/" + String(name));
}

void HUD::show_toast(const String& message) {
    _toast->set_text(message);
    _toast->show();
    _toast_left = TOAST_SECONDS;
    // Emitted last, so a listener finds the text and the full countdown already in place.
    toast_posted.emit(message);
}

void HUD::update_coords(Vector2i tile) {
    _coords->set_text(str_format("(%d, %d)", tile.x, tile.y));
}

void HUD::update_zone(const String& combat_type, bool pvp_enabled) {
    _zone->update(combat_type, pvp_enabled);
}

void HUD::set_dash_wp_enabled(int wp_current) {
    // Having exactly the cost is enough to keep the button enabled.
    _dash->set_disabled(wp_current < Constants::DASH_WP_COST);
}

void HUD::set_dash_mode(bool active) {
    _dash->modulate = active ? DASH_ARMED : Color(1, 1, 1, 1);
}

// Changes the flag and the button without emitting, so a state set from code is not reported as a
// press.
void HUD::set_auto_retaliate(bool enabled) {
    _auto_retaliate = enabled;
    _auto->set_icon(enabled ? auto_on_icon : auto_off_icon);
    _auto->set_text(enabled ? AUTO_ON_CAPTION : AUTO_OFF_CAPTION);
    _auto->tooltip_text = enabled ? "Auto-retaliate: on" : "Auto-retaliate: off";
}

void HUD::_on_auto_retaliate_pressed() {
    set_auto_retaliate(!_auto_retaliate);
    auto_retaliate_toggled.emit(_auto_retaliate);
}

// The flag and the button change before the signal goes out, so a listener that asks is_running
// gets the same value it was passed.
void HUD::_on_run_pressed() {
    _running = !_running;
    _show_run_state();
    run_toggled.emit(_running);
}

// Icon and caption name the current state, not the one a press would bring; the tooltip gives
// both.
void HUD::_show_run_state() {
    _run->set_icon(_running ? run_icon : walk_icon);
    _run->set_text(_running ? RUN_CAPTION : WALK_CAPTION);
    _run->tooltip_text = _running ? "Running — click to walk" : "Walking — click to run";
}
