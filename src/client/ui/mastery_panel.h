// The masteries window: a page per guild and one of weapon arts, each listing its masteries
// with level and rank and, under each, the echoes its rank levels grant, earned or locked.
#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "platform/core/variant.h"
#include "platform/ui/control.h"

class Button;
class Label;
class Panel;
class VBoxContainer;

class MasteryPanel : public Control {
public:
    static constexpr const char* SCENE = "client/ui/MasteryPanel";
    static constexpr std::string_view WEAPON_ARTS = "Weapon Arts";

    struct Page {
        String title;
        std::vector<std::string_view> masteries;
        bool guild = false;
    };

    static void register_scene();

    MasteryPanel();
    ~MasteryPanel() override;

    void toggle();
    // A MasteryLevels map; entries that are not a name and a number are skipped.
    void set_levels(const Dictionary& levels);
    void set_mastery_level(const String& mastery, int level);
    void set_echoes_unlocked(const std::vector<String>& ids);
    const std::vector<String>& get_echoes_unlocked() const { return _echoes_unlocked; }
    // One page back (-1) or forward (+1), cyclically; rebuilt even while hidden.
    void step_page(int step);

    // A mastery not told yet counts as level 1.
    int get_level(std::string_view mastery) const;
    const std::vector<Page>& get_pages() const { return _pages; }
    int get_page_index() const { return _page; }
    Label* get_title() const { return _title; }
    Button* get_prev_button() const { return _prev; }
    Button* get_next_button() const { return _next; }
    VBoxContainer* get_content() const { return _content; }
    // The lines of the page now shown (old ones leave at the end of the frame).
    std::vector<Label*> get_lines() const;

private:
    void rebuild();
    void rebuild_if_visible();
    Label* add_line(const String& text, Color colour);

    Panel* _panel = nullptr;
    Label* _title = nullptr;
    Button* _prev = nullptr;
    Button* _next = nullptr;
    VBoxContainer* _content = nullptr;
    std::vector<Page> _pages;
    std::map<String, int, std::less<>> _levels;
    std::vector<String> _echoes_unlocked;
    int _page = 0;
};
