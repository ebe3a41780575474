// The Will tutorial: four pages on Will magic, read one after another with one button, shown
// when the player first earns the Will bar.
#pragma once

#include <array>
#include <string_view>

#include "platform/core/signal.h"
#include "platform/ui/control.h"

class Button;
class Label;
class Panel;

class WillTutorial : public Control {
public:
    static constexpr const char* SCENE = "client/ui/WillTutorial";

    struct Page {
        std::string_view title;
        std::string_view body;
    };
    static const std::array<Page, 4> PAGES;

    static void register_scene();

    WillTutorial();
    ~WillTutorial() override;

    // Raised once each time the last page is left.
    Signal<> tutorial_completed;

    // Always from the first page.
    void show_tutorial();
    int get_page() const { return _page; }

    Label* get_title() const { return _title; }
    Label* get_body() const { return _body; }
    Label* get_page_label() const { return _page_label; }
    Button* get_continue_button() const { return _continue; }

protected:
    void _enter_tree() override;

private:
    void show_page(int page);
    void advance();

    Panel* _panel = nullptr;
    Label* _title = nullptr;
    Label* _body = nullptr;
    Label* _page_label = nullptr;
    Button* _continue = nullptr;
    int _page = 0;
};
