// The client program in a real window against the stand-in server's fight: a goblin strikes the
// player, the player's number shows red above it, the client strikes back on its own, and the
// goblin's number shows yellow above the goblin. Needs a display: run under a virtual one;
// skips without it.
#include <gtest/gtest.h>

#include "platform/core/json.h"
#include "platform/core/log.h"
#include "shared/constants.h"
#include "shared/net_msg.h"
#include "support/stub_scenario_fight.h"
#include "window_test_support.h"

using namespace window_test;

using CombatWindow = WindowTest;

TEST_F(CombatWindow, TheGoblinsBlowAndTheAnswerShowAsHitsplats) {
    fs::create_directories(dir / "content");

    Child stub;
    const int port = start_stub_server(stub, stub_bin, dir, {"--scenario", "fight"});
    ASSERT_GT(port, 0) << read_file(dir / "stub.log");

    // At peace first; then the goblin's blow on the player, then the player's on the goblin.
    std::ostringstream script;
    script << play_lines(port) << "wait Minimap 15\nwait Goblin 5\nframes 3\n"
           << "shot " << (dir / "peace.png").string() << "\n"
           << "wait LocalPlayer/HitsplatLabel 15\n"
           << "shot " << (dir / "struck.png").string() << "\n"
           << "wait Goblin/HitsplatLabel 15\n"
           << "shot " << (dir / "answer.png").string() << "\nquit\n";
    Child client;
    ASSERT_TRUE(start_scripted_client(client, client_bin, dir, script.str(), dir / "content"));
    const int rc = client.wait_for_exit(90s);
    const String client_log = read_file(dir / "client.log");
    ASSERT_EQ(rc, 0) << client_log;
    stub.stop();

    // The blow was answered with an attack on the goblin, with no click of the player's.
    const String stub_log = read_file(dir / "stub.log");
    const String attack = str_format(
        "Received %d %s", NetMsg::MSG_ATTACK,
        Json::stringify(
            Variant(Dictionary{{"target_type", "enemy"}, {"target_id", StubFightScenario::ENEMY_ID}}))
            .c_str());
    EXPECT_NE(stub_log.find(attack), String::npos) << stub_log;

    const Image peace = Image::decode(read_file(dir / "peace.png"));
    const Image struck = Image::decode(read_file(dir / "struck.png"));
    const Image answer = Image::decode(read_file(dir / "answer.png"));
    ASSERT_FALSE(peace.is_empty());
    ASSERT_EQ(struck.get_size(), peace.get_size());
    ASSERT_EQ(answer.get_size(), peace.get_size());

    // The camera holds the player in the middle; the goblin stands two tiles east. A number
    // starts 32 px above its view and rises 20 px; the boxes take it all.
    const Vector2 player = Vector2(peace.get_width(), peace.get_height()) / 2.0;
    const Vector2 goblin = player + Vector2(2 * Constants::TILE_SIZE, 0);
    const Rect2 over_player(player + Vector2(-24, -64), Vector2(48, 52));
    const Rect2 over_goblin(goblin + Vector2(-24, -64), Vector2(48, 52));
    const Color red(1.0f, 0.2f, 0.2f);
    const Color yellow(1.0f, 1.0f, 0.0f);

    EXPECT_LE(count_near(peace, over_player, red), 2);
    EXPECT_LE(count_near(peace, over_goblin, yellow), 2);
    EXPECT_GE(count_near(struck, over_player, red), 8) << "a red number over the player";
    EXPECT_GE(count_near(answer, over_goblin, yellow), 8) << "a yellow number over the goblin";
    // Each number over its own view only.
    EXPECT_LE(count_near(struck, over_goblin, red), 2);
    EXPECT_LE(count_near(answer, over_player, yellow), 2);
}
