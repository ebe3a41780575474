// One whole play session of the client program in a real window against the stand-in server's
// session, in the placeholder world: log in, create a character, talk the town crier through his
// dialogue, equip a sword, strike a goblin, open the furnace's crafting window, fell a tree,
// walk across a zone border, chat, send a bug report, change a volume and log out. Each step is
// checked on a screenshot by pixel probes and by what reached the server. Needs a display: run
// under a virtual one; skips without it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/json.h"
#include "platform/core/log.h"
#include "shared/constants.h"
#include "shared/net_msg.h"
#include "shared/world_map.h"
#include "support/stub_scenario.h"
#include "support/stub_scenario_fight.h"
#include "support/stub_scenario_session.h"
#include "window_test_support.h"

using namespace window_test;

namespace {

double area(Rect2 r) {
    return r.size.x * r.size.y;
}

const Color BUTTON(0.20f, 0.18f, 0.22f);
const Color SWORD_ICON(0.95f, 0.10f, 0.85f);

}  // namespace

using SessionWindow = WindowTest;

TEST_F(SessionWindow, OnePlaySessionFromLoginToLogout) {
    const fs::path world = dir / "world";
    ASSERT_TRUE(make_placeholder_world(build, dir, world));
    // The sword's icon in a colour nothing else in the world has.
    fs::create_directories(world / "assets/items");
    ASSERT_TRUE(Image(32, 32, SWORD_ICON).save_png((world / "assets/items/bronze_sword.png").string()));

    // The placeholder world has no villager art, and an NPC is clicked on its picture: the crier
    // gets a plain one.
    fs::create_directories(world / "assets/villagers/male/skin1");
    for (const char* anim : {"idle", "walk", "hurt"})
        ASSERT_TRUE(
            Image(64, 64, Color(0.2f, 0.6f, 0.9f))
                .save_png((world / str_format("assets/villagers/male/skin1/villager-cloth1-%s.png", anim))
                              .string()));

    // Where things stand in the placeholder world: the crier and the furnace by the plaza, the
    // tree nearest to it.
    const Vector2i start = StubScenario::START_TILE;
    const Vector2i crier = town_npc_tile(world, "Crier");
    ASSERT_LE(std::max(std::abs(crier.x - start.x), std::abs(crier.y - start.y)), Constants::NPC_TALK_RANGE);
    Vector2i furnace(-1, -1);
    const Variant stations = read_json(world / "data/stations_town.json");
    for (const Variant& row : stations.as_array())
        if (row.as_dict().get_string("type", "") == "furnace")
            furnace = WorldMap::local_to_world("town", tile_of(row.as_dict()));
    ASSERT_NE(furnace, Vector2i(-1, -1));
    Vector2i trunk(-1, -1);
    const Variant resources = read_json(world / "data/resources_town.json");
    for (const Variant& row : resources.as_array()) {
        if (row.as_dict().get_string("type", "") != "tree") continue;
        const Vector2i t = WorldMap::local_to_world("town", tile_of(row.as_dict()));
        auto far = [&](Vector2i v) { return std::max(std::abs(v.x - start.x), std::abs(v.y - start.y)); };
        if (trunk.x < 0 || far(t) < far(trunk)) trunk = t;
    }
    ASSERT_GE(trunk.x, 0);
    // Beside the tree, where its crown is on the screen: the walk there ends on open ground, by
    // way of a tile north of the plaza, as the tree is too far from the furnace to click.
    const Vector2i by_tree = trunk + Vector2i(3, 3);
    const Vector2i hop = furnace + Vector2i(-6, -6);
    // The camera holds the player in the middle of the window; a tree's crown is drawn above its
    // trunk, over the player's head. The thumps while it is chopped shake the crown's edges, not
    // the trunk under it.
    const Vector2 middle(640, 360);
    const Vector2 trunk_top = middle + Vector2(0, -20);
    const int border_y = WorldMap::ZONE_LAYOUT[0].chunk.y * Constants::ZONE_HEIGHT;  // town's north edge
    const Vector2i across(trunk.x + 1, border_y - 6);
    ASSERT_EQ(WorldMap::world_to_zone_id(across), "northfields");

    Child stub;
    const int port = start_stub_server(stub, stub_bin, dir, {"--scenario", "session"});
    ASSERT_GT(port, 0) << read_file(dir / "stub.log");

    auto shot = [&](const char* name) { return "shot " + (dir / (String(name) + ".png")).string() + "\n"; };
    auto tile = [](const char* op, Vector2i t) { return str_format("%s %d %d\n", op, t.x, t.y); };
    std::ostringstream s;
    // Log in and create a character.
    s << login_lines(port) << "key ENTER\nwait CharacterSelect 15\nframes 5\n"
      << "click CharSlot2/Margin/VBox/EmptyView/CreateButton\nwait CharacterCreate\n"
      << "click NameField\ntype Bramble\nclick ButtonsRow/CreateButton\n"
      << "gone CharacterSelect 15\nwait Minimap 15\nwait Goblin 10\nframes 10\n"
      << "rect Mask\nrect HPBar\n"
      << shot("world");
    // Talk to the crier: two pages, then the talk ends.
    s << "tile " << crier.x << " " << crier.y << "\nwait DialogueBox 10\nframes 5\n"
      << "rect DialogueBox/Panel\n"
      << shot("talk") << "click ContinueButton\nframes 30\n"
      << shot("talk2") << "click ContinueButton\ngone DialogueBox 10\n";
    // Equip the sword from the pack (its first slot by path: the hotbars have a Slot0 too), then
    // look at the gear.
    s << "click InventoryButton\nframes 10\nrect CharacterPanel/Panel\nrect Grid/Slot0\n"
      << shot("pack") << "click Grid/Slot0\nframes 30\n"
      << shot("equipped") << "click EquipmentButton\nframes 10\nrect WeaponSlot\nrect HeadSlot\n"
      << shot("gear") << "click EquipmentButton\nframes 5\n";
    // Strike the goblin.
    s << tile("tile", StubFightScenario::ENEMY_TILE) << "wait Goblin/HitsplatLabel 10\n" << shot("strike");
    // The furnace: walk there and its crafting window opens.
    s << tile("tile", furnace) << "wait SmithingPanel 10\nframes 5\nrect SmithingPanel/Panel\n"
      << shot("furnace") << "click SmithingPanel/Panel/VBox/HeaderRow/CloseButton\ngone SmithingPanel 5\n";
    // Chop the tree: walk beside it, click the trunk, wait for its crown to go as it is felled.
    // A click goes a little after an arrival, not on the very tick that says the player stands
    // (a still tick the server sent before it heard of the walk drops a pending chop).
    s << tile("tile", hop) << tile("at LocalPlayer", hop) << "frames 10\n"
      << tile("tile", by_tree) << tile("at LocalPlayer", by_tree) << "frames 10\n"
      << tile("tile", trunk) << "wait CanopyShake 10\n"
      << tile("at LocalPlayer", trunk) << shot("chopping")
      << str_format("changes %d %d 10\n", static_cast<int>(trunk_top.x), static_cast<int>(trunk_top.y))
      << "frames 20\n"
      << shot("felled");
    // Across the border into the fields north of town, walked by minimap clicks of 18 tiles.
    Vector2i at = trunk;
    while (at != across) {
        const Vector2i next(across.x, std::max(at.y - 18, across.y));
        s << str_format("click Mask %d %d\n", (next.x - at.x) * 4, (next.y - at.y) * 4)
          << tile("at LocalPlayer", next) << "frames 10\n";
        at = next;
    }
    s << "frames 10\n" << shot("across");
    // Chat, then a bug report typed as a command.
    s << "click ChatButton\nwait ChatInput\nframes 5\nrect ChatPanel/Panel/VBox/Tabs\n"
      << shot("chat_open") << "click ChatInput\ntype Hello from the fields\nkey ENTER\nframes 30\n"
      << shot("chat") << "click ChatInput\ntype /bug The furnace smokes too much\nkey ENTER\n"
      << "wait FeedbackPanel 5\nframes 5\nrect FeedbackPanel/Panel\n"
      << shot("report")
      << "click FeedbackPanel/Panel/VBox/Buttons/SendButton\ngone FeedbackPanel 5\nframes 30\n"
      << "click ChatButton\nframes 5\n";
    // Settings: the music halfway down, closed (and saved), then the logout.
    s << "click SettingsButton\nwait SettingsPanel/Panel\nframes 15\nrect MusicSlider\n"
      << shot("settings") << "click MusicSlider -60 0\nframes 5\n"
      << shot("settings_changed") << "click SettingsPanel/Panel/VBox/CloseButton\nframes 15\n"
      << "click SettingsButton\nframes 15\nclick SettingsPanel/Panel/VBox/LogoutButton\n"
      << "wait LoginButton 10\nframes 30\nrect LoginButton\n"
      << shot("logged_out") << "quit\n";

    Child client;
    ASSERT_TRUE(start_scripted_client(client, client_bin, dir, s.str(), world));
    const int rc = client.wait_for_exit(120s);
    const String client_log = read_file(dir / "client.log");
    ASSERT_EQ(rc, 0) << client_log;
    // Everything the client loaded by path was in the placeholder world.
    EXPECT_EQ(missing_content_lines(client_log), std::vector<String>{});
    stub.stop();
    const String stub_log = read_file(dir / "stub.log");
    const auto rects = rects_in(client_log);
    auto image = [&](const char* name) { return Image::decode(read_file(dir / (String(name) + ".png"))); };

    // Logged in as alice and created Bramble; the world shows with its HUD and minimap.
    ASSERT_EQ(received(stub_log, NetMsg::MSG_LOGIN).size(), 1u) << stub_log;
    EXPECT_EQ(received(stub_log, NetMsg::MSG_LOGIN)[0].get_string("username", ""), "alice");
    ASSERT_EQ(received(stub_log, NetMsg::MSG_CREATE_CHARACTER).size(), 1u);
    EXPECT_EQ(received(stub_log, NetMsg::MSG_CREATE_CHARACTER)[0].get_string("name", ""), "Bramble");
    const Image world_shot = image("world");
    ASSERT_FALSE(world_shot.is_empty());
    const Rect2 hp = rects.at("HPBar");
    EXPECT_TRUE(
        near(world_shot, hp.position + Vector2(hp.size.x - 4, hp.size.y / 2), Color(0.8f, 0.12f, 0.12f)));
    EXPECT_TRUE(near(world_shot, rects.at("Mask").get_center(), Color(1, 1, 1)));

    // The crier's talk: asked for by his id, two pages, both advanced; the box shows each page.
    const auto talks = received(stub_log, NetMsg::MSG_TALK_NPC);
    ASSERT_EQ(talks.size(), 1u);
    EXPECT_EQ(talks[0].get_string("npc_id", ""), StubSessionScenario::NPC_ID);
    EXPECT_EQ(received(stub_log, NetMsg::MSG_DIALOGUE_ADVANCE).size(), 2u);
    const Rect2 talk_box = rects.at("DialogueBox/Panel");
    for (const char* name : {"talk", "talk2"})
        EXPECT_GT(changed_pixels(image(name), world_shot, talk_box), area(talk_box) * 0.5) << name;

    // The sword: its icon in the first slot, gone from it once worn, named in the weapon slot.
    const auto uses = received(stub_log, NetMsg::MSG_USE_ITEM);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].get_string("action", ""), "equip");
    EXPECT_EQ(uses[0].get_int("slot", -1), 0);
    const Vector2 slot0 = rects.at("Grid/Slot0").get_center();
    EXPECT_TRUE(near(image("pack"), slot0, SWORD_ICON));
    EXPECT_FALSE(near(image("equipped"), slot0, SWORD_ICON, 0.2f));
    const Image gear = image("gear");
    EXPECT_GT(bright_pixels(gear, rects.at("WeaponSlot")), bright_pixels(gear, rects.at("HeadSlot")) + 20)
        << "the weapon slot names the sword; the head slot says only '--'";

    // The goblin struck: the attack reached the server and a yellow number rose over it.
    const auto attacks = received(stub_log, NetMsg::MSG_ATTACK);
    ASSERT_FALSE(attacks.empty());
    EXPECT_EQ(attacks[0].get_int("target_id", -1), StubFightScenario::ENEMY_ID);
    ASSERT_EQ(world_shot.get_size(), Vector2i(1280, 720));
    const Vector2 goblin = middle + Vector2(StubFightScenario::ENEMY_TILE - start) * Constants::TILE_SIZE;
    EXPECT_GE(count_near(image("strike"), Rect2(goblin + Vector2(-24, -64), Vector2(48, 52)), Color(1, 1, 0)),
              8);

    // The furnace's crafting window, opened on the client alone (nothing asked of the server).
    const Rect2 craft = rects.at("SmithingPanel/Panel");
    EXPECT_GT(changed_pixels(image("furnace"), world_shot, craft), area(craft) * 0.5);
    EXPECT_TRUE(received(stub_log, NetMsg::MSG_STATION_CRAFT).empty());

    // The tree: chopped from its trunk, its crown over the player while it is chopped and gone,
    // on both sides of the player's name, once it is down.
    const auto chops = received(stub_log, NetMsg::MSG_CHOP);
    ASSERT_EQ(chops.size(), 1u);
    EXPECT_EQ(tile_of(Dictionary{{"x", chops[0].get("tile_x")}, {"y", chops[0].get("tile_y")}}), trunk);
    const Image chopping = image("chopping"), felled = image("felled");
    for (const int dx : {-1, 1}) {
        const Rect2 side(middle + Vector2(dx * 30 - 8, -58), Vector2(16, 16));
        EXPECT_GT(changed_pixels(chopping, felled, side), 16 * 16 / 2) << "crown side " << dx;
    }

    // Across the border: the walk ended in the fields and both zones are drawn round the player.
    const auto moves = received(stub_log, NetMsg::MSG_MOVE);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(tile_of(Dictionary{{"x", moves.back().get("tile_x")}, {"y", moves.back().get("tile_y")}}),
              across);
    const Image across_shot = image("across");
    int black = 0;
    for (int y = 200; y <= 560; y += 40)
        for (int x = 80; x <= 1000; x += 40)
            if (near(across_shot, Vector2(x, y), Color(0, 0, 0), 0.02f)) ++black;
    EXPECT_EQ(black, 0) << "a zone left undrawn shows the window's black";
    EXPECT_FALSE(near(across_shot, rects.at("Mask").get_center() + Vector2(0, -40), Color(0, 0, 0)))
        << "the minimap knows the fields";

    // Chat said and said back: the line shows in the chat log.
    const auto chats = received(stub_log, NetMsg::MSG_CHAT);
    ASSERT_EQ(chats.size(), 1u) << "the /bug line is a command, not chat";
    EXPECT_EQ(chats[0].get_string("message", ""), "Hello from the fields");
    EXPECT_GT(bright_pixels(image("chat"), rects.at("ChatPanel/Panel/VBox/Tabs")),
              bright_pixels(image("chat_open"), rects.at("ChatPanel/Panel/VBox/Tabs")) + 40);

    // The report: the form opened with the typed text and was sent as a bug.
    // (The screenshot it carries makes the line too long to read back whole.)
    const String report_line = str_format("Received %d ", NetMsg::MSG_FEEDBACK) +
                               R"({"kind":"bug","text":"The furnace smokes too much","context":{"version":)";
    EXPECT_NE(stub_log.find(report_line), String::npos) << stub_log.substr(0, 4000);
    const Rect2 form = rects.at("FeedbackPanel/Panel");
    EXPECT_GT(changed_pixels(image("report"), image("chat"), form), area(form) * 0.3);

    // Settings: the music slider's grabber moved left, and the closed panel saved the volume.
    const Rect2 slider = rects.at("MusicSlider");
    EXPECT_GT(changed_pixels(image("settings"), image("settings_changed"), slider), 20);
    double music = -1.0;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "data")) {
        std::istringstream lines(read_file(entry.path()));
        for (String line; std::getline(lines, line);)
            if (line.rfind("music_volume", 0) == 0) {
                const String value = line.substr(line.find('=') + 1);
                const size_t begin = value.find_first_not_of(' ');
                std::from_chars(value.data() + begin, value.data() + value.size(), music);
            }
    }
    EXPECT_GT(music, 0.0);
    EXPECT_LT(music, 0.5) << "the click left of the slider's middle";

    // Logged out and back on the login screen.
    EXPECT_EQ(received(stub_log, NetMsg::MSG_LOGOUT).size(), 1u);
    const Image out = image("logged_out");
    EXPECT_TRUE(near(out, rects.at("LoginButton").position + Vector2(4, 4), BUTTON));
    EXPECT_EQ(stub_log.find("hunter2"), String::npos);
}
