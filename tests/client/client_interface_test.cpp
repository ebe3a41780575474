// The interface made at world entry: which panels exist and where, every panel signal that
// becomes a message (over a recording transport), the panel-to-panel wiring, the right-click
// tip's timer, a second assembly, the feedback command's outcome and the minimap's view.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "client/client.h"
#include "client/client_fixture.h"
#include "client/cutscenes/cutscene_db_test_scope.h"
#include "client/cutscenes/cutscene_host.h"
#include "client/network_handler.h"
#include "client/player/local_player.h"
#include "client/recorded_sends.h"
#include "client/ui/bank_panel.h"
#include "client/ui/character_panel.h"
#include "client/ui/chat_panel.h"
#include "client/ui/cutscene_player.h"
#include "client/ui/dialogue_box.h"
#include "client/ui/echo_panel.h"
#include "client/ui/feedback_panel.h"
#include "client/ui/hotbar_panel.h"
#include "client/ui/hud.h"
#include "client/ui/mastery_panel.h"
#include "client/ui/minimap.h"
#include "client/ui/minimap_map.h"
#include "client/ui/note_reader.h"
#include "client/ui/npc_dialogue_panel.h"
#include "client/ui/quest_journal.h"
#include "client/ui/quest_tracker.h"
#include "client/ui/settings_panel.h"
#include "client/ui/shop_panel.h"
#include "client/ui/skill_panel.h"
#include "client/ui/smithing_panel.h"
#include "client/ui/spell_slot_button.h"
#include "client/ui/tip_popup.h"
#include "client/ui/trade_panel.h"
#include "client/ui/will_hotbar_panel.h"
#include "client/ui/will_picker.h"
#include "client/ui/will_tutorial.h"
#include "client/ui/world_context_menu.h"
#include "client/ui/xp_drops.h"
#include "platform/core/scene_registry.h"
#include "platform/render/canvas.h"
#include "platform/render/canvas_renderer.h"
#include "platform/render/draw_command.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/rich_text_label.h"
#include "platform/ui/text_edit.h"
#include "services/settings_manager.h"
#include "shared/examine_db.h"
#include "shared/net_msg.h"

namespace {

using M = NetMsg;

// Shares one logged-in client with its panels among the helpers. Tests emit panel signals or click
// real buttons, then look at the recorded messages, at the posted notices or at other panels.
class InterfaceTest : public ClientTest {
protected:
    InterfaceTest() {
        // Replaces the sender the base fixture installed. A message is recorded before the
        // transport's answer is given, so with transport_up false sent still grows and counts
        // attempts, not deliveries.
        client->get_network_handler()->set_sender([this](int32_t type, const Dictionary& payload) {
            sent.push_back({type, payload});
            return transport_up;
        });
    }

    // Walking needs a player in the world; a stand-in while the avatar's scene is not registered.
    void enter_world_with_player(const Dictionary& payload = {}) {
        const bool stand_in = !SceneRegistry::has("client/player/LocalPlayer");
        if (stand_in)
            SceneRegistry::register_scene("client/player/LocalPlayer",
                                          [] { return std::make_unique<Node2D>("LocalPlayer"); });
        enter_world(payload);
        if (stand_in) SceneRegistry::unregister_scene("client/player/LocalPlayer");
    }
    // The payload becomes the login message, so a test can start with a given pack, skills or
    // position. Messages caused by entry itself are dropped from the recording.
    void enter_world(const Dictionary& payload = {}) {
        client->_on_login_succeeded(payload);
        frame();
        sent.clear();
    }
    const InterfacePanels& panels() const { return client->get_panels(); }
    // Advances time in frames of at most 0.05 s, so timers and cutscenes run as they would in play
    // rather than in one jump; 21 s takes about 420 frames. The 1e-9 limit keeps a rounding
    // remainder from adding one more, nearly empty frame.
    void run_for(double seconds) {
        for (; seconds > 1e-9; seconds -= 0.05) frame(std::min(0.05, seconds));
    }

    // What the sender answers. Set to false, it makes each send report failure while the client
    // otherwise runs on.
    bool transport_up = true;
};

// Compares the complete child list, so a panel that is absent, doubled, added or out of order
// fails. Order matters because later children are drawn over earlier ones.
TEST_F(InterfaceTest, WorldEntryCreatesEachPanelOnceInItsOrderUnderTheInterfaceLayer) {
    enter_world();
    const InterfacePanels& p = panels();
    const std::vector<Node*> expected = {
        p.hud.get(),
        p.dialogue_box.get(),
        p.will_tutorial.get(),
        p.quest_journal.get(),
        p.quest_tracker.get(),
        p.cutscene_player.get(),
        p.tip_popup.get(),
        p.note_reader.get(),
        p.skills.get(),
        p.masteries.get(),
        p.echo_panel.get(),
        p.character_panel.get(),
        p.bank_window.get(),
        p.shop_window.get(),
        p.crafting_window.get(),
        p.trade_window.get(),
        p.settings_panel.get(),
        p.xp_drops.get(),
        p.feedback_panel.get(),
        p.chat.get(),
        p.npc_dialogue.get(),
        p.context_menu.get(),
        p.hotbar.get(),
        p.will_bar.get(),
        p.will_picker.get(),
    };
    std::vector<Node*> children;
    for (const auto& c : client->get_ui()->get_children()) children.push_back(c.get());
    // Checked before the comparison, so a panel that was never created is reported as null and not
    // only as a mismatch of two long lists.
    for (Node* n : expected) EXPECT_NE(n, nullptr);
    EXPECT_EQ(children, expected);
    ASSERT_NE(p.minimap.get(), nullptr);
    // The minimap belongs to the HUD and therefore does not appear in the list above. It also goes
    // away with the HUD when that is replaced.
    EXPECT_EQ(p.minimap->get_parent(), p.hud.get());
}

// An unregistered scene leaves its panel reference null. Whatever is wired to that panel must
// check for this each time it is used, not just when it is built.
TEST_F(InterfaceTest, APanelWhoseSceneIsNotRegisteredIsSkipped) {
    SceneRegistry::unregister_scene(TipPopup::SCENE);
    SceneRegistry::unregister_scene(HotbarPanel::SCENE);
    enter_world();
    EXPECT_EQ(panels().tip_popup.get(), nullptr);
    EXPECT_EQ(panels().hotbar.get(), nullptr);
    EXPECT_NE(panels().note_reader.get(), nullptr);
    // The character panel's hotbar assignment then has nowhere to go, and nothing breaks.
    panels().character_panel->hotbar_assigned.emit(0, "bread");
    // Runs past the delay of the right-click tip, which now has no popup to show it.
    run_for(21.0);
    // The registry is shared by the whole test program, so the two scenes are put back for the
    // tests that follow.
    Client::register_scenes();
}

// A table of signal and expected message, one row per request. It checks the wiring and the order
// of the arguments, not the panels' own logic, because the signals are emitted directly.
TEST_F(InterfaceTest, EveryPanelSignalThatIsARequestSendsItsMessage) {
    // Two empty slots put the bread in slot 2, the pack slot that the eat and hotbar rows refer
    // to. The minimap row needs the player, since a walk is not sent without one.
    enter_world_with_player(Dictionary{
        {"inventory", Array{Variant(), Variant(), Dictionary{{"item_id", "bread"}, {"quantity", 2}}}}});
    const InterfacePanels& p = panels();
    struct Case {
        const char* what;
        std::function<void()> emit;
        std::function<void(NetworkHandler&)> expected;
    };
    // Some rows translate rather than pass on. The run toggle drops its flag, because the message
    // only flips the state. Hotbar use sends the pack slot 2, not the hotbar slot 1, and adds
    // "eat". Cancelling a trade is sent as opening one with peer 0, and the "bond" event becomes a
    // quest interaction with "wisp".
    const Case cases[] = {
        {"run toggle", [&] { p.hud->run_toggled.emit(true); },
         [](NetworkHandler& n) { n.send_toggle_run(); }},
        {"item action", [&] { p.character_panel->item_action_requested.emit(2, "eat"); },
         [](NetworkHandler& n) { n.send_use_item(2, "eat"); }},
        {"item drop", [&] { p.character_panel->item_action_requested.emit(5, "drop"); },
         [](NetworkHandler& n) { n.send_use_item(5, "drop"); }},
        {"unequip", [&] { p.character_panel->unequip_requested.emit("shield"); },
         [](NetworkHandler& n) { n.send_unequip("shield"); }},
        {"deposit", [&] { p.bank_window->deposit_requested.emit(4, 10); },
         [](NetworkHandler& n) { n.send_deposit(4, 10); }},
        {"withdraw", [&] { p.bank_window->withdraw_requested.emit("logs", 3); },
         [](NetworkHandler& n) { n.send_withdraw("logs", 3); }},
        {"buy", [&] { p.shop_window->buy_requested.emit("general", "bread", 5); },
         [](NetworkHandler& n) { n.send_buy_item("general", "bread", 5); }},
        {"sell", [&] { p.shop_window->sell_requested.emit("general", "logs", 1); },
         [](NetworkHandler& n) { n.send_sell_item("general", "logs", 1); }},
        {"craft", [&] { p.crafting_window->make_requested.emit("furnace", "bronze_bar", 10); },
         [](NetworkHandler& n) { n.send_station_craft("furnace", "bronze_bar", 10); }},
        {"trade offer",
         [&] {
             // The offer goes out whole, as the array the panel emitted, so a single entry is
             // enough to compare.
             p.trade_window->offer_updated.emit(Array{Dictionary{{"item_id", "logs"}}});
         },
         [](NetworkHandler& n) {
             n.send_trade_offer(Array{Dictionary{{"item_id", "logs"}}});
         }},
        {"trade confirm", [&] { p.trade_window->confirmed.emit(); },
         [](NetworkHandler& n) { n.send_trade_confirm(); }},
        {"trade cancel", [&] { p.trade_window->cancelled.emit(); },
         [](NetworkHandler& n) { n.send_open_trade(0); }},
        {"hotbar use", [&] { p.hotbar->use_slot_requested.emit(1, "bread", 2); },
         [](NetworkHandler& n) { n.send_use_item(2, "eat"); }},
        {"minimap walk", [&] { p.minimap->walk_requested.emit(Vector2i(202, 400)); },
         [](NetworkHandler& n) { n.send_move(Vector2i(202, 400)); }},
        {"next page", [&] { p.dialogue_box->dialogue_advanced.emit(); },
         [](NetworkHandler& n) { n.send_dialogue_advance(); }},
        {"shop choice", [&] { p.npc_dialogue->choice_made.emit("open_shop", "fishing_shop"); },
         [](NetworkHandler& n) { n.send_open_shop("fishing_shop"); }},
        {"bond", [&] { p.cutscene_player->cutscene_event_fired.emit("bond"); },
         [](NetworkHandler& n) { n.send_quest_interact("wisp"); }},
        {"echo equip", [&] { p.echo_panel->echo_equip_confirmed.emit(1, "grit"); },
         [](NetworkHandler& n) { n.send_echo_equip(1, "grit"); }},
        {"logout", [&] { p.settings_panel->logout_requested.emit(); },
         [](NetworkHandler& n) { n.send_logout(); }},
        {"chat line", [&] { p.chat->chat_sent.emit("hi all", "private", "Rowan"); },
         [](NetworkHandler& n) { n.send_chat("hi all", "private", "Rowan"); }},
        {"report",
         [&] {
             p.feedback_panel->send_requested.emit(Dictionary{{"kind", "idea"}, {"text", "Boats"}});
         },
         [](NetworkHandler& n) {
             n.send_feedback(Dictionary{{"kind", "idea"}, {"text", "Boats"}});
         }},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so a signal that sends twice, or sends something extra, fails its
        // own row.
        sent.clear();
        c.emit();
        EXPECT_EQ(sent, written_by(c.expected)) << c.what;
    }
    // Signals that stay on the client send nothing.
    sent.clear();
    // These signals change other panels or the client's own state. The examine row uses slot 2,
    // which holds the bread, so it runs its full course and still sends nothing.
    p.hud->auto_retaliate_toggled.emit(false);
    p.shop_window->closed.emit();
    p.hotbar->assign_slot_requested.emit(3);
    p.character_panel->hotbar_assigned.emit(3, "bread");
    p.character_panel->item_action_requested.emit(2, "examine");
    p.npc_dialogue->choice_made.emit("close", "");
    p.npc_dialogue->closed.emit();
    // An event the client does not know is logged and dropped; it is not passed on to the server.
    p.cutscene_player->cutscene_event_fired.emit("dance");
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(logs.has(LogLevel::WARNING, "[Client] Unhandled cutscene event 'dance'"));
}

// Goes through a real click, so it covers the button's own connection, which the table of emitted
// signals leaves out.
TEST_F(InterfaceTest, PressingTheHudsRunButtonTellsTheServerToToggle) {
    enter_world();
    click(panels().hud->get_run_button());
    EXPECT_EQ(sent, written_by([](NetworkHandler& n) { n.send_toggle_run(); }));
}

// Button, HUD and client have to agree on one flag. Two clicks bring it back to true, which shows
// that the button flips the current value and does not just set it to false.
TEST_F(InterfaceTest, TheHudShowsAndSetsTheClientsAutoRetaliateFlag) {
    enter_world();
    HUD* hud = panels().hud.get();
    EXPECT_TRUE(hud->is_auto_retaliate());
    click(hud->get_auto_retaliate_button());
    EXPECT_FALSE(client->is_auto_retaliate());
    click(hud->get_auto_retaliate_button());
    EXPECT_TRUE(client->is_auto_retaliate());
}

// One text, two outputs. The game log parses markup, so it gets the escaped form; the toast's
// label is plain and gets the text as written.
TEST_F(InterfaceTest, ToastsReachTheGameLogWithTheirMarkupEscaped) {
    enter_world();
    panels().hud->show_toast("Level up! [color=red]Mining[/color]");
    EXPECT_EQ(messages, std::vector<String>{"Level up! [lb]color=red]Mining[lb]/color]"});
    EXPECT_EQ(panels().hud->get_toast()->get_text(), "Level up! [color=red]Mining[/color]");
}

// A notice posted before entry is not stored, so it does not turn up once the chat exists.
TEST_F(InterfaceTest, GameNoticesReachTheChatsGameTabOnlyOnceItExists) {
    client->post_game_message("Before the world.");
    enter_world();
    ChatPanel* chat = panels().chat.get();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->get_game_log()->get_parsed_text(), "") << "a notice without a chat panel is dropped";
    client->post_game_message("[b]The way is sealed.[/b]");
    // Posted notices are the client's own and keep their markup: the first [b] vanishes from the
    // parsed text. Toast text is escaped on the way, so its [b] is still readable.
    panels().hud->show_toast("Level up! [b]Mining[/b]");
    EXPECT_EQ(chat->get_game_log()->get_parsed_text(), "The way is sealed.\nLevel up! [b]Mining[/b]");
    EXPECT_EQ(chat->get_local_log()->get_parsed_text(), "");
}

// Opening the chat needs room on the screen: the sliding panels learn that it is open and move up,
// and the shop closes. Closing the chat reverses only the first part.
TEST_F(InterfaceTest, OpeningTheChatMovesTheItemPanelsAndClosesTheShop) {
    enter_world();
    const InterfacePanels& p = panels();
    ChatPanel* chat = p.chat.get();
    ASSERT_FALSE(chat->is_visible());
    p.shop_window->show_shop("fishing_shop", Array{});
    ASSERT_TRUE(p.shop_window->is_visible());
    click(p.hud->get_button("ChatButton"));
    // The slides are checked for visible and hidden panels alike. A hidden one has to be told too,
    // or it would appear in the wrong place when opened next.
    EXPECT_TRUE(chat->is_visible());
    EXPECT_TRUE(p.character_panel->get_slide().is_chat_open());
    EXPECT_TRUE(p.skills->get_slide().is_chat_open());
    EXPECT_DOUBLE_EQ(p.skills->get_slide().bottom_margin(), 248.0)
        << "the hidden skills window moves at once";
    EXPECT_TRUE(p.settings_panel->get_slide().is_chat_open());
    EXPECT_FALSE(p.shop_window->is_visible());

    click(chat->get_close_button());
    EXPECT_FALSE(chat->is_visible());
    EXPECT_FALSE(p.character_panel->get_slide().is_chat_open());
    EXPECT_FALSE(p.skills->get_slide().is_chat_open());
    EXPECT_FALSE(p.settings_panel->get_slide().is_chat_open());
    // The shop was not reopened by closing the chat. Shown again here, it stays, because the chat
    // is closed.
    p.shop_window->show_shop("fishing_shop", Array{});
    EXPECT_TRUE(p.shop_window->is_visible()) << "only opening the chat closes the shop";
}

// The shortcuts depend on keyboard focus, not on whether the chat is open: the chat stays open
// throughout, and J works again once its input lets go of the focus.
TEST_F(InterfaceTest, KeysTypedIntoTheChatAreNotShortcuts) {
    enter_world();
    ChatPanel* chat = panels().chat.get();
    chat->toggle_visible();
    type_into(chat->get_input(), "just j");
    key(Key::J);
    key(Key::M);
    EXPECT_FALSE(panels().quest_journal->is_visible()) << "J in the chat input is a letter, not the journal";
    EXPECT_FALSE(panels().masteries->is_visible());
    // Only the focus changes here, so the difference between the two presses of J comes from
    // nothing else.
    chat->get_input()->release_focus();
    key(Key::J);
    EXPECT_TRUE(panels().quest_journal->is_visible());
}

// Both actions are answered from local tables, so the slot must hold an item the client knows of.
// Slot 1 is empty and the ledger in slot 2 comes without a quantity, which does not keep it from
// being read.
TEST_F(InterfaceTest, ExamineAndReadStayOnTheClientAndNeedAnItemInTheSlot) {
    enter_world(Dictionary{{"inventory", Array{Dictionary{{"item_id", "bread"}, {"quantity", 1}}, Variant(),
                                               Dictionary{{"item_id", "wardens_ledger"}}}}});
    CharacterPanel* character = panels().character_panel.get();
    // Covers empty slots and numbers outside the pack, on both sides. Any of them used as an index
    // unchecked would read beyond the slots.
    for (int slot : {1, 3, 26, 27, 400, -1}) character->item_action_requested.emit(slot, "examine");
    EXPECT_TRUE(messages.empty());
    character->item_action_requested.emit(0, "examine");
    EXPECT_EQ(messages, std::vector<String>{ExamineDB::item("bread")});

    // Bread can be examined but has no text to read, so the reader stays closed and only a log
    // line results.
    character->item_action_requested.emit(0, "read");
    EXPECT_FALSE(panels().note_reader->is_open());
    EXPECT_TRUE(logs.has("[Client] bread has nothing to read"));
    character->item_action_requested.emit(2, "read");
    EXPECT_TRUE(panels().note_reader->is_open());
    EXPECT_EQ(panels().note_reader->get_title_label()->get_text(), "Wardens' Ledger");
    EXPECT_TRUE(sent.empty());
}

// Wiring between panels that goes through the client: one panel's signal changes the state of
// another, with no message from the server in between.
TEST_F(InterfaceTest, PanelsThatAnswerOtherPanels) {
    enter_world(Dictionary{{"inventory", Array{Dictionary{{"item_id", "copper_ore"}, {"quantity", 3}}}},
                           {"mastery_xp", Dictionary{{"smithing", 0}}}});
    const InterfacePanels& p = panels();

    // Sell mode only makes sense beside an open shop, so the shop's closing must end it; otherwise
    // a later click on an item would still mean a sale.
    p.character_panel->set_sell_mode(true);
    p.shop_window->closed.emit();
    EXPECT_FALSE(p.character_panel->is_sell_mode());

    p.character_panel->craft_window_requested.emit("furnace", "");
    EXPECT_TRUE(p.crafting_window->is_visible());
    EXPECT_EQ(p.crafting_window->get_station(), "furnace");

    p.trade_window->show_trade("Bob");
    p.trade_window->cancelled.emit();
    EXPECT_FALSE(p.trade_window->is_visible()) << "hidden at once, without waiting for the server";

    // Assigning takes a round trip. The hotbar asks for slot 3, the character panel remembers that
    // number while the player chooses, and the chosen item goes back to the same slot.
    p.hotbar->assign_slot_requested.emit(3);
    EXPECT_EQ(p.character_panel->get_assign_slot(), 3);
    p.character_panel->hotbar_assigned.emit(3, "copper_ore");
    EXPECT_EQ(p.hotbar->get_slot_item(3), "copper_ore");
}

// Opening a menu closes the others, and pressing the button of an open menu closes it. Each step
// relies on what the step before left open, so the order of the clicks matters.
TEST_F(InterfaceTest, TheBarsButtonsOpenOneMenuAtATime) {
    enter_world();
    const InterfacePanels& p = panels();
    CharacterPanel* character = p.character_panel.get();
    QuestJournal* journal = p.quest_journal.get();
    ASSERT_FALSE(character->is_visible());

    // Inventory and equipment are two views of one panel. The other view's button switches the
    // view; only the button of the view being shown hides the panel.
    click(p.hud->get_button("InventoryButton"));
    EXPECT_TRUE(character->is_showing("inventory"));
    click(p.hud->get_button("EquipmentButton"));
    EXPECT_TRUE(character->is_showing("equipment")) << "the other view, in the same panel";
    click(p.hud->get_button("EquipmentButton"));
    EXPECT_FALSE(character->is_visible()) << "the same view again hides it";

    // From here on, each pair of clicks opens one menu and then another, and checks that the first
    // is gone. Both directions are tried, since each menu has to close the others itself.
    click(p.hud->get_button("InventoryButton"));
    click(p.hud->get_button("QuestsButton"));
    EXPECT_TRUE(journal->is_visible());
    EXPECT_FALSE(character->is_visible()) << "opening the journal closes the other menus";
    click(p.hud->get_button("QuestsButton"));
    EXPECT_FALSE(journal->is_visible());

    click(p.hud->get_button("EchoButton"));
    EXPECT_TRUE(p.echo_panel->is_open());
    click(p.hud->get_button("QuestsButton"));
    EXPECT_FALSE(p.echo_panel->is_open()) << "the journal closes the echo window";
    click(p.hud->get_button("EchoButton"));
    EXPECT_FALSE(journal->is_visible()) << "and the echo window the journal";
    click(p.hud->get_button("EchoButton"));
    EXPECT_FALSE(p.echo_panel->is_open());

    click(p.hud->get_button("InventoryButton"));
    click(p.hud->get_button("SkillsButton"));
    EXPECT_TRUE(p.skills->is_visible());
    EXPECT_FALSE(character->is_visible()) << "the skills window closes the other menus";
    click(p.hud->get_button("EchoButton"));
    EXPECT_FALSE(p.skills->is_visible()) << "and is closed by them";
    // The first click opens the skills window and so closes the echo window; the second closes the
    // skills window. Nothing may be left open afterwards.
    click(p.hud->get_button("SkillsButton"));
    click(p.hud->get_button("SkillsButton"));
    EXPECT_FALSE(p.skills->is_visible());
    EXPECT_FALSE(p.echo_panel->is_open());
    SettingsPanel* settings = p.settings_panel.get();
    click(p.hud->get_button("InventoryButton"));
    click(p.hud->get_button("SettingsButton"));
    EXPECT_TRUE(settings->is_visible());
    EXPECT_FALSE(character->is_visible()) << "opening the settings closes the other menus";
    click(p.hud->get_button("QuestsButton"));
    EXPECT_FALSE(settings->is_visible());
    click(p.hud->get_button("QuestsButton"));
    click(p.hud->get_button("SettingsButton"));
    click(p.hud->get_button("SettingsButton"));
    EXPECT_FALSE(settings->is_visible()) << "the button again closes it";

    click(p.hud->get_button("QuestsButton"));
    // Asking to fill a hotbar slot counts as opening the inventory: it closes the journal and
    // shows the character panel, ready to assign to that slot.
    p.hotbar->assign_slot_requested.emit(1);
    EXPECT_FALSE(journal->is_visible());
    EXPECT_TRUE(character->is_visible());
    EXPECT_EQ(character->get_assign_slot(), 1);
    character->close_requested.emit();
    EXPECT_FALSE(character->is_visible());
    // The whole menu bar works on the client alone.
    EXPECT_TRUE(sent.empty());
}

// Entry has to fill the panels from the login payload itself, since no later update arrives in
// this test. The hotbar then knows the health and the held amounts, and the dash button is
// disabled with 3 will points.
TEST_F(InterfaceTest, WorldEntryFillsTheHotbarAndDash) {
    enter_world(Dictionary{{"hp_current", 7},
                           {"hp_max", 12},
                           {"wp_current", 3},
                           {"inventory", Array{Dictionary{{"item_id", "bread"}, {"quantity", 2}}}}});
    HotbarPanel* hotbar = panels().hotbar.get();
    EXPECT_EQ(hotbar->get_hp_label()->get_text(), "7/12");
    EXPECT_EQ(hotbar->held_quantity("bread"), 2);
    EXPECT_TRUE(panels().hud->get_dash_button()->is_disabled());
}

// Skill totals and mastery totals both feed the rows of the skills window, while mastery levels go
// to the masteries window.
TEST_F(InterfaceTest, WorldEntryFillsTheSkillsAndMasteriesWindows) {
    enter_world(Dictionary{{"skills", Dictionary{{"melee", 100}, {"hitpoints", 1154}, {"will", "lots"}}},
                           {"mastery_xp", Dictionary{{"provisioning", 345}, {"woodcutting", 514'928}}},
                           {"masteries", Dictionary{{"swordplay", 25}, {"fishing", 7}}}});
    const SkillPanel* skills = panels().skills.get();
    const auto shown = [skills](const char* row, const char* label) {
        return skills->get_row(row)->get_node_as<Label>(label)->get_text();
    };
    // The label shows progress within the level, not the total: a melee total of 100 is 17 past
    // the 83 where its level began, and that level is 91 long.
    EXPECT_EQ(shown("melee", "Bottom/XPLabel"), "17 / 91");
    EXPECT_EQ(shown("hitpoints", "Top/LevelLabel"), "10");
    EXPECT_EQ(shown("will", "Top/LevelLabel"), "1") << "a total that is not a number is skipped";
    EXPECT_EQ(shown("cooking", "Bottom/XPLabel"), "0 / 397");
    // This row is filled from the mastery totals. With no further level to count towards, it shows
    // a word in place of a fraction.
    EXPECT_EQ(shown("woodcutting", "Bottom/XPLabel"), "MAX");
    EXPECT_EQ(panels().masteries->get_level("swordplay"), 25);
    EXPECT_EQ(panels().masteries->get_level("fishing"), 7);
    EXPECT_FALSE(panels().will_tutorial->is_visible());
}

// A walk started from the minimap ends dash mode like any other walk. The client's flag and the
// HUD's button tint are separate, so both are checked.
TEST_F(InterfaceTest, AMinimapWalkLeavesDashModeAndWalks) {
    enter_world_with_player();
    panels().hud->set_dash_mode(true);
    panels().minimap->walk_requested.emit(Vector2i(5, 6));
    EXPECT_FALSE(client->is_in_dash_mode());
    EXPECT_EQ(panels().hud->get_dash_button()->modulate, Color(1, 1, 1, 1));
    EXPECT_EQ(sent, written_by([](NetworkHandler& n) { n.send_move(Vector2i(5, 6)); }));
}

TEST_F(InterfaceTest, TheRightClickTipComesTwentySecondsAfterWorldEntry) {
    enter_world();
    // The two runs fall on either side of the delay, 0.1 s before and 0.1 s after it, so a tip
    // that comes too early fails as well as one that never comes.
    run_for(Client::RIGHT_CLICK_TIP_DELAY - 0.1);
    EXPECT_EQ(panels().tip_popup->get_showing(), "");
    run_for(0.2);
    EXPECT_EQ(panels().tip_popup->get_showing(), "right_click");
}

// Just enough client for a cutscene that only waits.
class WaitingHost : public Node, public CutsceneHost {
public:
    // The child is owned by the tree; the member is only a pointer to it and stays valid as long
    // as this host lives. The other overrides do nothing or return null, which is enough because a
    // "wait" step asks for none of them.
    WaitingHost() : Node("Host") { entities = add_child(std::make_unique<Node2D>("Entities")); }
    void set_world_tint(const Color&) override {}
    void clear_world_tint() override {}
    Node* get_entities_layer() override { return entities; }
    void post_game_message(const String&) override {}
    void request_move(Vector2i) override {}
    Vector2i get_local_tile() const override { return {}; }
    Camera2D* get_local_camera() override { return nullptr; }
    Node2D* get_local_player() override { return nullptr; }
    // Not owned: add_child() took ownership of the layer.
    Node2D* entities;
};

// A tip that falls due during a cutscene is given up, not put off. The scene lasts 30 s, so it is
// still playing at 21 s; by 51 s it is long over, and the tip still has not come.
TEST_F(InterfaceTest, NoRightClickTipWhileACutscenePlaysThenOrLater) {
    // Static, because the definition below refers to these steps and the table refers to the
    // definition; both must outlive the statement that registers them.
    static constexpr CutsceneStep LONG_WAIT[] = {{.op = "wait", .secs = 30.0}};
    static constexpr CutsceneDefinition SCENES[] = {{.id = "long_wait", .zone = "town", .steps = LONG_WAIT}};
    // Puts these scenes in place for this test only; the scope has to be alive for as long as the
    // scene is played.
    CutsceneDBTestScope scope(SCENES);
    WaitingHost* host = add(std::make_unique<WaitingHost>());
    enter_world();
    panels().cutscene_player->play("long_wait", host);
    run_for(21.0);
    // Without this the next check would prove little, since a scene that had ended early would no
    // longer hold the tip back.
    ASSERT_TRUE(panels().cutscene_player->is_playing());
    EXPECT_EQ(panels().tip_popup->get_showing(), "");
    run_for(30.0);
    EXPECT_FALSE(panels().cutscene_player->is_playing());
    EXPECT_EQ(panels().tip_popup->get_showing(), "");
}

// Unlike the timed tip, one asked for by name can be asked for again. A refusal must therefore not
// mark it as seen, or the player would never get to read it.
TEST_F(InterfaceTest, TipsAskedForDuringACutsceneAreNeitherShownNorSpent) {
    static constexpr CutsceneStep SHORT_WAIT[] = {{.op = "wait", .secs = 2.0}};
    static constexpr CutsceneDefinition SCENES[] = {
        {.id = "short_wait", .zone = "town", .steps = SHORT_WAIT}};
    CutsceneDBTestScope scope(SCENES);
    WaitingHost* host = add(std::make_unique<WaitingHost>());
    enter_world();
    panels().cutscene_player->play("short_wait", host);
    panels().tip_popup->show_tip("low_hp");
    EXPECT_EQ(panels().tip_popup->get_showing(), "");
    EXPECT_FALSE(SettingsManager::get()->has_seen_tip("low_hp"));
    // The scene takes 2 s, so after 2.5 s the same request has to succeed.
    run_for(2.5);
    panels().tip_popup->show_tip("low_hp");
    EXPECT_EQ(panels().tip_popup->get_showing(), "low_hp");
}

// Building the interface again makes a new HUD and keeps the other panels, with their state and
// connections. The danger is in the wiring: kept panels connected a second time would send each
// message twice.
TEST_F(InterfaceTest, ASecondAssemblyReplacesOnlyTheHud) {
    enter_world();
    // A copy, taken before the rebuild. The reference after it, in contrast, reads the client's
    // current panels.
    const InterfacePanels before = panels();
    const size_t children = client->get_ui()->get_child_count();
    // These references turn null once their node is freed, so they can be tested after the old HUD
    // is gone; a plain pointer could not.
    NodeRef<HUD> old_hud = before.hud.get();
    NodeRef<Minimap> old_minimap = before.minimap.get();

    client->build_interface();
    // The old HUD is freed with the frame, so the child count is compared only after it.
    frame();
    const InterfacePanels& after = panels();
    EXPECT_EQ(old_hud.get(), nullptr);
    EXPECT_EQ(old_minimap.get(), nullptr);
    ASSERT_NE(after.hud.get(), nullptr);
    EXPECT_EQ(after.minimap->get_parent(), after.hud.get());
    EXPECT_EQ(after.hud->get_index(), 0) << "the new HUD keeps the old one's place under the panels";
    EXPECT_EQ(client->get_ui()->get_child_count(), children);
    EXPECT_EQ(after.character_panel.get(), before.character_panel.get());
    EXPECT_EQ(after.hotbar.get(), before.hotbar.get());
    EXPECT_EQ(after.xp_drops.get(), before.xp_drops.get());

    // The new HUD is wired; the kept panels are wired once, not twice.
    after.hud->run_toggled.emit(true);
    after.hotbar->use_slot_requested.emit(0, "bread", 4);
    // One toggle and one hotbar use. A hotbar connected twice would make it three.
    EXPECT_EQ(sent.size(), 2u);
    after.character_panel->hotbar_assigned.emit(1, "bread");
    EXPECT_EQ(after.hotbar->get_slot_item(1), "bread");
}

// The notice depends on what the send returned, not on the button press. On failure the form has
// to come back with the text in it, so the player does not lose what they wrote.
TEST_F(InterfaceTest, TheFeedbackCommandSaysWhetherTheReportLeft) {
    enter_world();
    FeedbackPanel* form = panels().feedback_panel.get();
    ASSERT_NE(form, nullptr);
    const Dictionary report{{"kind", "bug"}, {"text", "The bridge is missing."}};
    // Called directly, without the form: a successful send posts the notice and must not open the
    // form.
    client->_on_feedback_send_requested(report);
    EXPECT_EQ(messages, std::vector<String>{"Sending your report…"});
    EXPECT_FALSE(form->is_open());

    // A report that cannot leave says so on the form, which comes back as it was.
    transport_up = false;
    form->open({}, {}, "The bridge is missing.");
    click(form->get_send_button());
    // Still the one notice from the first report.
    EXPECT_EQ(messages.size(), 1u) << "no \"Sending your report…\" for a report that did not leave";
    EXPECT_TRUE(form->is_open());
    EXPECT_NE(form->get_status_label()->get_text().find("could not be sent"), String::npos);
    EXPECT_EQ(form->get_text_edit()->get_text(), "The bridge is missing.");
    // Both attempts were recorded, because the sender notes a message before it reports failure.
    EXPECT_EQ(sent.size(), 2u);
}

// This client was added without a sender. Each way of sending has to return false, since callers
// such as the feedback form rely on the result to tell the player.
TEST_F(InterfaceTest, WithoutAConnectionNothingLeavesAndTheClientSaysSo) {
    Client* bare = add(std::make_unique<Client>());
    EXPECT_FALSE(bare->send_reliable(M::MSG_PING));
    EXPECT_FALSE(bare->send_unreliable(M::MSG_PING));
    EXPECT_FALSE(bare->get_network_handler()->send_feedback(Dictionary{{"kind", "idea"}}));
}

// Both an echo that is not in a slot and an empty name end in the same notice. Nothing is sent,
// because the message names a slot and there is none to name.
TEST_F(InterfaceTest, EchoesAreActivatedOnlyFromAnEquippedSlot) {
    enter_world();
    client->_on_use_echo_requested("stone_skin");
    client->_on_use_echo_requested("");
    EXPECT_EQ(messages, (std::vector<String>{"Echo not synced. Re-assign it from the picker.",
                                             "Echo not synced. Re-assign it from the picker."}));
    EXPECT_TRUE(sent.empty());
}

// The choice follows a fixed order: the slot that already holds the echo, then the first empty
// slot among those available, then slot 0, whose echo is replaced.
TEST_F(InterfaceTest, APickedEchoIsEquippedWhereItIsOrInTheFirstFreeSlot) {
    struct Case {
        std::array<String, 2> slots;
        int available;
        const char* echo;
        int slot;
    };
    // The available count comes from outside and is limited to the two real slots. With 1,
    // {"ember", ""} gives slot 0 although slot 1 is empty; with 7 it gives slot 1 and nothing
    // beyond is looked at; with 0 the answer is still 0.
    const Case cases[] = {
        {{"", ""}, 2, "stone_skin", 0},           {{"stone_skin", ""}, 2, "stone_skin", 0},
        {{"", "stone_skin"}, 2, "stone_skin", 1}, {{"ember", ""}, 2, "stone_skin", 1},
        {{"ember", "tide"}, 2, "stone_skin", 0},  {{"ember", "tide"}, 2, "tide", 1},
        {{"ember", ""}, 1, "stone_skin", 0},      {{"", ""}, 0, "stone_skin", 0},
        {{"ember", ""}, 7, "stone_skin", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Client::echo_slot_for(c.slots, c.available, c.echo), c.slot)
            << c.echo << ", " << c.available;
    EXPECT_EQ(Client::equipped_echo_index({"ember", "tide"}, "tide"), 1);
    EXPECT_EQ(Client::equipped_echo_index({"ember", "tide"}, "stone_skin"), -1);
    // An empty name must not match an empty slot, or an unset bar slot would seem to hold an
    // equipped echo.
    EXPECT_EQ(Client::equipped_echo_index({"", ""}, ""), -1);

    enter_world();
    // Bar slots and echo slots are numbered apart: the echo picked for bar slot 2 is equipped in
    // echo slot 0. Picking a spell concerns only the bar and sends nothing.
    client->_on_will_picker_item_selected(2, "echo", "stone_skin");
    client->_on_will_picker_item_selected(3, "spell", "fire_bolt");
    EXPECT_EQ(sent, written_by([](NetworkHandler& n) { n.send_echo_equip(0, "stone_skin"); }));

    // With one slot open and filled, a second echo replaces it rather than asking for slot 2.
    sent.clear();
    // Arrives as a server update, which replaces what the client believed about its echo slots.
    client->get_network_handler()->echo_state_received.emit(
        Dictionary{{"echo_slots_equipped", Array{"ember", ""}}, {"echo_slots_available", 1}});
    client->_on_will_picker_item_selected(1, "echo", "tide");
    EXPECT_EQ(sent, written_by([](NetworkHandler& n) { n.send_echo_equip(0, "tide"); }));
}

// Follows one slot from empty to used. A click on an empty slot opens the picker; a click on a
// filled one uses what is in it, and what that means depends on the kind: spells stay on the
// client, buffs go to the server.
TEST_F(InterfaceTest, TheWillBarAndPickerWorkTogetherThroughTheClient) {
    enter_world(Dictionary{{"will_level", 20}});
    const InterfacePanels& p = panels();
    ASSERT_TRUE(p.will_bar.get() && p.will_picker.get());
    WillHotbarPanel* will = p.will_bar.get();
    WillPicker* picker = p.will_picker.get();
    EXPECT_FALSE(picker->is_visible());

    // An empty slot asks for the picker; the choice lands in that slot.
    click(will->get_slot_button(2));
    // Slots are counted from 0 in the code and from 1 on screen, so button 2 is titled "Slot 3".
    ASSERT_TRUE(picker->is_visible());
    EXPECT_EQ(picker->get_title()->get_text(), "Assign to Slot 3");
    frame();
    auto* first_spell =
        dynamic_cast<Control*>(picker->get_entries().at(1)->get_child(0));  // the spells' grid
    ASSERT_NE(first_spell, nullptr);
    click(first_spell);
    EXPECT_FALSE(picker->is_visible());
    EXPECT_EQ(will->get_slots()[2], (WillHotbarPanel::WillSlot{"spell", "bolt_i"}));

    // Pressing it makes it the client's spell and lights the slot; nothing is sent.
    click(will->get_slot_button(2));
    EXPECT_EQ(client->get_active_spell(), "bolt_i");
    EXPECT_EQ(will->get_slot_button(2)->modulate, Color(0.5f, 0.9f, 1.0f));
    EXPECT_TRUE(sent.empty());

    // A buff slot asks the server to toggle it.
    client->_on_will_picker_item_selected(0, "buff", "iron_skin");
    click(will->get_slot_button(0));
    EXPECT_EQ(sent, written_by([](NetworkHandler& n) { n.send_toggle_buff("iron_skin"); }));

    // The HUD's Will button opens the picker for the first empty slot, and again closes it.
    p.hud->will_button_pressed.emit();
    ASSERT_TRUE(picker->is_visible());
    EXPECT_EQ(picker->get_title()->get_text(), "Assign to Slot 2");
    p.hud->will_button_pressed.emit();
    EXPECT_FALSE(picker->is_visible());
    // With no empty slot left, the search falls back to slot 0, and the picker still opens.
    for (int i = 0; i < WillHotbarPanel::SLOT_COUNT; ++i) will->set_slot(i, "spell", "lance_i");
    p.hud->will_button_pressed.emit();
    EXPECT_EQ(picker->get_title()->get_text(), "Assign to Slot 1") << "all full: the first slot";
}

// Server signals reach the will bar, the echo window and the client's own echo slots, and each
// reads the same data in its own way. Later steps build on the 20 will points and the one equipped
// echo set up here.
TEST_F(InterfaceTest, WillPointsAndEchoResultsReachTheWillBar) {
    enter_world(Dictionary{{"wp_current", 4}, {"wp_max", 30}});
    WillHotbarPanel* will = panels().will_bar.get();
    ASSERT_NE(will, nullptr);
    EXPECT_EQ(will->get_wp_label()->get_text(), "4/30");
    NetworkHandler* nh = client->get_network_handler();
    nh->will_update_received.emit(20, 30);
    EXPECT_EQ(will->get_wp_label()->get_text(), "20/30");

    // One equipped entry: the client's first slot holds it and the second is empty, while the
    // echo window keeps its slots for a list that is not a pair; numbers are skipped.
    nh->echo_state_received.emit(Dictionary{{"echo_slots_equipped", Array{"relentless"}},
                                            {"echoes_unlocked", Array{"relentless", 4, "grit"}}});
    // The short list is padded: its one name goes to slot 0 and slot 1 is left empty.
    EXPECT_EQ(client->get_echo_slots(), (std::array<String, 2>{"relentless", ""}));
    const EchoPanel* echoes = panels().echo_panel.get();
    EXPECT_EQ(echoes->get_equipped(), (std::array<String, 2>{"", ""}));
    EXPECT_EQ(echoes->get_unlocked(), (std::vector<String>{"relentless", "grit"}));
    will->set_slot(0, "echo", "relentless");
    // Grit is put on the bar without being equipped. The bar allows that; it is refused only when
    // used.
    will->set_slot(1, "echo", "grit");
    // Ready shows as a full count, and being used sets it back to 0/3. The label shortens the name
    // to five letters.
    nh->echo_charge_changed_received.emit("relentless", true);
    EXPECT_EQ(will->get_slot_button(0)->get_slot_label()->get_text(), "Relen\n3/3");
    click(will->get_slot_button(0));
    // The message carries the index of the echo slot, not the echo's name.
    EXPECT_EQ(sent, written_by([](NetworkHandler& n) { n.send_echo_activate(0); }));
    nh->echo_activated_received.emit("relentless", 6);
    EXPECT_EQ(will->get_slot_button(0)->get_slot_label()->get_text(), "Relen\n0/3");
    EXPECT_EQ(will->get_slot_button(1)->get_slot_label()->get_text(), "Grit\n✓")
        << "its cost is tested on 20 WP";

    sent.clear();
    // The bar shows grit as affordable, yet it is in no echo slot, so the click ends in a notice
    // and no message.
    click(will->get_slot_button(1));
    EXPECT_TRUE(sent.empty()) << "grit is unlocked but not equipped";
    EXPECT_EQ(messages.back(), "Echo not synced. Re-assign it from the picker.");

    // The picker offers the unlocked echoes that the table knows.
    will->set_slot(4, "", "");
    click(will->get_slot_button(4));
    WillPicker* picker = panels().will_picker.get();
    frame();
    const std::vector<Control*> entries = picker->get_entries();
    ASSERT_EQ(entries.size(), 6u);
    // Relentless and grit: the number in the unlocked list has been dropped here as well.
    EXPECT_EQ(entries[5]->get_child_count(), 2u);
}

// Login goes on without an avatar when its scene is not registered. The view then has no centre,
// so it has to be absent as a whole rather than centred on the origin.
TEST_F(InterfaceTest, TheMinimapViewIsEmptyWithoutALocalPlayer) {
    SceneRegistry::unregister_scene(String(LocalPlayer::SCENE));
    enter_world();
    // Restored before the check, so the other tests find the scene again whatever the result.
    Client::register_scenes();
    EXPECT_FALSE(client->_minimap_view().has_value());
}

// The view is gathered from node groups. A hidden member gives no dot, and one without a 2-D
// position is logged and skipped. Self comes last in the list, after the villagers.
TEST_F(InterfaceTest, TheMinimapViewListsNpcsThenSelfAroundTheLocalPlayer) {
    auto* npcs = add(std::make_unique<Node2D>("Npcs"));
    auto* seen = npcs->add_child(std::make_unique<Node2D>("Elder"));
    seen->position = Vector2(6500, 12800);
    auto* hidden = npcs->add_child(std::make_unique<Node2D>("Hidden"));
    hidden->hide();
    auto* flat = npcs->add_child(std::make_unique<Node>("Flat"));
    // The casts give the braced list a single element type; pointers of mixed types could not be
    // deduced.
    for (Node* n : {static_cast<Node*>(seen), static_cast<Node*>(hidden), flat}) n->add_to_group("shop_npc");
    enter_world(Dictionary{{"tile", Dictionary{{"x", 200}, {"y", 400}}}});

    const std::optional<MinimapView> view = client->_minimap_view();
    ASSERT_TRUE(view.has_value());
    // The centre of tile (200, 400) in pixels: 200 * 32 + 16 = 6416 and 400 * 32 + 16 = 12816.
    EXPECT_EQ(view->centre, Vector2(6416, 12816));
    ASSERT_EQ(view->dots.size(), 2u);
    EXPECT_EQ(view->dots[0].kind, "npc");
    EXPECT_EQ(view->dots[0].position, Vector2(6500, 12800));
    EXPECT_EQ(view->dots[1].kind, "self");
    EXPECT_TRUE(logs.count_containing("shop_npc member Flat is not a 2-D node") > 0);

    // The minimap polls it and draws around the player.
    frame(0.2);
    EXPECT_EQ(panels().minimap->get_map()->get_centre(), Vector2(6416, 12816));
}

}  // namespace

// ---- which window is in front ----

TEST_F(InterfaceTest, AWindowShownComesToTheFrontOfTheOthers) {
    enter_world();
    const InterfacePanels& p = panels();
    // Returns whether the window is the last visible control in the layer. Hidden windows keep
    // their places and are passed over, as are children that are not controls.
    const auto in_front = [this](const Node* window) {
        const Node* last = nullptr;
        for (const auto& c : client->get_ui()->get_children())
            if (dynamic_cast<const Control*>(c.get()) &&
                dynamic_cast<const CanvasItem*>(c.get())->is_visible())
                last = c.get();
        return last == window;
    };
    // The tutorial was made before the journal: shown after it, it must not lie under it.
    p.quest_journal->toggle();
    p.will_tutorial->show_tutorial();
    EXPECT_TRUE(in_front(p.will_tutorial.get()));
    EXPECT_GT(p.will_tutorial->get_index(), p.quest_journal->get_index());
    // The echo window shows only its frame; that counts as shown.
    p.echo_panel->toggle();
    EXPECT_TRUE(in_front(p.echo_panel.get()));
    // The feedback form opened from the chat comes over the chat.
    p.chat->toggle_visible();
    // The chat was shown just before, so the form has to pass the newest window, not just the
    // order in which the panels were made.
    p.feedback_panel->open({}, Dictionary{}, "");
    EXPECT_TRUE(in_front(p.feedback_panel.get()));
    // The HUD stays where it is: first, and drawn above the windows as a layer of its own.
    EXPECT_EQ(p.hud->get_index(), 0);
}

// Checks what is actually drawn, by recording the draw commands of one rendered frame; a later
// command covers an earlier one.
TEST_F(InterfaceTest, TheTipCardIsDrawnOverTheXpDrops) {
    enter_world();
    const InterfacePanels& p = panels();
    p.xp_drops->add(35, "mining");
    p.tip_popup->show_tip("run");
    frame();
    Canvas canvas;
    canvas.set_viewport_size({1280, 720});
    std::vector<DrawCommand> commands;
    canvas.set_recording(&commands);
    CanvasRenderer renderer;
    renderer.render(tree.get_root(), canvas);
    int tip = -1, drop = -1;
    for (size_t i = 0; i < commands.size(); ++i) {
        // Takes the first command of the card but the last one of the drop's text, so the
        // comparison holds for all of the text against all of the card.
        if (commands[i].item == p.tip_popup->get_panel() && tip < 0) tip = static_cast<int>(i);
        if (commands[i].kind == DrawCommand::Kind::TEXT && commands[i].text == "+35 Mining")
            drop = static_cast<int>(i);
    }
    // An index of -1 means not drawn. Without these checks a drop that never appeared would pass
    // as lying under the card.
    ASSERT_GE(tip, 0);
    ASSERT_GE(drop, 0);
    EXPECT_LT(drop, tip) << "the drop floats under the card";
}

// The menu refers to a tile and perhaps to a thing on it, so it must not outlive either. The
// player is needed because one of the closing causes is a real walk.
TEST_F(InterfaceTest, TheWorldMenuClosesOnAWalkAWindowOrWhenItsTargetGoes) {
    enter_world_with_player();
    const InterfacePanels& p = panels();
    WorldContextMenu* menu = p.context_menu.get();
    const Vector2i tile(40, 30);
    // The failing assertion leaves only this lambda, not the test. The frame inside shows that a
    // menu is not closed again by the first check of its target.
    const auto open_menu = [&] {
        client->_on_context_menu_requested(tile, tile, {"Walk here", "Examine"});
        frame();
        ASSERT_TRUE(menu->is_open());
    };
    open_menu();
    // A tile with nothing on it has no target that could go away, so further frames must leave the
    // menu open.
    frame();
    EXPECT_TRUE(menu->is_open()) << "nothing on the tile: the menu stays";
    client->request_move(tile + Vector2i(3, 0));
    EXPECT_FALSE(menu->is_open()) << "a walk closes it";

    open_menu();
    // Emits the button's signal directly, so the menu closes because a window opened and not
    // because of a mouse click beside it.
    p.hud->get_button("SkillsButton")->pressed.emit();
    EXPECT_FALSE(menu->is_open()) << "opening a window closes it";
    p.skills->hide();

    // A ground item on the tile: looted by someone, it goes, and so does its menu.
    client->_on_item_drop(
        Dictionary{{"ground_id", 7}, {"item_id", "bread"}, {"tile", Dictionary{{"x", 40}, {"y", 30}}}});
    open_menu();
    client->_on_loot_taken(7);
    // The loss of the target is noticed on a frame, not inside the loot callback.
    frame();
    EXPECT_FALSE(menu->is_open()) << "its target is gone";
}
