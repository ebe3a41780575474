// One Will slot (or one picker entry): a short label or an icon, a tooltip and a tint that
// tell what it holds and in which state.
#pragma once

#include <memory>

#include "platform/ui/button.h"

class Label;
class Texture;
class TextureRect;
struct EchoDefinition;

class SpellSlotButton : public Button {
public:
    static constexpr const char* SCENE = "client/ui/SpellSlotButton";
    static constexpr double SIZE_PX = 52.0;
    static constexpr size_t SPELL_CHARS = 5;
    static constexpr size_t BUFF_CHARS = 6;
    static constexpr size_t ECHO_CHARS = 5;

    static void register_scene();

    explicit SpellSlotButton(String name = "SpellSlotButton");

    void set_empty();
    void set_spell(const String& spell_id, std::shared_ptr<Texture> icon, bool active);
    void set_buff(const String& buff_id, bool active);
    void set_echo(const String& echo_id, const EchoDefinition& row, int charges, int required, int wp_cost,
                  int wp_current);
    // An icon replaces the name; an echo keeps its status line under it.
    void set_icon_texture(std::shared_ptr<Texture> icon);
    // A picker entry: its own caption and tooltip, untinted.
    void set_entry(const String& label, const String& tooltip);

    Label* get_slot_label() const { return _label; }
    TextureRect* get_icon_rect() const { return _icon; }

private:
    void show(const String& name_part, const String& status_line, const String& tooltip, Color tint);

    Label* _label = nullptr;
    TextureRect* _icon = nullptr;
    String _status_line;
};
