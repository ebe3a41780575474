// The stand-in server's default scenario: a small server in the town. A character starts with a
// pack and gear; the Banker keeps a bank and Tobin the general store; Rowan, a second player,
// waits in the ring east of the plaza, where players may fight: he offers a trade to a player
// beside it and takes on one who stops in it; a goblin by the plaza and the Watcher down the south
// road fight back, miss, die, drop loot and energy orbs and come back; trees, rocks and the
// furnace give items and XP with level-ups; the Elder starts the first quest; the dials and the
// farm patch answer; the shallows by the pool south-west of the plaza give shrimp to a net, and
// the campfire beside it cooks them. Every answer comes from the shared rules and content tables, with the
// reach checks a server makes.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/rect2.h"
#include "platform/core/rng.h"
#include "platform/core/variant.h"
#include "platform/core/vector2i.h"
#include "shared/classes/player_data.h"
#include "shared/dialogue/dialogue_line.h"
#include "support/stub_scenario.h"
#include "support/stub_scenario_npcs.h"
#include "support/stub_scenario_puzzles.h"
#include "support/stub_server.h"

class StubWorldScenario {
public:
    static constexpr Vector2i START = StubScenario::START_TILE;
    static constexpr int GOBLIN_ID = 101;
    static constexpr Vector2i GOBLIN_TILE = START + Vector2i(-4, 3);
    static constexpr int BOSS_ID = 301;
    static constexpr Vector2i BOSS_TILE = START + Vector2i(1, 14);
    static constexpr int OTHER_PEER_ID = StubScenario::OTHER_PEER_ID;
    static constexpr const char* OTHER_NAME = "Rowan";
    static constexpr int OTHER_HP = 12;
    static constexpr const char* OTHER_LOOK = "female/skin2/cloth2";
    // Rowan waits in the ring.
    static constexpr Vector2i OTHER_HOME = START + Vector2i(5, 1);
    // Where players may fight: the placeholder world marks these tiles of the town so.
    static constexpr Rect2i PVP_AREA = Rect2i(START + Vector2i(4, -1), Vector2i(4, 3));
    static constexpr const char* SHOP_ID = "general_store";
    static constexpr const char* BANKER = "banker";
    static constexpr const char* SHOPKEEPER = "tobin";
    // The game line for a request made of an NPC out of reach.
    static constexpr const char* OUT_OF_REACH = "You can't reach them from there.";
    // What Rowan puts up when a trade opens.
    static constexpr const char* TRADE_ITEM = "raw_shrimp";
    static constexpr int TRADE_QUANTITY = 3;
    static constexpr int TRADE_OFFER_RANGE = 2;
    static constexpr int TRADE_REST_TICKS = 30;
    // Enemies and the other player come back this many ticks after a death at the latest, so a
    // trial does not wait as long as a live server's tables would.
    static constexpr int RESPAWN_TICKS_MAX = 8;
    static constexpr int PLAYER_RESPAWN_TICKS = 3;
    static constexpr int SKULL_TICKS = 50;
    static constexpr int ORB_LIE_TICKS = 2;
    // Ticks between the player's swings and between two gathering yields.
    static constexpr int SWING_TICKS = 2;
    static constexpr int GATHER_TICKS = 3;
    static constexpr int GROW_TICKS = 3;
    // The boss's specials, in the order it uses them, and its rest between two of them.
    static constexpr std::array<const char*, 4> SPECIALS = {"beam", "sweep", "spin", "burst"};
    static constexpr int SPECIAL_REST_TICKS = 2;
    static constexpr int SPECIAL_DAMAGE = 3;
    static constexpr int BOSS_SIGHT = 6;
    // Food burns this often when cooked at the level it needs, less for each level above it.
    static constexpr double BURN_CHANCE = 0.3;
    static constexpr double BURN_FALL_PER_LEVEL = 0.03;

    // Scripts `server`'s answers; the server must outlive the scenario. `seed` drives every
    // roll (hits, drops, yields), so a test can count on a run. `world_time` (Unix seconds), when
    // given, is the day clock world entry sends, so a run's light does not hang on the hour.
    explicit StubWorldScenario(StubServer& server, uint64_t seed = 41,
                               std::optional<double> world_time = std::nullopt);

    // Takes in new calls, answers them and plays a tick when one is due; call it often.
    void poll();

    // The character as the server keeps it, and the tile it stands on or walks through.
    const PlayerData& player() const { return _player; }
    Vector2i tile() const { return _walk.tile(); }
    static PlayerData starting_character();
    static bool in_pvp_area(Vector2i tile) { return PVP_AREA.has_point(tile); }
    // The town's three puzzle dials, for a StubPuzzleScenario beside this one.
    static std::vector<StubPuzzleScenario::Dial> dials();

private:
    struct Enemy {
        int id = 0;
        String type;
        Vector2i tile;
        int hp = 0;
        int max_hp = 0;
        bool engaged = false;  // fights back
        int cooldown = 0;
        int respawn_in = 0;  // ticks while dead
        size_t special = 0;  // the boss's next special
        int strike_in = -1;  // ticks to the charged special's strike
        Vector2i aim;        // the tile the charged special was aimed at
    };
    struct Node {
        String node_id;
        String kind;
        Vector2i tile;
        int respawn_in = 0;  // ticks while depleted
    };
    struct GroundItem {
        int ground_id = 0;
        String item_id;
        int quantity = 1;
        Vector2i tile;
    };
    struct Orb {
        int orb_id = 0;
        Vector2i tile;
        int tier = 1;
        int age = 0;  // ticks since it fell
    };
    struct Patch {
        String id;
        String state = "untilled";
        String seed;
        int stage = 0;
        int grow_in = 0;
    };

    void take(const StubCall& call);
    void enter_world();
    void tick();
    bool blocked(Vector2i tile) const;
    bool near_station(std::string_view type, int range) const;
    void load_resources();
    const Node* resource_at(Vector2i tile) const;
    bool standing() const { return _walk.tile() == _walk.target(); }
    void push_local();

    // Items: the pack, the bank, the shop, loot and trade.
    void send_inventory();
    void send_bank();
    void send_shop();
    int& sold_of(size_t row);
    void on_buy(const Dictionary& p);
    void on_sell(const Dictionary& p);
    void on_deposit(const Dictionary& p);
    void on_withdraw(const Dictionary& p);
    void on_loot(const Dictionary& p);
    void take_loot();
    void trade_tick();
    void open_trade();
    void end_trade();
    void on_open_trade(const Dictionary& p);
    void on_trade_offer(const Dictionary& p);
    void on_trade_confirm();
    void send_trade(bool cancelled = false);
    void finish_trade();
    bool gain(const String& item_id, int quantity);

    // Fighting: the player's swings, the enemies' answers, deaths, drops, orbs and respawns.
    void on_attack(const Dictionary& p);
    void fight_tick();
    void swing_at_enemy(Enemy& enemy);
    void swing_at_other();
    void enemy_turn(Enemy& enemy);
    void boss_turn(Enemy& enemy);
    void hurt_player(const char* attacker_type, int attacker_id, int damage, std::string_view style);
    void wound(int damage);
    void kill_enemy(Enemy& enemy);
    void die();
    void absorb_orbs();
    Enemy* enemy(int id);
    Vector2i other_tile() const;
    void other_turn();
    bool other_shown() const { return _other_respawn_in == 0; }

    // XP and quests.
    void add_xp(const String& skill, int amount, bool mastery = false);
    void quest_event(const String& event, const String& target, int count = 1);
    void send_quest(const String& quest_id);
    String quest_state(const String& quest_id) const;

    // Talk, gathering, crafting, farming and pickpockets.
    void say(const String& text);
    // The item's name after "a" or "an", as a game line names a tool the player lacks.
    static String a_item(std::string_view item_id);
    bool holds(std::string_view item_id) const;
    const StubScenarioNpcs::Npc* npc_in_reach(std::string_view npc_id, int range) const;
    void on_talk(const Dictionary& p);
    void on_open_shop(const Dictionary& p);
    void on_dialogue_advance();
    void send_page();
    void on_gather(int type, const Dictionary& p);
    void gather_tick();
    void deplete(const Node& node);
    void on_craft(const Dictionary& p);
    void on_farm(const Dictionary& p);
    void farm_tick();
    void send_farm();
    void on_pickpocket(const Dictionary& p);

    // Will: buffs, echoes and the energy axe.
    void send_will();
    void on_toggle_buff(const Dictionary& p);
    void buff_off(const String& buff_id);
    void clear_buffs();
    void will_tick();
    void refresh_echo_slots();
    void send_echo_state();
    void unlock_echoes(const String& mastery, int from, int to);
    void on_echo_equip(const Dictionary& p);
    void on_echo_activate(const Dictionary& p);
    bool sweep_trees(bool dry_run);

    // Fishing and cooking.
    void on_fish(const Dictionary& p);
    void fish_tick();
    void on_cook();
    void cook_tick();
    void stop_fishing_and_cooking();
    bool busy_elsewhere() const;
    int food_activity() const;
    bool near_cooking_station() const;
    int next_to_cook(int* level_short = nullptr) const;
    bool is_water(Vector2i t) const;

    StubServer& _server;
    StubScenario _walk;
    StubScenarioNpcs _folk;  // where every talking NPC stands
    DefaultRng _rng;
    PlayerData _player;
    bool _in_world = false;
    int _tick = 0;
    size_t _seen = 0;

    std::vector<Enemy> _enemies;
    std::vector<Node> _resources;  // every gathering node of the world
    std::vector<Node> _nodes;      // the depleted ones, until they come back
    std::vector<GroundItem> _ground;
    std::vector<Orb> _orbs;
    int _next_ground_id = 1;
    int _next_orb_id = 1;
    int _swing_cd = 0;
    // What the player is about to do once it stands in reach.
    int _attack_enemy = -1;
    int _attack_peer = 0;
    int _pending_loot = 0;
    int _dead_for = 0;  // ticks since a death; 0 while alive
    int _skull_left = 0;
    bool _pvp_kill = false;

    int _other_hp = OTHER_HP;
    Vector2i _other_at = OTHER_HOME;
    Vector2i _other_last = OTHER_HOME;  // where the last tick showed him
    int _other_skull_left = 0;
    int _ring_ticks = 0;  // ticks the player has stood in the ring
    int _other_respawn_in = 0;
    int _other_cd = 0;
    bool _other_engaged = false;

    // Gathering under way: the message type (chop, mine) and the node tile.
    int _gather_type = 0;
    Vector2i _gather_tile;
    int _gather_cd = 0;

    // Talk under way.
    String _talking;
    DialogueLines _pages;
    int _page = -1;

    // Trade under way with Rowan.
    bool _trading = false;
    Array _your_offer;
    bool _you_confirmed = false;
    int _near_other = 0;  // ticks the player has stood by Rowan
    int _trade_rest = 0;

    // Fishing under way: the spot's tile and the method's verb; cooking under way.
    std::optional<Vector2i> _fishing;
    String _fish_verb;
    int _fish_cd = 0;
    bool _cooking = false;
    int _cook_cd = 0;
    int _cooked = 0;
    // Burns draw from their own stream, so a run's cooking does not hang on how a fight went.
    DefaultRng _cook_rng;
    std::vector<Vector2i> _water;  // fishing spots' water, where nobody stands

    std::vector<Patch> _patches;
    std::vector<int> _sold;  // bought out of each shop row (less what was sold to it)
};
