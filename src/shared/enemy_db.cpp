// The enemy table and its drop roll. Drop lists sit beside the rows that use them.
#include "shared/enemy_db.h"

#include <algorithm>
#include <charconv>

#include "platform/core/log.h"

namespace {

using D = EnemyDropEntry;

// Entries of an always list carry no rate, since roll_drops hands out each of them without reading
// one. Equal bounds of 1 and 1 give exactly one item.
constexpr D CHICKEN_ALWAYS[] = {{"raw_chicken", 1, 1}};
// Rates in a table are shares of one single roll. With 3/5 as the only entry, feathers drop on 60%
// of kills and the table gives nothing on the other 40%.
constexpr D CHICKEN_TABLE[] = {{"feathers", 5, 15, "3/5"}};
// Shared by the rat, the tunnel rat and the bloated rat, so a change here reaches all three.
constexpr D RAT_ALWAYS[] = {{"raw_rat_meat", 1, 1}};
constexpr D RAT_TABLE[] = {{"coins", 1, 3, "1/4"}};
// The shares add up to about 0.41 (0.286 + 0.0625 + 0.0625), so the table gives nothing on roughly
// 59% of kills. Keep each table's total at 1 or below, or its last entries lose part of their
// chance.
constexpr D MINE_RAT_TABLE[] = {
    {"coins", 2, 6, "2/7"}, {"copper_ore", 1, 1, "1/16"}, {"tin_ore", 1, 1, "1/16"}};
constexpr D CAVE_SPIDER_TABLE[] = {{"coins", 4, 12, "3/10"}, {"iron_ore", 1, 1, "1/16"}};
constexpr D CITY_GUARD_TABLE[] = {{"coins", 5, 15, "1/3"},
                                  {"bread", 1, 1, "1/32"},
                                  {"bronze_helm", 1, 1, "1/64"},
                                  {"iron_sword", 1, 1, "1/128"}};
// The fullest table here, at 0.75 + 0.015625, or about 0.77.
constexpr D GOBLIN_TABLE[] = {{"coins", 1, 5, "3/4"}, {"bronze_sword", 1, 1, "1/64"}};
constexpr D ADDER_TABLE[] = {{"coins", 2, 6, "1/4"}, {"bait", 3, 8, "1/12"}, {"snakeskin", 1, 1, "1/10"}};
constexpr D GOBLIN_SCOUT_TABLE[] = {{"coins", 3, 10, "1/3"},
                                    {"bronze_arrow", 4, 8, "1/32"},
                                    {"bronze_sword", 1, 1, "1/64"},
                                    {"bronze_helm", 1, 1, "1/128"}};
constexpr D GOBLIN_RAIDER_TABLE[] = {{"coins", 8, 20, "2/5"},
                                     {"bronze_arrow", 5, 10, "1/32"},
                                     {"bread", 1, 1, "1/32"},
                                     {"bronze_helm", 1, 1, "1/64"},
                                     {"iron_sword", 1, 1, "1/128"}};
constexpr D CAVE_BAT_TABLE[] = {
    {"coins", 2, 8, "1/3"}, {"copper_ore", 1, 1, "1/20"}, {"tin_ore", 1, 1, "1/20"}};
constexpr D DEEP_SPIDER_TABLE[] = {{"coins", 8, 20, "3/10"},
                                   {"spider_silk", 1, 1, "1/8"},
                                   {"iron_ore", 1, 1, "1/14"},
                                   {"iron_helm", 1, 1, "1/128"}};
constexpr D FOOTPAD_TABLE[] = {{"coins", 15, 40, "2/5"},
                               {"knife", 1, 1, "1/64"},
                               {"leather_body", 1, 1, "1/100"},
                               {"iron_sword", 1, 1, "1/100"}};
constexpr D ACOLYTE_TABLE[] = {{"coins", 10, 30, "2/5"}, {"bread", 1, 1, "1/32"}};
constexpr D SMUGGLER_TABLE[] = {{"coins", 10, 30, "2/5"},
                                {"smuggled_rum", 1, 1, "1/8"},
                                {"wooden_arrow", 5, 10, "1/32"},
                                {"cooked_shrimp", 1, 1, "1/32"}};
constexpr D BLOATED_RAT_TABLE[] = {{"coins", 5, 15, "3/10"}, {"iron_ore", 1, 1, "1/16"}};
constexpr D BURROW_WORM_TABLE[] = {{"coins", 5, 20, "1/3"}};
// Coins sit in the always list, so they come with every kill and can fall together with the eye.
// Two entries of one table never drop together.
constexpr D WATCHER_ALWAYS[] = {{"coins", 60, 180}};
constexpr D WATCHER_TABLE[] = {{"watchers_eye", 1, 1, "1/10"}};

constexpr std::string_view SEALED_WORKINGS_STATES[] = {"THE_SEAL", "THE_FORK", "THE_DESERTER", "WARD_SONG",
                                                       "WORKINGS"};
constexpr EnemyQuestItem SEALED_WORKINGS_ITEMS[] = {{"stilling_fork", 1}, {"vorlune_parchment", 1}};
// Used by the "vorlune_acolyte" row alone. roll_drops does not read quest drops, so these items
// never appear in its result.
constexpr EnemyQuestDrop ACOLYTE_QUEST_DROPS[] = {
    {"sealed_workings", SEALED_WORKINGS_STATES, SEALED_WORKINGS_ITEMS, "stilling_fork"}};

// Lives as long as the program, so get_enemy_def can return a reference to it for an unknown type.
const EnemyDefinition EMPTY_ENEMY{};

}  // namespace

// clang-format off
constinit const std::array<EnemyDefinition, 19> EnemyDB::ENEMIES = {{
    {.id = "chicken", .name = "Chicken", .level = 1, .hp = 3,
     .attack_bonus = 0, .strength_bonus = 0, .defence_level = 1, .defence_bonus = 0,
     .attack_speed = 4, .respawn_ticks = 20, .drops = EnemyDrops{CHICKEN_ALWAYS, CHICKEN_TABLE}},
    {.id = "rat", .name = "Rat", .level = 1, .hp = 3,
     .attack_bonus = 0, .strength_bonus = 0, .defence_level = 1, .defence_bonus = 0,
     .attack_speed = 4, .respawn_ticks = 20, .drops = EnemyDrops{RAT_ALWAYS, RAT_TABLE}},
    {.id = "mine_rat", .name = "Tunnel rat", .level = 3, .hp = 6,
     .attack_bonus = 2, .strength_bonus = 1, .defence_level = 2, .defence_bonus = 0,
     .attack_speed = 4, .respawn_ticks = 25, .drops = EnemyDrops{RAT_ALWAYS, MINE_RAT_TABLE}},
    {.id = "cave_spider", .name = "Cave spider", .level = 8, .hp = 12,
     .attack_bonus = 8, .strength_bonus = 6, .defence_level = 6, .defence_bonus = 4,
     .attack_speed = 4, .respawn_ticks = 40, .drops = EnemyDrops{{}, CAVE_SPIDER_TABLE}},
    {.id = "city_guard", .name = "Guard", .level = 20, .hp = 22,
     .attack_bonus = 12, .strength_bonus = 10, .defence_level = 18, .defence_bonus = 16,
     .attack_speed = 4, .respawn_ticks = 50, .drops = EnemyDrops{{}, CITY_GUARD_TABLE},
     .aggressive = false},
    {.id = "goblin", .name = "Goblin", .level = 2, .hp = 5,
     .attack_bonus = 0, .strength_bonus = 0, .defence_level = 1, .defence_bonus = 0,
     .attack_speed = 4, .respawn_ticks = 25, .drops = EnemyDrops{{}, GOBLIN_TABLE}},
    {.id = "adder", .name = "Adder", .level = 4, .hp = 7,
     .attack_bonus = 6, .strength_bonus = 4, .defence_level = 3, .defence_bonus = 2,
     .attack_speed = 3, .respawn_ticks = 30, .drops = EnemyDrops{{}, ADDER_TABLE}},
    {.id = "goblin_scout", .name = "Goblin scout", .level = 5, .hp = 8,
     .attack_bonus = 4, .strength_bonus = 4, .defence_level = 4, .defence_bonus = 4,
     .attack_speed = 4, .respawn_ticks = 30, .drops = EnemyDrops{{}, GOBLIN_SCOUT_TABLE}},
    {.id = "goblin_raider", .name = "Goblin raider", .level = 10, .hp = 14,
     .attack_bonus = 10, .strength_bonus = 8, .defence_level = 8, .defence_bonus = 8,
     .attack_speed = 4, .respawn_ticks = 35, .drops = EnemyDrops{{}, GOBLIN_RAIDER_TABLE}},
    {.id = "cave_bat", .name = "Cave bat", .level = 6, .hp = 8,
     .attack_bonus = 8, .strength_bonus = 2, .defence_level = 3, .defence_bonus = 0,
     .attack_speed = 3, .respawn_ticks = 30, .drops = EnemyDrops{{}, CAVE_BAT_TABLE}},
    {.id = "deep_spider", .name = "Deep spider", .level = 14, .hp = 18,
     .attack_bonus = 14, .strength_bonus = 12, .defence_level = 10, .defence_bonus = 8,
     .attack_speed = 4, .respawn_ticks = 40, .drops = EnemyDrops{{}, DEEP_SPIDER_TABLE}},
    {.id = "footpad", .name = "Footpad", .level = 20, .hp = 22,
     .attack_bonus = 20, .strength_bonus = 20, .defence_level = 16, .defence_bonus = 14,
     .attack_speed = 4, .respawn_ticks = 50, .drops = EnemyDrops{{}, FOOTPAD_TABLE}},
    {.id = "vorlune_acolyte", .name = "Vorlune acolyte", .level = 20, .hp = 24,
     .attack_bonus = 18, .strength_bonus = 18, .defence_level = 16, .defence_bonus = 16,
     .attack_speed = 4, .respawn_ticks = 60, .drops = EnemyDrops{{}, ACOLYTE_TABLE},
     .quest_drops = ACOLYTE_QUEST_DROPS},
    {.id = "smuggler", .name = "Smuggler", .level = 16, .hp = 18,
     .attack_bonus = 16, .strength_bonus = 14, .defence_level = 12, .defence_bonus = 10,
     .attack_speed = 5, .respawn_ticks = 45, .drops = EnemyDrops{{}, SMUGGLER_TABLE},
     .attack_style = "ranged", .attack_range = 5, .projectile = "shot"},
    {.id = "bloated_rat", .name = "Bloated rat", .level = 12, .hp = 16,
     .attack_bonus = 10, .strength_bonus = 10, .defence_level = 8, .defence_bonus = 6,
     .attack_speed = 5, .respawn_ticks = 40, .drops = EnemyDrops{RAT_ALWAYS, BLOATED_RAT_TABLE},
     .attack_style = "ranged", .attack_range = 4, .projectile = "bubble"},
    {.id = "burrow_worm", .name = "Burrow worm", .level = 16, .hp = 22,
     .attack_bonus = 14, .strength_bonus = 16, .defence_level = 12, .defence_bonus = 10,
     .attack_speed = 5, .respawn_ticks = 40, .drops = EnemyDrops{{}, BURROW_WORM_TABLE}},
    {.id = "watcher", .name = "The Watcher", .level = 40, .hp = 150,
     .attack_bonus = 40, .strength_bonus = 30, .defence_level = 35, .defence_bonus = 40,
     .attack_speed = 5, .respawn_ticks = 500, .drops = EnemyDrops{WATCHER_ALWAYS, WATCHER_TABLE},
     .attack_style = "magic", .attack_range = 7, .projectile = "eye",
     .beam = EnemySpecialAttack{.every = 9, .charge_ticks = 3, .max_hit = 20, .range = 10},
     .sweep = EnemySpecialAttack{.every = 20, .charge_ticks = 3, .max_hit = 20, .range = 10, .ticks = 8},
     .spin = EnemySpecialAttack{.every = 8, .charge_ticks = 2, .max_hit = 16, .radius = 1},
     .burst = EnemySpecialAttack{.every = 15, .charge_ticks = 2, .max_hit = 12, .range = 9}},
    {.id = "training_dummy", .name = "Training dummy", .level = 1, .hp = 50,
     .attack_bonus = 0, .strength_bonus = 0, .defence_level = 1, .defence_bonus = 0,
     .attack_speed = 4, .respawn_ticks = 1, .training = true},
    {.id = "archery_target", .name = "Archery target", .level = 1, .hp = 50,
     .attack_bonus = 0, .strength_bonus = 0, .defence_level = 1, .defence_bonus = 0,
     .attack_speed = 4, .respawn_ticks = 1, .training = true},
}};
// clang-format on

const EnemyDefinition* EnemyDB::find(std::string_view enemy_type) {
    // Iterating by reference makes the returned pointer point into ENEMIES itself and not at a
    // temporary copy.
    for (const EnemyDefinition& row : ENEMIES) {
        if (row.id == enemy_type) return &row;
    }
    // Null stays inside the class: each caller turns it into a default, a false or a logged empty
    // row.
    return nullptr;
}

// The lookup that reports an unknown type. The result is always a usable reference, so a caller
// that must tell a miss apart should ask has_enemy first.
const EnemyDefinition& EnemyDB::get_enemy_def(std::string_view enemy_type) {
    if (const EnemyDefinition* row = find(enemy_type)) return *row;
    log_error("EnemyDB",
              str_format("Unknown enemy type: %.*s", static_cast<int>(enemy_type.size()), enemy_type.data()));
    return EMPTY_ENEMY;
}

// Checks without logging, which suits ids that may legitimately be unknown.
bool EnemyDB::has_enemy(std::string_view enemy_type) {
    return find(enemy_type) != nullptr;
}

// An unknown type and a row that sets no style get the same answer. "smuggler" gives "ranged",
// while "goblin" sets none and gives "melee".
std::string_view EnemyDB::attack_style(std::string_view enemy_type) {
    const EnemyDefinition* row = find(enemy_type);
    // The row is tested before its field is read, because find may have returned null.
    return row && row->attack_style ? *row->attack_style : "melee";
}

// Rows that attack from a distance set this themselves: 7 for the watcher, 5 for the smuggler, 4
// for the bloated rat. The rest fall back to 1.
int EnemyDB::attack_range(std::string_view enemy_type) {
    const EnemyDefinition* row = find(enemy_type);
    return row && row->attack_range ? *row->attack_range : 1;
}

// Set on the same three rows that set a range; otherwise the result is empty text.
std::string_view EnemyDB::projectile(std::string_view enemy_type) {
    const EnemyDefinition* row = find(enemy_type);
    return row && row->projectile ? *row->projectile : "";
}

bool EnemyDB::is_aggressive(std::string_view enemy_type) {
    const EnemyDefinition* row = find(enemy_type);
    // The middle test asks whether the row holds a value, not whether that value is true.
    // "city_guard" holds false, so it passes the test and returns false; rows that leave the field
    // out count as aggressive.
    return row && row->aggressive ? *row->aggressive : true;
}

// The default is the opposite of is_aggressive: only rows that say so, the dummy and the archery
// target, count as training.
bool EnemyDB::is_training(std::string_view enemy_type) {
    const EnemyDefinition* row = find(enemy_type);
    return row && row->training ? *row->training : false;
}

namespace {

// Builds one result map for both always and table drops. The rate plays no part here; roll_drops
// has already decided that the entry drops.
Dictionary drop_stack(const EnemyDropEntry& entry, Rng& rng) {
    // A range written the wrong way round still draws inside its two bounds.
    const int lo = std::min(entry.min, entry.max);
    // Bounds of 15 and 5 become lo 5 and hi 15.
    const int hi = std::max(entry.min, entry.max);
    return Dictionary{{"item_id", entry.item_id}, {"quantity", rng.randi_range(lo, hi)}};
}

}  // namespace

// Always-drops come first, then one random number picks at most one table entry. The order of
// draws from rng is part of the behaviour: with a seeded generator, reordering the steps or the
// entries changes the results.
Array EnemyDB::roll_drops(std::string_view enemy_type, Rng& rng) {
    Array out;
    // Goes through get_enemy_def and not find, so a kill of an unknown type leaves a log line.
    const EnemyDefinition& row = get_enemy_def(enemy_type);
    // Training targets set no drops and leave here before rng is touched.
    if (!row.drops) return out;
    for (const EnemyDropEntry& entry : row.drops->always) out.push_back(drop_stack(entry, rng));
    // Drawn once for the whole table. A fresh draw per entry would make each later chance depend
    // on the earlier ones failing, and the written rates would no longer hold.
    double remainder = rng.randf();
    for (const EnemyDropEntry& entry : row.drops->table) {
        // Each entry takes a slice of the roll as wide as its rate. For the goblin, a roll of 0.5
        // falls below zero at coins (0.5 - 0.75). A roll of 0.76 leaves 0.01 after coins and goes
        // negative at the sword's 0.015625. A roll of 0.9 stays positive to the end and drops
        // nothing.
        remainder -= parse_rate(entry.rate);
        // The comparison is strict so that an entry with rate 0 cannot win, even when the roll is
        // exactly 0.
        if (remainder < 0.0) {
            out.push_back(drop_stack(entry, rng));
            // Needed for the limit of one drop: once the remainder is negative, the entries that
            // follow would pass the test too.
            break;
        }
    }
    return out;
}

namespace {

// Succeeds only if the entire text is one whole number that fits. Use out only after a true
// result, since "12x" stores 12 and still returns false.
bool parse_whole(std::string_view text, int64_t& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The error code catches text without digits and numbers too large for 64 bits; the pointer
    // check catches leftovers such as a trailing space.
    return ec == std::errc() && ptr == end;
}

}  // namespace

// Runs while drops are rolled, once for each entry visited, so a malformed rate logs again on
// every roll that reaches it.
double EnemyDB::parse_rate(std::string_view rate) {
    const size_t slash = rate.find('/');
    int64_t num = 0;
    int64_t den = 0;
    // The checks run left to right and rely on it: the slash must exist before the text is cut
    // around it, and den is filled before it is compared. A second slash, as in "1/2/3", is
    // refused, and den > 0 rules out dividing by zero.
    if (slash != std::string_view::npos && rate.find('/', slash + 1) == std::string_view::npos &&
        parse_whole(rate.substr(0, slash), num) && parse_whole(rate.substr(slash + 1), den) && den > 0) {
        // Both sides become doubles before the division; whole-number division would turn "1/4"
        // into 0.
        return static_cast<double>(num) / static_cast<double>(den);
    }
    log_error("EnemyDB", str_format("Bad drop rate '%.*s' — write it as 1/x or a/b",
                                    static_cast<int>(rate.size()), rate.data()));
    // A rate of 0 leaves the remainder in roll_drops unchanged, so the bad entry never drops and
    // the others keep their chances.
    return 0.0;
}
