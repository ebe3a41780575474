// The journal's list row.
#include "client/ui/quest_list_row.h"

#include "client/ui/quest_text.h"
#include "platform/core/scene_registry.h"

// The row starts with no quest; set_quest fills it and can be called again for another one, since
// it replaces the id, the text and the colours together.
QuestListRow::QuestListRow() : Button("QuestListRow") {
    flat = true;
    alignment = Align::LEFT;
    set_custom_minimum_size(Vector2(0.0, 28.0));
}

void QuestListRow::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<QuestListRow>(); });
}

void QuestListRow::set_quest(const String& quest_id, const String& name, Color colour) {
    _quest_id = quest_id;
    set_text(name);
    font_color = colour;
    // Hover and pressed share one shade, so the row stays light through a click.
    font_hover_color = QuestText::hover_colour(colour);
    font_pressed_color = font_hover_color;
}
