// One recipe of the crafting window: the output's icon and name, what it costs, the level it
// needs (green when the player has it) and a tooltip with the full inputs. Short levels or
// materials only dim it: the server decides.
#pragma once

#include "platform/ui/button.h"

class Label;
class TextureRect;
struct StationRecipe;

class SmithSlot : public Button {
public:
    static constexpr double WIDTH = 110.0;
    static constexpr double HEIGHT = 72.0;
    static constexpr float DIMMED = 0.4f;

    explicit SmithSlot(String name = "SmithSlot");

    void setup(const String& recipe_id, const StationRecipe& recipe, const String& cost_text,
               const String& inputs_text, bool has_level, bool has_materials);

    const String& get_recipe_id() const { return _recipe_id; }
    TextureRect* get_icon() const { return _icon; }
    Label* get_name_label() const { return _name; }
    Label* get_cost_label() const { return _cost; }
    Label* get_level_label() const { return _level; }

private:
    String _recipe_id;
    TextureRect* _icon = nullptr;
    Label* _name = nullptr;
    Label* _cost = nullptr;
    Label* _level = nullptr;
};
