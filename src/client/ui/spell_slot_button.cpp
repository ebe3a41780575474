// Names come from the catalogue tables; an id missing there is shown as it stands.
#include "client/ui/spell_slot_button.h"

#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/ui/label.h"
#include "platform/ui/texture_rect.h"
#include "platform/ui/utf8.h"
#include "shared/buff_db.h"
#include "shared/echo_definition.h"
#include "shared/spell_db.h"

namespace {

// Shows a spell, a buff, an echo, a plain entry or nothing on one square button. Each setter
// chooses a name, a status line, a tooltip and a tint and passes them to show(), which replaces
// the previous content and clears the icon. A picture therefore has to be set after the content,
// through set_icon_texture(), which swaps the name for the stored status line.
const Color WHITE(1.0f, 1.0f, 1.0f);
const Color EMPTY_TINT(1.0f, 1.0f, 1.0f, 0.5f);
const Color SPELL_ACTIVE(0.5f, 0.9f, 1.0f);
const Color BUFF_ACTIVE(0.4f, 1.0f, 0.4f);
const Color BUFF_IDLE(0.8f, 0.8f, 1.0f);
const Color ECHO_READY(1.0f, 0.9f, 0.2f);
const Color ECHO_CHARGING(0.8f, 0.8f, 1.0f, 0.9f);
const Color ECHO_SHORT(1.0f, 0.4f, 0.4f, 0.9f);
const Color ECHO_OK(0.7f, 1.0f, 0.7f);

// Takes the text by value because the truncation works in place; the caller's full name is still
// needed for the tooltip.
String shortened(String text, size_t chars) {
    Utf8::truncate(text, chars);
    return text;
}

String or_id(std::string_view name, const String& id) {
    return name.empty() ? id : String(name);
}

}  // namespace

void SpellSlotButton::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<SpellSlotButton>(); });
}

SpellSlotButton::SpellSlotButton(String name) : Button(std::move(name), "") {
    set_custom_minimum_size(Vector2(SIZE_PX, SIZE_PX));
    focus_mode = FocusMode::NONE;
    _icon = add_child(std::make_unique<TextureRect>("Icon"));
    _icon->set_anchors_and_offsets_preset(Preset::FULL_RECT, 4.0);
    _icon->stretch_mode = TextureRect::Stretch::KEEP_ASPECT_CENTERED;
    _icon->expand = true;
    _icon->mouse_filter = MouseFilter::IGNORE;
    _label = add_child(std::make_unique<Label>("SlotLabel"));
    _label->set_anchors_and_offsets_preset(Preset::FULL_RECT);
    _label->horizontal_alignment = Label::HAlign::CENTER;
    _label->vertical_alignment = Label::VAlign::CENTER;
    _label->set_font_size(11);
    _label->outline_size = 2;
    _label->mouse_filter = MouseFilter::IGNORE;
    // Comes last because show() writes to both the icon and the label.
    set_empty();
}

void SpellSlotButton::show(const String& name_part, const String& status_line, const String& tooltip,
                           Color tint) {
    // Kept apart from the label text so that set_icon_texture() can later show the status without
    // the name.
    _status_line = status_line;
    tooltip_text = tooltip;
    modulate = tint;
    // Without this the picture of the previous entry would stay behind the new text.
    _icon->set_texture(nullptr);
    _label->set_text(status_line.empty() ? name_part : name_part + "\n" + status_line);
}

void SpellSlotButton::set_empty() {
    show("+", "", "Tap to assign", EMPTY_TINT);
}

void SpellSlotButton::set_spell(const String& spell_id, std::shared_ptr<Texture> icon, bool active) {
    const SpellDefinition& row = SpellDB::get_spell(spell_id);
    const String name = or_id(row.name, spell_id);
    show(shortened(name, SPELL_CHARS), "", str_format("%s (%d WP)", name.c_str(), row.wp_cost),
         active ? SPELL_ACTIVE : WHITE);
    // Has to follow show(), which clears the texture. A spell has no status line, so with an icon
    // the label becomes empty; without one the shortened name stays.
    if (icon) set_icon_texture(std::move(icon));
}

void SpellSlotButton::set_buff(const String& buff_id, bool active) {
    const String name = or_id(BuffDB::get_buff(buff_id).name, buff_id);
    show(shortened(name, BUFF_CHARS), "", name, active ? BUFF_ACTIVE : BUFF_IDLE);
}

// Charges take precedence over WP: with 3 of 5 charges the status is "3/5" in the charging tint,
// whatever the WP. When no charges are required, a cost of 20 against 12 WP shows "20WP" in the
// short tint. An echo that lacks neither gets the tick.
void SpellSlotButton::set_echo(const String& echo_id, const EchoDefinition& row, int charges, int required,
                               int wp_cost, int wp_current) {
    const String name = or_id(row.name, echo_id);
    String status;
    Color tint = ECHO_OK;
    if (required > 0) {
        status = str_format("%d/%d", charges, required);
        tint = charges >= required ? ECHO_READY : ECHO_CHARGING;
    } else if (wp_cost > 0 && wp_current < wp_cost) {
        status = str_format("%dWP", wp_cost);
        tint = ECHO_SHORT;
    } else {
        status = "✓";
    }
    show(shortened(name, ECHO_CHARS), status, str_format("%s\n%d WP", name.c_str(), wp_cost), tint);
}

void SpellSlotButton::set_icon_texture(std::shared_ptr<Texture> icon) {
    // Passed as a copy because the pointer is tested again below. A null icon clears the picture
    // and leaves the text as it was.
    _icon->set_texture(icon);
    if (icon) _label->set_text(_status_line);
}

// The label is shown at full length here, unlike the names of spells, buffs and echoes.
void SpellSlotButton::set_entry(const String& label, const String& tooltip) {
    show(label, "", tooltip, WHITE);
}
