// The echo tables and their lookups.
#include "shared/echo_db.h"

#include "platform/core/log.h"

namespace {

// Declaration order is the table order, which the echo panel lists.
// clang-format off
constexpr EchoDefinition ECHO_ROWS[] = {
    {"ironclad", "Ironclad", "When a hit would drop you below 25% of your hit points, half of that hit is turned aside. Activate it by hand once it is ready.", "melee", 12, 150, 0, false, false, true},
    {"relentless", "Relentless", "Land three hits in a row on the same target to charge it. Activated, your next hit deals double damage.", "melee", 14, 20, 3, true, false, true},
    {"parting_blow", "Parting Blow", "A kill charges it. Activate it within 5 ticks of the kill and your next attack has a 25% higher maximum hit; after that the chance is gone.", "melee", 10, 10, 1, true, false, true},
    {"grit", "Grit", "Usable below 40% of your hit points. Your melee accuracy rises by 20% for 10 ticks.", "melee", 12, 50, 0, false, false, true},
    {"executioner", "Executioner", "Usable while your target is below 25% of its hit points. Your next attack ignores 30% of its defence roll.", "melee", 20, 25, 0, false, false, true},
    {"war_rhythm", "War Rhythm", "Five melee attacks in a row on the same target charge it. Activated, your attack speed rises by 10% for 10 ticks.", "melee", 22, 30, 5, true, false, true},
    {"bloodbound", "Bloodbound", "Each kill adds a charge worth 1% damage, up to 10. Activate it at 10 charges to empower your next attack; the charges are then spent.", "melee", 28, 100, 10, true, false, true},
    {"immovable", "Immovable", "Usable after standing still for at least 2 ticks. Your defence roll rises by 25% for 8 ticks.", "melee", 25, 60, 0, false, false, true},
    {"residual_spark", "Residual Spark", "Casting a spell charges it. Activate it within 3 ticks and your next melee or ranged attack deals 15% more damage.", "will", 10, 10, 1, true, false, true},
    {"wellspring", "Wellspring", "Your next gain of WP from a wisp or an altar is 30% larger.", "will", 8, 100, 0, false, false, true},
    {"overcharge", "Overcharge", "Your next spell's direct hit deals double damage, but the spell costs three times its WP.", "will", 25, 100, 0, false, false, true},
    {"flickerfield", "Flickerfield", "Casting a spell charges it. Activated, toggling a Guardian buff costs 20% less WP for 10 ticks.", "will", 10, 20, 1, true, false, true},
    {"resonance", "Resonance", "Channel the same energy technique twice in a row to charge it. Activated, your next cast has a 20% higher maximum hit.", "will", 18, 15, 1, true, false, true},
    {"wisp_bond", "Wisp Bond", "The Guardian's next three reactions, a pulse, a glow or a shudder, each restore 2 WP.", "will", 12, 40, 0, false, false, true},
    {"spellsurge", "Spellsurge", "Every tenth spell you cast in one session charges it. Activated, your next spell costs no WP.", "will", 0, 0, 10, true, false, true},
    {"echo_of_the_ancients", "Echo of the Ancients", "Unleash a void surge on a single target that ignores 15% of its magic defence. Its WP cost depends on your Will level.", "will", 30, 80, 0, false, false, true},
    {"patient_cast", "Patient Cast", "Activate it before you fish: your next five fishing attempts cannot fail, whatever the fish or your level.", "fishing", 5, 200, 0, false, true, false},
    {"keen_eye_fishing", "Keen Eye", "Activate it at a fishing spot: the spot depletes 20% more slowly while you fish it.", "fishing", 5, 150, 0, false, true, false},
    {"twinhaul", "Twinhaul", "Activate it before you fish: your next successful catch yields two fish.", "fishing", 7, 60, 0, false, true, false},
    {"still_waters", "Still Waters", "Usable after standing still for at least 3 ticks. Your catch rate rises by 20% for 30 ticks.", "fishing", 6, 80, 0, false, true, false},
    {"gutted_knowledge", "Gutted Knowledge", "Passive while equipped: fish you caught yourself heal 10% more when eaten.", "fishing", 0, 0, 0, false, true, false},
    {"depth_sense", "Depth Sense", "Passive while equipped: a shimmer appears near you 5 seconds before a rare fishing spot surfaces.", "fishing", 0, 0, 0, false, true, false},
    {"bounty_of_the_deep", "Bounty of the Deep", "Activate it as you start your first fishing of each real-world day: every catch is doubled for 300 ticks (3 minutes).", "fishing", 8, 0, 0, false, true, false},
    {"living_off_the_land", "Living Off the Land", "Passive while equipped: eating a fish you caught yourself also restores 3 WP.", "fishing", 0, 0, 0, false, true, false},
    {"energy_axe", "Grovewarden's Sweep", "A blade of energy sweeps in a circle around you, felling every tree within 4 tiles.", "woodcutting", 15, 30, 0, false, true, false},
};

// Row i here unlocks row i of ECHO_ROWS, so a new echo goes into both tables at the same position
// or the build stops. Two echoes may share a mastery and level: "spellsurge" and
// "echo_of_the_ancients" both sit at casting 40, and get_echoes_for_mastery_level returns them in
// this order.
constexpr EchoMasteryBinding BINDING_ROWS[] = {
    {"ironclad", "hammersmith", 10},
    {"relentless", "swordplay", 10},
    {"parting_blow", "axemastery", 20},
    {"grit", "hammersmith", 20},
    {"executioner", "axemastery", 30},
    {"war_rhythm", "swordplay", 30},
    {"bloodbound", "axemastery", 40},
    {"immovable", "hammersmith", 40},
    {"residual_spark", "casting", 10},
    {"wellspring", "calling", 10},
    {"overcharge", "casting", 20},
    {"flickerfield", "calling", 20},
    {"resonance", "casting", 30},
    {"wisp_bond", "calling", 30},
    {"spellsurge", "casting", 40},
    {"echo_of_the_ancients", "casting", 40},
    {"patient_cast", "fishing", 10},
    {"keen_eye_fishing", "fishing", 10},
    {"twinhaul", "fishing", 20},
    {"still_waters", "fishing", 20},
    {"gutted_knowledge", "fishing", 30},
    {"depth_sense", "fishing", 30},
    {"bounty_of_the_deep", "fishing", 40},
    {"living_off_the_land", "fishing", 40},
    {"energy_axe", "woodcutting", 10},
};
// clang-format on

constexpr bool tables_keyed_alike() {
    // The sizes are compared first because the loop uses one index for both tables and takes its
    // bound from ECHO_ROWS alone.
    if (std::size(ECHO_ROWS) != std::size(BINDING_ROWS)) return false;
    for (size_t i = 0; i < std::size(ECHO_ROWS); ++i) {
        // This compares the text of the two ids. Mastery and level are not looked at, so a changed
        // rank still compiles.
        if (ECHO_ROWS[i].id != BINDING_ROWS[i].echo_id) return false;
    }
    return true;
}
// Evaluated during compilation, so a missing or misplaced row stops the build and costs nothing at
// run time.
static_assert(tables_keyed_alike(), "every echo needs its binding, in the same order");

// A single object with static lifetime, so find can hand out a reference on a miss. Its id is
// empty, which makes empty() true.
constexpr EchoDefinition EMPTY_ECHO{};
constexpr EchoMasteryBinding EMPTY_BINDING{};

}  // namespace

// The span views ECHO_ROWS without copying it. With constinit it is set up before any code runs,
// so initialisers of other globals may read it in whatever order they run.
constinit const std::span<const EchoDefinition> EchoDB::ECHOES{ECHO_ROWS};
constinit const std::span<const EchoMasteryBinding> EchoDB::ECHO_MASTERY{BINDING_ROWS};

// Scans the table for an exact, case-sensitive match and returns the table's own row, so the
// reference stays valid for the whole run. A miss is not logged; the caller tests empty().
const EchoDefinition& EchoDB::find(std::string_view echo_id) {
    for (const EchoDefinition& row : ECHO_ROWS) {
        if (row.id == echo_id) return row;
    }
    return EMPTY_ECHO;
}

// Uses find for the search and adds only the log. Use it where an unknown id means a mistake in
// the data or the caller, since each miss writes a line.
const EchoDefinition& EchoDB::get_echo(std::string_view echo_id) {
    const EchoDefinition& row = find(echo_id);
    // No table row has an empty id, so an empty row here can only mean a miss. The log passes
    // length and pointer through %.*s because a string_view need not end in a zero byte.
    if (row.empty())
        log_error("EchoDB", str_format("Unknown echo id: %.*s", int(echo_id.size()), echo_id.data()));
    return row;
}

// Works like find, but on the binding table. An unknown id yields EMPTY_BINDING without a log, so
// check empty() before using mastery or level.
const EchoMasteryBinding& EchoDB::get_binding(std::string_view echo_id) {
    for (const EchoMasteryBinding& row : BINDING_ROWS) {
        if (row.echo_id == echo_id) return row;
    }
    return EMPTY_BINDING;
}

// The level must match exactly; it is not a minimum. Fishing at 20 gives "twinhaul" and
// "still_waters", while fishing at 25 gives an empty list. To gather everything unlocked up to a
// level, ask for each rank on the way. The returned views point at the table's literals and stay
// valid.
std::vector<std::string_view> EchoDB::get_echoes_for_mastery_level(std::string_view mastery, int level) {
    std::vector<std::string_view> ids;
    for (const EchoMasteryBinding& row : BINDING_ROWS) {
        if (row.mastery == mastery && row.level == level) ids.push_back(row.echo_id);
    }
    return ids;
}

// Filters on source_skill, which is not the mastery name: "ironclad" is found under "melee" here
// but bound to "hammersmith" in the other table. An unknown skill gives an empty list. The
// pointers are never null, belong to the table and must not be deleted.
std::vector<const EchoDefinition*> EchoDB::get_echoes_for_skill(std::string_view skill) {
    std::vector<const EchoDefinition*> rows;
    for (const EchoDefinition& row : ECHO_ROWS) {
        // The loop variable has to be a reference: the address stored is that of the table row,
        // whereas a copy would be gone after each pass.
        if (row.source_skill == skill) rows.push_back(&row);
    }
    return rows;
}
