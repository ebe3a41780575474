// The five tips and the card that shows them in turn.
#include "client/ui/tip_popup.h"

#include <algorithm>
#include <array>

#include "client/ui/interface_layout.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/margin_container.h"
#include "platform/ui/panel.h"
#include "platform/ui/vbox_container.h"
#include "services/settings_manager.h"

namespace {

// Holds the tip texts and runs the card through them one at a time. A request passes the filters
// of show_tip and waits in _queue; show_next moves the front id to _showing, fills the card and
// starts the countdown, and either _process or the button ends it by calling show_next again. An
// empty _showing means that no card is up, and show_tip, _process and _enter_tree all go by that.
// The ids are also the keys under which the settings remember a tip.
constexpr std::array<TipText, 5> TABLE = {{
    {"right_click", "Right-click for more",
     "Left-click does the obvious thing. Right-click anything, or long-press it on a touch screen, to see "
     "every option it has, from examining to pickpocketing."},
    {"run", "Running",
     "The run button on the bottom bar switches between walking and running. Running gets you there in half "
     "the time."},
    {"inventory_full", "Your pack is full",
     "Your pack holds 27 items. Store what you don't need in the bank, sell it at a shop, or drop it to make "
     "room."},
    {"low_hp", "Low health",
     "Eat cooked food to heal. Health also comes back slowly on its own, and walking away is a fine way to "
     "leave "
     "a fight you are losing."},
    {"underground", "Underground",
     "It is easy to lose your way down here. The way back up is the stairs where you came in."},
}};

constexpr double WIDTH = 300.0;

}  // namespace

const std::span<const TipText> TipPopup::TIPS = TABLE;

TipPopup::TipPopup() : Control("TipPopup") {
    // At the top of the room the HUD leaves, where no docked panel or tracker reaches.
    InterfaceLayout::fill_room(this);
    // The root covers the whole room, so it must let the mouse through to what lies behind the
    // card.
    mouse_filter = MouseFilter::IGNORE;
    _panel = add_child(std::make_unique<Panel>("Panel"));
    _panel->set_anchors_preset(Preset::CENTER_TOP);
    _panel->set_offsets(-WIDTH / 2.0, 0.0, WIDTH / 2.0, 160.0);
    auto* margin = _panel->add_child(std::make_unique<MarginContainer>("Margin"));
    margin->set_anchors_and_offsets_preset(Preset::FULL_RECT);
    margin->set_margins(12.0);
    auto* box = margin->add_child(std::make_unique<VBoxContainer>("VBox"));
    box->separation = 6;
    _title = box->add_child(std::make_unique<Label>("TitleLabel"));
    _title->set_font_size(17);
    _title->set_font_color(Color(1.0f, 0.86f, 0.35f));
    _body = box->add_child(std::make_unique<Label>("BodyLabel"));
    _body->set_autowrap(true);
    // The 24 is the margin of 12 on both sides: the body wraps at 276 inside a card 300 wide.
    _body->set_custom_minimum_size(Vector2(WIDTH - 24.0, 0.0));
    _got_it = box->add_child(std::make_unique<Button>("GotItButton", "Got it"));
    _got_it->pressed.connect(this, [this] { show_next(); });
    set_process(true);
}

void TipPopup::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<TipPopup>(); });
}

void TipPopup::_enter_tree() {
    Control::_enter_tree();
    // A tip asked for before the card entered the tree is already showing and must stay up.
    if (_showing.empty()) hide();
}

// Compares ids exactly; the result points into the static table, so it stays valid for the whole
// run.
const TipText* TipPopup::find(std::string_view id) {
    for (const TipText& tip : TIPS) {
        if (tip.id == id) return &tip;
    }
    return nullptr;
}

void TipPopup::show_tip(std::string_view id) {
    if (!find(id)) {
        log_error("TipPopup", "Unknown tip: " + String(id));
        return;
    }
    // Comes before anything is recorded, so a tip dropped here can be asked for again later.
    if (_held && _held()) return;
    const SettingsManager* settings = SettingsManager::get();
    if (settings && settings->has_seen_tip(id)) return;
    // A waiting tip is not marked as seen yet, so the settings alone would let it in twice.
    if (_showing == id || std::find(_queue.begin(), _queue.end(), id) != _queue.end()) return;
    _queue.emplace_back(id);
    if (_showing.empty()) show_next();
}

void TipPopup::show_next() {
    if (_queue.empty()) {
        _showing.clear();
        _time_left = 0.0;
        hide();
        return;
    }
    _showing = _queue.front();
    _queue.pop_front();
    // Seen from the moment it shows, even if the game ends before it is dismissed.
    if (SettingsManager* settings = SettingsManager::get()) settings->mark_tip_seen(_showing);
    // Not null, because ids enter the queue only in show_tip, after find has recognised them.
    const TipText* tip = find(_showing);
    _title->set_text(String(tip->title));
    _body->set_text(String(tip->body));
    _time_left = SHOW_SECS;
    show();
    // The card keeps its top edge and takes the height of its text.
    auto* margin = static_cast<Control*>(_panel->get_child(0));
    // The height of wrapped text depends on its width, so the new text is laid out before it is
    // measured.
    _panel->layout_now();
    const double height = margin->get_combined_minimum_size().y;
    _panel->set_offsets(-WIDTH / 2.0, 0.0, WIDTH / 2.0, height);
}

void TipPopup::_process(double delta) {
    if (_showing.empty()) return;
    _time_left -= delta;
    if (_time_left <= 0.0) show_next();
}
