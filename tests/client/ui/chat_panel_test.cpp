// The chat window's tabs, what a send emits on each tab, where each channel's lines land, and
// that other players' names and lines can neither open a tag nor forge a line.
#include "client/ui/chat_panel.h"

#include <gtest/gtest.h>

#include <vector>

#include "panel_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/rich_text_label.h"
#include "platform/ui/tab_container.h"

namespace {

// The keys no control takes, as the game's shortcuts would see them.
struct KeySink : Node {
    KeySink() : Node("KeySink") { set_process_unhandled_input(true); }
    std::vector<Key> keys;
    // Releases are skipped, so one key stroke adds one entry to keys.
    void _unhandled_input(const InputEvent& e) override {
        if (e.type == InputEvent::Type::KEY && e.pressed) keys.push_back(e.key);
    }
};

// One chat_sent emission. The defaulted equality lets a whole vector be compared at once, so the
// number and order of sends are checked along with their contents.
struct Sent {
    String message, channel, target;
    bool operator==(const Sent&) const = default;
};

class ChatPanelTest : public PanelTest {
protected:
    // The panel starts hidden, so a single toggle shows it, and the layout flush settles the
    // controls' rectangles before a test clicks on them. Tests that use this fixture can therefore
    // assume a visible panel on its Local tab.
    ChatPanelTest() {
        sink = add(std::make_unique<KeySink>());
        chat = add(std::make_unique<ChatPanel>());
        chat->chat_sent.connect([this](const String& m, const String& c, const String& t) {
            sent.push_back({m, c, t});
        });
        chat->toggle_visible();
        Gui::flush_layouts();
    }
    // Ownership went to add with the unique_ptrs, so these pointers only observe the nodes.
    KeySink* sink = nullptr;
    ChatPanel* chat = nullptr;
    std::vector<Sent> sent;
};

// Builds its own tree instead of using the fixture, because it has to look at a panel that has not
// entered one yet. Outside a tree there are three tabs and a null game log; entering the tree adds
// the fourth.
TEST(ChatPanelAlone, TheGameTabComesWithTheTreeAndOnlyOnce) {
    ChatPanel loose;
    EXPECT_EQ(loose.get_game_log(), nullptr);
    EXPECT_EQ(loose.get_tabs()->get_tab_count(), 3);
    SceneTree tree;
    auto* chat = tree.get_root()->add_child(std::make_unique<ChatPanel>());
    RichTextLabel* game = chat->get_game_log();
    ASSERT_NE(game, nullptr);
    // remove_child hands back ownership, and holding it in owned keeps the panel alive, so chat
    // and game are still valid when the same panel goes back in.
    auto owned = tree.get_root()->remove_child(chat);
    tree.get_root()->add_child_node(std::move(owned));
    EXPECT_EQ(chat->get_game_log(), game) << "entering the tree again makes no second Game tab";
    // Stops the test on a wrong count, since the loop below reads the titles of tabs 0 to 3.
    ASSERT_EQ(chat->get_tabs()->get_tab_count(), 4);
    const char* titles[] = {"Local", "Global", "Private", "Game"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(chat->get_tabs()->get_tab_title(i), titles[i]);
    EXPECT_EQ(chat->get_node_or_null("Panel/VBox/Tabs/Local/LocalLog"), chat->get_local_log());
    EXPECT_EQ(chat->get_node_or_null("Panel/VBox/Tabs/Global/GlobalLog"), chat->get_global_log());
    // The private log sits one level deeper than the others, inside PrivScroll, because its tab
    // also holds the target row.
    EXPECT_EQ(chat->get_node_or_null("Panel/VBox/Tabs/Private/PrivScroll/PrivLog"), chat->get_private_log());
    EXPECT_EQ(chat->get_node_or_null("Panel/VBox/Tabs/Private/TargetRow/TargetInput"),
              chat->get_target_input());
    EXPECT_EQ(chat->get_node_or_null("Panel/VBox/Tabs/Game/GameLog"), game);
    EXPECT_EQ(chat->get_node_or_null("Panel/VBox/InputRow/ChatInput"), chat->get_input());
    EXPECT_EQ(chat->get_node_or_null("Panel/VBox/InputRow/SendButton"), chat->get_send_button());
    EXPECT_FALSE(chat->is_visible()) << "hidden until asked for";
    EXPECT_EQ(chat->get_tabs()->get_current_tab(), ChatPanel::LOCAL_TAB);
    EXPECT_TRUE(game->scroll_following);
}

// Text and target are trimmed before sending, so "  hello  " goes out as "hello" and "  Bob " as
// "Bob". Only the Private tab uses the target: the Global and Game rows fill in Bob and still
// expect an empty one. The Game tab has no channel of its own for sending and falls back to local.
// A blank message, or a private one with a blank target, emits nothing and leaves the input
// untouched.
TEST_F(ChatPanelTest, EachTabSendsOnItsChannel) {
    struct Case {
        int tab;
        const char* typed;
        const char* target;
        // A list, so that an empty one states that nothing may be emitted.
        std::vector<Sent> expected;
        const char* left_in_input;
    };
    const Case cases[] = {
        {ChatPanel::LOCAL_TAB, "  hello  ", "", {{"hello", "local", ""}}, ""},
        {ChatPanel::GLOBAL_TAB, "anyone selling logs?", "Bob", {{"anyone selling logs?", "global", ""}}, ""},
        {ChatPanel::PRIVATE_TAB, "psst", "  Bob ", {{"psst", "private", "Bob"}}, ""},
        {ChatPanel::PRIVATE_TAB, "psst", "   ", {}, "psst"},
        {ChatPanel::GAME_TAB, "hi all", "Bob", {{"hi all", "local", ""}}, ""},
        {ChatPanel::LOCAL_TAB, "     ", "", {}, "     "},
    };
    for (const Case& c : cases) {
        sent.clear();
        chat->get_tabs()->set_current_tab(c.tab);
        // Both fields are set afresh for each row, since a refused send leaves its text behind.
        chat->get_target_input()->set_text(c.target);
        chat->get_input()->set_text(c.typed);
        click(chat->get_send_button());
        EXPECT_EQ(sent, c.expected) << c.tab << " '" << c.typed << "'";
        EXPECT_EQ(chat->get_input()->get_text(), c.left_in_input) << c.tab << " '" << c.typed << "'";
    }
}

TEST_F(ChatPanelTest, EnterSendsAndTypedShortcutsStayInTheInput) {
    // The two key presses that follow add no characters, so the message stays "my map". They are
    // there to show that the focused input consumes them. Enter must be consumed as well, or the
    // sink would not be empty.
    type_into(chat->get_input(), "my map");
    key(Key::M);
    key(Key::J);
    key(Key::ENTER);
    EXPECT_EQ(sent, (std::vector<Sent>{{"my map", "local", ""}}));
    EXPECT_TRUE(sink->keys.empty()) << "M and J typed into the chat never reach the game's shortcuts";
    EXPECT_TRUE(chat->get_input()->has_focus()) << "the next line can be typed at once";
}

// Two channels share a log: system lines land in the private one. An unknown channel such as
// "trade", or an empty one, falls back to the local log, so no line is lost.
TEST_F(ChatPanelTest, EachChannelWritesItsOwnLog) {
    struct Case {
        const char* channel;
        RichTextLabel* log;
    };
    const Case cases[] = {
        {"local", chat->get_local_log()},     {"global", chat->get_global_log()},
        {"private", chat->get_private_log()}, {"system", chat->get_private_log()},
        {"game", chat->get_game_log()},       {"trade", chat->get_local_log()},
        {"", chat->get_local_log()},
    };
    for (const Case& c : cases) {
        // Rows that share a log add to each other, so the expected text grows from what is already
        // there. After the private row, the system row expects "Ann: on private\nAnn: on system".
        // An empty log gets no leading newline.
        const String before = c.log->get_parsed_text();
        chat->receive_message(c.channel, "Ann", String("on ") + c.channel);
        const String expected = (before.empty() ? "" : before + "\n") + "Ann: on " + c.channel;
        EXPECT_EQ(c.log->get_parsed_text(), expected) << c.channel;
    }
    // An empty sender drops the "name: " prefix. This is the second paragraph of the game log,
    // after the one the loop wrote, and its colour tag is parsed rather than shown.
    chat->receive_message("game", "", "[color=#ff0000]The way is sealed.[/color]");
    EXPECT_EQ(chat->get_game_log()->get_paragraph_count(), 2);
    EXPECT_TRUE(chat->get_game_log()->get_parsed_text().ends_with("\nThe way is sealed."))
        << "the client's own notices are markup";
}

TEST_F(ChatPanelTest, OtherPlayersCannotOpenTagsOrForgeLines) {
    struct Case {
        const char* name;
        const char* message;
        const char* shown;
    };
    // Tags in a name or message appear as typed, and so does a literal "[lb]", which must not turn
    // into a bracket. Each line break character becomes one space, so "\r\n" in a name gives two,
    // while the escape character is dropped and the rest of its sequence stays as plain text.
    const Case cases[] = {
        {"Eve", "[b]loud[/b] [color=#ff0000]red", "Eve: [b]loud[/b] [color=#ff0000]red"},
        {"[i]Eve", "hi", "[i]Eve: hi"},
        {"Eve", "hi\nAdmin: you are banned", "Eve: hi Admin: you are banned"},
        {"Eve\r\nAdmin", "x\x1b[2Jy", "Eve  Admin: x[2Jy"},
        {"", "[lb] stays", "[lb] stays"},
    };
    for (const Case& c : cases) {
        RichTextLabel* log = chat->get_global_log();
        // Cleared for each row, so a paragraph count of 1 speaks for that row's line alone.
        log->clear();
        chat->receive_message("global", c.name, c.message);
        EXPECT_EQ(log->get_parsed_text(), c.shown) << c.message;
        EXPECT_EQ(log->get_paragraph_count(), 1) << c.message;
    }
}

TEST_F(ChatPanelTest, CloseHidesAndToggleFocusesTheInput) {
    int changes = 0;
    // Connected after the fixture's own toggle, which is therefore not counted. The three changes
    // are the close, the show and the hide.
    chat->visibility_changed.connect([&changes] { ++changes; });
    click(chat->get_close_button());
    EXPECT_FALSE(chat->is_visible());
    chat->toggle_visible();
    EXPECT_TRUE(chat->is_visible());
    EXPECT_TRUE(chat->get_input()->has_focus());
    chat->toggle_visible();
    EXPECT_FALSE(chat->is_visible());
    EXPECT_EQ(changes, 3);
}

}  // namespace
