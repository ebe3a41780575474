// The badge's three looks and its pulse. The look is chosen PvP first: a PvP tile in a
// multi-combat zone is shown as PvP.
#include "client/ui/zone_indicator.h"

#include "platform/core/tween.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "shared/constants.h"

namespace {

// All that differs between the badge's states, so show_look() can apply any of them the same way.
struct Look {
    const char* icon;
    Color color;
    const char* label;
    const char* tooltip;
};

constexpr Look PVP_LOOK{"⚔⚔💀", Color(1.0f, 0.2f, 0.2f), "PvP Zone",
                        "PvP Zone — other players can attack you"};
constexpr Look MULTI_LOOK{"⚔⚔", Color(1.0f, 0.6f, 0.1f), "Multi Combat",
                          "Multi Combat — multiple enemies can attack you"};
constexpr Look SINGLE_LOOK{"⚔", Color(0.7f, 0.7f, 0.7f), "Single Combat", "Single Combat"};

// Any type other than "multi", the empty string included, falls through to single combat. The
// reference stays valid because the looks are constants that last for the whole program.
const Look& look_for(const String& combat_type, bool pvp_enabled) {
    if (pvp_enabled) return PVP_LOOK;
    if (combat_type == "multi") return MULTI_LOOK;
    return SINGLE_LOOK;
}

}  // namespace

ZoneIndicator::ZoneIndicator() : Control("ZoneIndicator") {
    auto box = std::make_unique<HBoxContainer>("HBox");
    box->set_anchors_and_offsets_preset(Preset::FULL_RECT);
    box->alignment = BoxContainer::Alignment::CENTER;
    box->separation = 6;
    box->mouse_filter = MouseFilter::IGNORE;
    _box = add_child(std::move(box));
    _icon = _box->add_child(std::make_unique<Label>("SwordIcon"));
    _label = _box->add_child(std::make_unique<Label>("ZoneLabel"));
    for (Label* l : {_icon, _label}) {
        l->outline_size = 2;
        l->vertical_alignment = Label::VAlign::CENTER;
    }
    // Scaling works around the pivot, so it must follow the size: at 120 by 24 it is (60, 12), and
    // the pulse grows evenly from the middle rather than from the top left corner.
    resized.connect(this, [this] { pivot_offset = get_size() * 0.5; });
}

ZoneIndicator::~ZoneIndicator() = default;

void ZoneIndicator::_enter_tree() {
    Control::_enter_tree();
    if (Constants::IS_MOBILE) _label->hide();
    // Gives the badge a look before any update. It goes round update() and leaves _last_type
    // empty, so a first update to "single" still counts as a change and pulses.
    show_look("single", false);
}

bool ZoneIndicator::is_pulsing() const {
    return _pulse && _pulse->is_running();
}

void ZoneIndicator::update(const String& combat_type, bool pvp_enabled) {
    if (combat_type == _last_type && pvp_enabled == _last_pvp) return;
    _last_type = combat_type;
    _last_pvp = pvp_enabled;
    show_look(combat_type, pvp_enabled);
    // Ends a pulse still running, otherwise two tweens would write `scale` at once.
    if (_pulse) _pulse->kill();
    _pulse = create_tween();
    const auto get = [this] { return scale; };
    const auto set = [this](const Vector2& s) { scale = s; };
    // The two steps run one after the other: up to 1.3 in 0.1 s, then back to 1.0 in 0.15 s, a
    // quarter of a second in all.
    _pulse->tween_property<Vector2>(get, set, Vector2(PULSE_SCALE, PULSE_SCALE), PULSE_UP_SECONDS);
    _pulse->tween_property<Vector2>(get, set, Vector2(1.0, 1.0), PULSE_DOWN_SECONDS);
}

void ZoneIndicator::show_look(const String& combat_type, bool pvp_enabled) {
    const Look& look = look_for(combat_type, pvp_enabled);
    _icon->set_text(look.icon);
    _icon->set_font_color(look.color);
    // On phones this sets the text even while the label is hidden, so the next press shows the
    // current zone.
    _label->set_text(look.label);
    // A tooltip needs a pointer to hover with; phones press for the label instead.
    tooltip_text = Constants::IS_MOBILE ? "" : look.tooltip;
}

// Counts down the label's time after a press on a phone, then hides it and switches processing off
// until _gui_input() switches it on again.
void ZoneIndicator::_process(double delta) {
    _label_left -= delta;
    if (_label_left > 0.0) return;
    _label_left = 0.0;
    _label->hide();
    set_process(false);
}

void ZoneIndicator::_gui_input(const InputEvent& event) {
    // Touches reach controls as left presses.
    if (!Constants::IS_MOBILE || !event.is_left_press()) return;
    _label->show();
    // Sets the time rather than adding to it: a second press after 1.5 s gives a full 2 s more,
    // not 2.5 s.
    _label_left = MOBILE_LABEL_SECONDS;
    set_process(true);
    accept_event();
}
