// There is no way back and no close button: the player reads through to Finish.
#include "client/ui/will_tutorial.h"

#include "client/ui/window_style.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/vbox_container.h"

namespace {
// Outer size of the panel. The margins passed in the constructor leave a box of 408 by 276 (440 -
// 2 * 16, 300 - 2 * 12) for the title, body, page count and button.
constexpr double WIDTH = 440.0;
constexpr double HEIGHT = 300.0;
}  // namespace

// Array order is reading order, and both the page count and the Finish label follow from its size.
// A fifth page needs the 4 raised here and in the header; raising the 4 without adding text would
// give a blank last page.
const std::array<WillTutorial::Page, 4> WillTutorial::PAGES = {{
    {"Your Will Awakens",
     "The bar beside your Will slots shows your Will points: what you have now and the most you can hold. "
     "Spells spend them when cast, and buffs drain them for as long as they stay on."},
    {"Offensive Spells",
     "Press the Will button, or an empty Will slot, to put a spell on your Will bar. Press the spell's slot "
     "to "
     "ready it, then click an enemy to cast it at them. No weapon is needed."},
    {"Guardian Buffs",
     "Buffs go on the Will bar the same way. Press a buff's slot to switch it on or off. Only one buff of "
     "each "
     "kind, melee, ranged or magic, holds at a time, and each drains Will points every tick."},
    {"Restoring Will",
     "The Will altar in town fills your Will points completely. Out in the world, your guardian draws back "
     "part "
     "of your Will from the energy each defeated enemy leaves behind."},
}};

void WillTutorial::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<WillTutorial>(); });
}

WillTutorial::WillTutorial() : Control("WillTutorial") {
    const WindowStyle::CentredWindow window =
        WindowStyle::centred_window(this, Vector2(WIDTH, HEIGHT), Vector2(16.0, 12.0), 10);
    _panel = window.panel;
    VBoxContainer* box = window.box;
    _title = box->add_child(std::make_unique<Label>("TitleLabel"));
    _title->set_font_size(20);
    _title->horizontal_alignment = Label::HAlign::CENTER;
    _body = box->add_child(std::make_unique<Label>("BodyLabel"));
    _body->set_autowrap(true);
    // The body takes the height the other rows leave, so the page count and button stay at the
    // bottom however short a page's text is.
    _body->size_flags_vertical = SIZE_EXPAND_FILL;
    _page_label = box->add_child(std::make_unique<Label>("PageLabel"));
    _page_label->horizontal_alignment = Label::HAlign::CENTER;
    _continue = box->add_child(std::make_unique<Button>("ContinueButton", "Next"));
    _continue->pressed.connect(this, [this] { advance(); });
}

WillTutorial::~WillTutorial() = default;

// Entering the tree fills in the first page but leaves the window hidden, so nothing is seen until
// show_tutorial().
void WillTutorial::_enter_tree() {
    Control::_enter_tree();
    show_page(0);
    hide();
}

void WillTutorial::show_tutorial() {
    show_page(0);
    show();
}

// Does no range check: `page` must be a valid index into PAGES. Callers pass 0, or _page + 1 once
// advance() has checked it.
void WillTutorial::show_page(int page) {
    _page = page;
    const Page& p = PAGES[static_cast<size_t>(page)];
    _title->set_text(String(p.title));
    _body->set_text(String(p.body));
    const int count = static_cast<int>(PAGES.size());
    // The index counts from 0 and the text from 1: page 3 of four reads "4 / 4" and turns the
    // button to "Finish".
    _page_label->set_text(str_format("%d / %d", page + 1, count));
    _continue->set_text(page + 1 == count ? "Finish" : "Next");
}

// From page 2, 2 + 1 is below 4, so page 3 is shown; from page 3 the test fails and the tutorial
// ends.
void WillTutorial::advance() {
    if (_page + 1 < static_cast<int>(PAGES.size())) {
        show_page(_page + 1);
        return;
    }
    // Hides before emitting, so a listener that calls show_tutorial() again leaves the window open
    // instead of having it hidden afterwards.
    hide();
    tutorial_completed.emit();
}
