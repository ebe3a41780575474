// Icon on top, three short lines below it.
#include "client/ui/smith_slot.h"

#include "client/ui/item_icons.h"
#include "client/ui/item_text.h"
#include "platform/core/log.h"
#include "platform/ui/label.h"
#include "platform/ui/texture_rect.h"
#include "shared/station_recipe.h"

namespace {

// Shows one recipe as a button, with widgets built once by the constructor and filled by setup().
// The caller works out the cost text, the inputs text and the two flags; the slot turns them into
// captions, colours and a tooltip.
const Color LEVEL_MET(0.55f, 0.9f, 0.5f);
const Color LEVEL_SHORT(1.0f, 0.35f, 0.3f);

Label* add_line(Control* parent, const char* name, double top) {
    auto* label = parent->add_child(std::make_unique<Label>(name));
    label->set_font_size(11);
    label->horizontal_alignment = Label::HAlign::CENTER;
    // Lines are 14 high and inset by 2 on both sides. The first begins at 30, where the icon ends,
    // and the last runs from 57 to 71, inside the height of 72.
    label->set_offsets(2, top, SmithSlot::WIDTH - 2, top + 14);
    label->clip_contents = true;
    label->mouse_filter = Control::MouseFilter::IGNORE;
    return label;
}

}  // namespace

SmithSlot::SmithSlot(String name) : Button(std::move(name)) {
    set_custom_minimum_size({WIDTH, HEIGHT});
    _icon = add_child(std::make_unique<TextureRect>("Icon"));
    _icon->set_offsets(WIDTH / 2 - 14, 2, WIDTH / 2 + 14, 30);
    _icon->expand = true;
    _icon->stretch_mode = TextureRect::Stretch::KEEP_ASPECT_CENTERED;
    _icon->mouse_filter = MouseFilter::IGNORE;
    _name = add_line(this, "NameLabel", 30);
    _cost = add_line(this, "CostLabel", 44);
    _level = add_line(this, "LevelLabel", 57);
}

void SmithSlot::setup(const String& recipe_id, const StationRecipe& recipe, const String& cost_text,
                      const String& inputs_text, bool has_level, bool has_materials) {
    _recipe_id = recipe_id;
    const String output(recipe.output);
    const String name = ItemText::name(output);
    auto icon = ItemIcons::cached(output);
    // Tested before the move below empties the pointer; an output without an icon hides the
    // picture.
    _icon->set_visible(icon != nullptr);
    _icon->set_texture(std::move(icon));
    // The amount is added when one craft does not yield exactly one: a qty of 15 gives "Name ×15".
    _name->set_text(recipe.qty != 1 ? str_format("%s ×%d", name.c_str(), recipe.qty) : name);
    _cost->set_text(cost_text);
    _level->set_text(str_format("Lv %d", recipe.req_level));
    _level->set_font_color(has_level ? LEVEL_MET : LEVEL_SHORT);
    // Both conditions must hold for full opacity. Dimming touches the icon and name but leaves the
    // cost and level lines at full strength, and the button stays enabled.
    const float alpha = has_level && has_materials ? 1.0f : DIMMED;
    _icon->modulate.a = alpha;
    _name->modulate.a = alpha;
    tooltip_text = str_format("%s\nNeeds %s level %d\nUses %s", name.c_str(),
                              ItemText::words(recipe.mastery).c_str(), recipe.req_level, inputs_text.c_str());
}
