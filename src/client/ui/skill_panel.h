// The skills window: one row per skill with its level, an XP bar and the progress toward the
// next level, placed above the chat window while that is open.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "client/ui/panel_slide.h"
#include "platform/ui/control.h"

class Label;
class PanelContainer;
class ProgressBar;
class VBoxContainer;

class SkillPanel : public Control {
public:
    static constexpr const char* SCENE = "client/ui/SkillPanel";
    static constexpr double HEIGHT = 300.0;
    static constexpr double WIDTH = 300.0;

    struct RowSpec {
        std::string_view row;
        std::string_view name;
        std::string_view node;
        std::string_view key;
    };
    // In display order; the cooking row shows the provisioning mastery.
    static constexpr std::array<RowSpec, 7> ROWS = {{
        {"melee", "Melee", "Row_Melee", "melee"},
        {"archery", "Archery", "Row_Archery", "archery"},
        {"will", "Will", "Row_Will", "will"},
        {"hitpoints", "Hitpoints", "Row_Hitpoints", "hitpoints"},
        {"fishing", "Fishing", "Row_Fishing", "fishing"},
        {"cooking", "Provisioning", "Row_Cooking", "provisioning"},
        {"woodcutting", "Woodcutting", "Row_Woodcutting", "woodcutting"},
    }};

    static void register_scene();
    // The keys on the skill curve (1-99); every other key is on the mastery curve (1-40).
    static bool uses_skill_curve(std::string_view key);

    SkillPanel();
    ~SkillPanel() override;

    // Updates every row fed by the key; a key that feeds no row changes nothing.
    void update_skill(std::string_view key, int64_t total_xp);
    void toggle_visible();
    void notify_chat_state(bool chat_open);

    VBoxContainer* get_list() const { return _list; }
    PanelContainer* get_panel() const { return _panel; }
    const PanelSlide& get_slide() const { return _slide; }
    // The row node of a row id ("cooking"), or nullptr when it was missing on entering the tree.
    Control* get_row(std::string_view row) const;

protected:
    void _enter_tree() override;

private:
    struct Row {
        Control* node = nullptr;
        Label* level = nullptr;
        Label* xp = nullptr;
        ProgressBar* bar = nullptr;
    };

    PanelContainer* _panel = nullptr;
    VBoxContainer* _list = nullptr;
    PanelSlide _slide;
    std::array<Row, ROWS.size()> _rows{};
};
