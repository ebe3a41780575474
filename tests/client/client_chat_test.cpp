// Chat both ways through the running client: each tab's line leaves on its channel (the private
// one with its target), and each channel's line from the server lands in its log as exactly one
// line, another player's tags and line breaks shown as typed.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/client_fixture.h"
#include "client/ui/chat_panel.h"
#include "platform/ui/button.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/rich_text_label.h"
#include "platform/ui/tab_container.h"
#include "shared/net_msg.h"

namespace {

// Drives the chat panel of a client in both directions and checks what leaves and what is shown.
// Outgoing text is typed into the panel and sent with its button, then the recorded traffic is
// compared with what the network handler writes for the expected call. Incoming messages are fed
// to the client as received packets, and the parsed text of the matching log is examined. Both
// tests begin with enter_world(), which logs in, empties the record and fetches the panel.
class ChatTest : public ClientTest {
protected:
    void enter_world() {
        client->_on_login_succeeded({});
        frame();
        // Drops whatever entering the world wrote, so that later comparisons see chat traffic
        // alone.
        sent.clear();
        chat = client->get_panels().chat.get();
        // A failed assertion here leaves just this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop before using a null panel.
        ASSERT_NE(chat, nullptr);
        chat->toggle_visible();
    }
    static size_t lines_in(const RichTextLabel* log) {
        const String text = log->get_parsed_text();
        if (text.empty()) return 0;
        const size_t breaks = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
        // A closing line break ends the last line and does not begin another: "a\nb" and "a\nb\n"
        // both count as two.
        return text.back() == '\n' ? breaks : breaks + 1;
    }

    ChatPanel* chat = nullptr;
};

TEST_F(ChatTest, EachTabSendsOnItsChannel) {
    ASSERT_NO_FATAL_FAILURE(enter_world());
    struct Row {
        int tab;
        const char* typed;
        const char* target;
        const char* text;
        const char* channel;
        const char* sent_target;
    };
    // Spaces around the text and the target are trimmed, and the game tab, which has no channel of
    // its own here, sends on the local one.
    const Row rows[] = {
        {ChatPanel::LOCAL_TAB, "  hello  ", "", "hello", "local", ""},
        {ChatPanel::GLOBAL_TAB, "anyone selling logs?", "", "anyone selling logs?", "global", ""},
        {ChatPanel::PRIVATE_TAB, "meet at the well", "  Rowan ", "meet at the well", "private", "Rowan"},
        {ChatPanel::GAME_TAB, "typed on the game tab", "", "typed on the game tab", "local", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        sent.clear();
        chat->get_tabs()->set_current_tab(row.tab);
        chat->get_target_input()->set_text(row.target);
        type_into(chat->get_input(), row.typed);
        click(chat->get_send_button());
        // The expected record comes from calling send_chat itself, so the test does not depend on
        // how a chat message is encoded.
        EXPECT_EQ(sent, written_by(
                            [&](NetworkHandler& n) { n.send_chat(row.text, row.channel, row.sent_target); }));
        EXPECT_EQ(chat->get_input()->get_text(), "");
    }
    // A private line with nobody to send it to stays where it was typed.
    sent.clear();
    chat->get_tabs()->set_current_tab(ChatPanel::PRIVATE_TAB);
    // A target of spaces trims to nothing, which must count as no target.
    chat->get_target_input()->set_text("   ");
    type_into(chat->get_input(), "to whom?");
    click(chat->get_send_button());
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(chat->get_input()->get_text(), "to whom?");
}

TEST_F(ChatTest, EachChannelLandsInItsLogAsOneLineShownAsTyped) {
    ASSERT_NO_FATAL_FAILURE(enter_world());
    const String name = "Eve\n[b]Guard[/b]";
    const String line = "free gold\n[color=#ff0000]Guard[/color]: you won\r\tclaim it";
    struct Row {
        const char* channel;
        RichTextLabel* log;
    };
    // Two pairs share a log: system lines join the private one, and trade lines join the local
    // one.
    const Row rows[] = {
        {"local", chat->get_local_log()},     {"global", chat->get_global_log()},
        {"private", chat->get_private_log()}, {"system", chat->get_private_log()},
        {"trade", chat->get_local_log()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.channel);
        // Counted afresh for each row, because a shared log already holds the line from an earlier
        // channel.
        const size_t before = lines_in(row.log);
        client->_recv_reliable(NetMsg::MSG_CHAT_MESSAGE,
                               Dictionary{{"channel", row.channel}, {"username", name}, {"message", line}});
        EXPECT_EQ(lines_in(row.log), before + 1) << "one message, one line";
        const String shown = row.log->get_parsed_text();
        // The break inside the name has become a space and the tags remain as text; the part after
        // the carriage return is covered by the line count alone.
        EXPECT_NE(shown.find("Eve [b]Guard[/b]: free gold [color=#ff0000]Guard[/color]: you won"),
                  String::npos)
            << shown.c_str();
    }
    EXPECT_EQ(lines_in(chat->get_game_log()), 0u) << "nothing of theirs reaches the game tab";
}

}  // namespace
