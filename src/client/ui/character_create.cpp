// Builds the overlay, steps the look through the shared appearance lists and checks the name
// before a creation request leaves the screen.
#include "client/ui/character_create.h"

#include <cctype>

#include "client/player/villager_sprite.h"
#include "client/ui/account_text.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/center_container.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/margin_container.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/vbox_container.h"
#include "shared/constants.h"
#include "shared/villager_appearance.h"

namespace {

// Runs an overlay that picks a look through three indices into the shared appearance lists and
// asks for a name. The arrows call the step methods, which keep the indices in range, and refresh
// then updates the labels and the preview. confirm checks the name, locks Create and emits the
// request; show_error or a new open unlocks it. The overlay hides itself only when it is built, so
// closing it after a request or a cancel is left to the listener.
constexpr int GENDER_COUNT = static_cast<int>(VillagerAppearance::GENDERS.size());
constexpr int SKIN_COUNT = static_cast<int>(VillagerAppearance::SKINS.size());
constexpr double PREVIEW_SIZE = 140.0;
constexpr double PREVIEW_SCALE = 2.0;

// In C++ the remainder of a negative number is negative, so count is added before the second
// remainder. With 4 entries, -1 becomes 3 and 4 becomes 0. count must not be 0.
int wrapped(int value, int count) {
    return ((value % count) + count) % count;
}

// The index is not checked, so gender must already be wrapped. The same index reads GENDERS, so
// both lists must keep one order.
const auto& outfits_of(int gender) {
    return VillagerAppearance::OUTFITS[static_cast<size_t>(gender)].outfits;
}

// An arrow row: "<", the value, ">".
Label* add_picker(Node* parent, const char* row, const char* left, const char* value, const char* right,
                  Button** left_out, Button** right_out) {
    auto* box = parent->add_child(std::make_unique<HBoxContainer>(row));
    box->separation = 8;
    *left_out = box->add_child(std::make_unique<Button>(left, "<"));
    auto* label = box->add_child(std::make_unique<Label>(value));
    label->horizontal_alignment = Label::HAlign::CENTER;
    label->vertical_alignment = Label::VAlign::CENTER;
    // The value takes the width left over, and at least 120, so the arrows hold their places as
    // short texts change.
    label->size_flags_horizontal = Control::SIZE_EXPAND_FILL;
    label->set_custom_minimum_size(Vector2(120.0, 0.0));
    *right_out = box->add_child(std::make_unique<Button>(right, ">"));
    return label;
}

}  // namespace

CharacterCreate::CharacterCreate() : Control("CharacterCreate") {
    set_anchors_and_offsets_preset(Preset::FULL_RECT);
    auto dim = std::make_unique<ColorRect>("Dim", Color(0.0f, 0.0f, 0.0f, 0.6f));
    dim->set_anchors_and_offsets_preset(Preset::FULL_RECT);
    // Added before the panel, so that it lies behind it.
    add_child(std::move(dim));

    auto center = std::make_unique<CenterContainer>("Center");
    center->set_anchors_and_offsets_preset(Preset::FULL_RECT);
    auto* panel = add_child(std::move(center))->add_child(std::make_unique<PanelContainer>("Panel"));
    auto* margin = panel->add_child(std::make_unique<MarginContainer>("Margin"));
    margin->set_margins(10.0);
    auto* box = margin->add_child(std::make_unique<VBoxContainer>("VBox"));
    box->separation = 8;

    auto* title = box->add_child(std::make_unique<Label>("Title", "New character"));
    title->horizontal_alignment = Label::HAlign::CENTER;
    title->set_font_size(20);

    auto preview_box = std::make_unique<Control>("PreviewBox");
    preview_box->set_custom_minimum_size(Vector2(PREVIEW_SIZE, PREVIEW_SIZE));
    preview_box->mouse_filter = MouseFilter::IGNORE;
    auto* holder = box->add_child(std::move(preview_box));
    _preview = holder->add_child(std::make_unique<VillagerSprite>("Preview"));
    _preview->scale = Vector2(PREVIEW_SCALE, PREVIEW_SCALE);
    // The figure stands in the middle of its box whatever width the column gives it.
    holder->resized.connect(this, [this, holder] { _preview->position = holder->get_size() * 0.5; });

    // Each pair is filled in by its add_picker call before it is used below; the rows own the
    // buttons.
    Button *g_left, *g_right, *s_left, *s_right, *o_left, *o_right;
    _gender_value = add_picker(box, "GenderRow", "GLeft", "GValue", "GRight", &g_left, &g_right);
    _skin_value = add_picker(box, "SkinRow", "SLeft", "SValue", "SRight", &s_left, &s_right);
    _outfit_value = add_picker(box, "OutfitRow", "OLeft", "OValue", "ORight", &o_left, &o_right);
    g_left->pressed.connect(this, [this] { step_gender(-1); });
    g_right->pressed.connect(this, [this] { step_gender(1); });
    s_left->pressed.connect(this, [this] { step_skin(-1); });
    s_right->pressed.connect(this, [this] { step_skin(1); });
    o_left->pressed.connect(this, [this] { step_outfit(-1); });
    o_right->pressed.connect(this, [this] { step_outfit(1); });

    auto* name_row = box->add_child(std::make_unique<HBoxContainer>("NameRow"));
    _name = name_row->add_child(std::make_unique<LineEdit>("NameField"));
    _name->placeholder_text = "Name";
    _name->focus_mode = FocusMode::ALL;
    _name->size_flags_horizontal = SIZE_EXPAND_FILL;
    _name->set_custom_minimum_size(Vector2(240.0, 0.0));

    _status = box->add_child(std::make_unique<Label>("StatusLabel"));
    _status->horizontal_alignment = Label::HAlign::CENTER;

    auto* buttons = box->add_child(std::make_unique<HBoxContainer>("ButtonsRow"));
    buttons->separation = 8;
    _create = buttons->add_child(std::make_unique<Button>("CreateButton", "Create"));
    _cancel = buttons->add_child(std::make_unique<Button>("CancelButton", "Cancel"));
    _create->size_flags_horizontal = SIZE_EXPAND_FILL;
    _cancel->size_flags_horizontal = SIZE_EXPAND_FILL;
    _create->pressed.connect(this, &CharacterCreate::confirm);
    _cancel->pressed.connect(this, [this] { create_cancelled.emit(); });

    hide();
}

// Every opening starts from the first look with an empty name, and also frees the Create button
// that an earlier request may have left locked. The indices are reset before refresh reads them,
// and the field takes focus once the overlay is visible.
void CharacterCreate::open() {
    _gender = 0;
    _skin = 0;
    _outfit = 0;
    _name->clear();
    _status->set_text("");
    _create->set_disabled(false);
    show();
    refresh();
    _name->grab_focus();
}

// The name and look stay as they were, so the player can correct them and try again.
void CharacterCreate::show_error(const String& message) {
    _status->set_text(message);
    _create->set_disabled(false);
}

void CharacterCreate::step_gender(int delta) {
    _gender = wrapped(_gender + delta, GENDER_COUNT);
    // Both genders have four outfits today; the clamp keeps a shorter list safe.
    const int outfit_count = static_cast<int>(outfits_of(_gender).size());
    // Must run before refresh, which looks up the new gender's list with this index. With 3
    // outfits, index 3 would become 2.
    if (_outfit >= outfit_count) _outfit = outfit_count - 1;
    refresh();
}

void CharacterCreate::step_skin(int delta) {
    _skin = wrapped(_skin + delta, SKIN_COUNT);
    refresh();
}

void CharacterCreate::step_outfit(int delta) {
    _outfit = wrapped(_outfit + delta, static_cast<int>(outfits_of(_gender).size()));
    refresh();
}

String CharacterCreate::get_appearance_id() const {
    // %s needs text that ends in a null character, which a string_view does not promise, so each
    // part is copied. The copies live until the whole str_format call is done.
    const auto arg = [](std::string_view v) { return String(v); };
    return str_format("%s/%s/%s", arg(VillagerAppearance::GENDERS[static_cast<size_t>(_gender)]).c_str(),
                      arg(VillagerAppearance::SKINS[static_cast<size_t>(_skin)]).c_str(),
                      arg(outfits_of(_gender)[static_cast<size_t>(_outfit)]).c_str());
}

const String& CharacterCreate::get_status() const {
    return _status->get_text();
}

void CharacterCreate::refresh() {
    String gender(VillagerAppearance::GENDERS[static_cast<size_t>(_gender)]);
    // toupper is undefined for negative values, hence the cast to unsigned char. Only the label
    // changes, "female" to "Female"; the id keeps the list's spelling.
    if (!gender.empty()) gender[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(gender[0])));
    _gender_value->set_text(gender);
    _skin_value->set_text(str_format("Skin %d", _skin + 1));
    // Outfit 0 is the plain one, so outfit labels match the index, while skin labels are one
    // higher: index 1 reads "Outfit 1" but "Skin 2".
    _outfit_value->set_text(_outfit == 0 ? String("Plain") : str_format("Outfit %d", _outfit));
    _preview->set_appearance(get_appearance_id());
}

// Checks the trimmed name, and that is also what is sent. A refused name returns early with Create
// still enabled.
void CharacterCreate::confirm() {
    const String name = AccountText::trimmed(_name->get_text());
    const size_t length = AccountText::length(name);
    if (length < static_cast<size_t>(Constants::CHARACTER_NAME_MIN_LENGTH) ||
        length > static_cast<size_t>(Constants::CHARACTER_NAME_MAX_LENGTH)) {
        _status->set_text(str_format("Name must be %d–%d characters.", Constants::CHARACTER_NAME_MIN_LENGTH,
                                     Constants::CHARACTER_NAME_MAX_LENGTH));
        return;
    }
    // Length counts characters of any script, but only ASCII passes here: "Zoë" counts as 3 and is
    // then refused for its last letter. Spaces inside the name are allowed.
    if (!AccountText::is_valid_character_name(name)) {
        _status->set_text("Only letters, numbers, spaces, hyphens, underscores.");
        return;
    }
    // Locked before the signal goes out, so a second press cannot send the request twice. If a
    // listener calls show_error during the emit, its message and the unlocked button remain, since
    // nothing after the emit overwrites them.
    _create->set_disabled(true);
    _status->set_text("Creating…");
    create_confirmed.emit(name, get_appearance_id());
}
