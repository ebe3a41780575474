// One offscreen frame of the world menu over the chat window, drawn by the software renderer
// with the real fonts and checked by pixel probes: the menu's entries where it was opened, the
// Game tab's own colours, and another player's tag shown as typed, not as colour. Set
// CLIENT_MENU_SCREENSHOT_DIR to a folder to keep the frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "client/ui/chat_panel.h"
#include "client/ui/panel_fixture.h"
#include "client/ui/world_context_menu.h"
#include "platform/render/canvas_layer.h"
#include "platform/render/text_renderer.h"
#include "platform/ui/panel.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/rich_text_label.h"
#include "platform/ui/tab_container.h"
#include "platform/ui/theme.h"
#include "render/render_fixture.h"

namespace {

// The colour the message tags below ask for: #ff4040 is 255, 64, 64, and 0.25 of 255 rounds to 64.
const Color RED(1.0f, 0.25f, 0.25f, 1.0f);

// Compares channel by channel in 8-bit steps; alpha is not looked at.
bool near(Color a, Color b, int tol) {
    return std::abs(a.r8() - b.r8()) <= tol && std::abs(a.g8() - b.g8()) <= tol &&
           std::abs(a.b8() - b.b8()) <= tol;
}

// The right and bottom edges are excluded and fractional corners are cut to whole pixels, so
// rectangles that share an edge do not count a pixel twice.
int count_pixels(const Image& img, Rect2 r, Color c, int tol) {
    int n = 0;
    for (int y = static_cast<int>(r.position.y); y < static_cast<int>(r.end().y); ++y)
        for (int x = static_cast<int>(r.position.x); x < static_cast<int>(r.end().x); ++x)
            if (near(img.get_pixel(x, y), c, tol)) ++n;
    return n;
}

class MenuChatScreenshot : public PanelTest {
protected:
    void SetUp() override {
        TextMetrics::set(nullptr);
        // Without a font no line has a height and the counts of text pixels below would mean
        // nothing, so the test is skipped rather than failed.
        if (TextRenderer::line_height(16) <= 0) GTEST_SKIP() << "no font installed";
        ASSERT_TRUE(shot.ok);
        auto* layer = add(std::make_unique<CanvasLayer>("UI"));
        chat = layer->add_child(std::make_unique<ChatPanel>());
        // Added after the chat on the same layer, so the menu is drawn over it.
        menu = layer->add_child(std::make_unique<WorldContextMenu>());
    }
    // Steps the tree and settles the layouts before drawing, so the picture agrees with the
    // rectangles the test reads from the controls afterwards.
    Image shoot(const char* name) {
        frame();
        Gui::flush_layouts();
        Image img = shot.frame(tree.get_root());
        if (const char* dir = std::getenv("CLIENT_MENU_SCREENSHOT_DIR"))
            img.save_png(std::string(dir) + "/" + name + ".png");
        return img;
    }

    Offscreen shot{{1280, 720}};
    ChatPanel* chat = nullptr;
    WorldContextMenu* menu = nullptr;
};

TEST_F(MenuChatScreenshot, TheMenuOverTheChatWithTheGameTabsColoursAndAPlayersTagAsTyped) {
    chat->toggle_visible();
    chat->receive_message("game", "", "[color=#ff4040]The way is sealed.[/color]");
    // Name and text both carry the tag that the game line uses, so only the channel and sender can
    // make the difference between colour and plain text.
    chat->receive_message("local", "[color=#ff4040]Eve[/color]", "[color=#ff4040]free gold[/color]");
    chat->get_tabs()->set_current_tab(ChatPanel::GAME_TAB);
    menu->show_menu({700, 150}, {12, 9}, {"Walk here", "Chop", "Examine"});
    const Image game = shoot("menu_over_game_tab");

    const Theme& t = Theme::get();
    PopupMenu* popup = menu->get_popup();
    const Rect2 box = popup->get_global_rect();
    EXPECT_EQ(box.position, Vector2(700, 150));
    EXPECT_TRUE(near(game.get_pixel(static_cast<int>(box.position.x) + 3, static_cast<int>(box.end().y) - 3),
                     t.popup.bg, 8));
    EXPECT_TRUE(
        near(game.get_pixel(static_cast<int>(box.position.x) - 3, static_cast<int>(box.position.y) + 8),
             Color(0, 0, 0), 2))
        << "nothing drawn left of the menu";
    for (int i = 0; i < popup->get_item_count(); ++i) {
        // Entry rectangles are relative to the popup, so they are moved by its position before the
        // screen is probed.
        const Rect2 item(box.position + popup->get_item_rect(i).position, popup->get_item_rect(i).size);
        EXPECT_GT(count_pixels(game, item, t.font_color, 40), 10) << "entry " << i << " is written";
    }
    const Rect2 panel = chat->get_panel()->get_global_rect();
    EXPECT_TRUE(
        near(game.get_pixel(static_cast<int>(panel.position.x) + 4, static_cast<int>(panel.end().y) - 4),
             t.panel.bg, 8));
    const Rect2 game_log = chat->get_game_log()->get_global_rect();
    EXPECT_GT(count_pixels(game, game_log, RED, 60), 10) << "the client's own line keeps its colour";

    // The two logs sit in different tabs, so the local one needs a picture of its own.
    chat->get_tabs()->set_current_tab(ChatPanel::LOCAL_TAB);
    const Image local = shoot("local_tab");
    const Rect2 local_log = chat->get_local_log()->get_global_rect();
    // Even with the wide tolerance not one red pixel may appear, which covers the tag in the name
    // as well as the one in the text.
    EXPECT_EQ(count_pixels(local, local_log, RED, 60), 0) << "another player's tag colours nothing";
    EXPECT_GT(count_pixels(local, local_log, t.font_color, 40), 40) << "it shows as typed instead";
}

}  // namespace
