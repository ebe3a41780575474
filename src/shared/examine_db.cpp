// Examine sentences and the plain sentences built for everything without one.
#include "shared/examine_db.h"

#include <span>

#include "platform/core/log.h"
#include "shared/item_db.h"
#include "shared/resource_kind_db.h"

// Answers an examine request in two steps: look for a written sentence by id and, failing that,
// build a plain one from a name. NPCs, enemies and gathering nodes have their sentences in the
// tables here, searched by one shared helper, while items carry theirs in the examine column of
// ItemDB. The methods keep no state and return owned strings, so a caller may hold a result for as
// long as it likes.
constexpr std::array<ExamineText, 31> ExamineDB::NPCS = {{
    {"elder", "The town's Elder. He has lit the bonfire more times than anyone can remember."},
    {"fishing_tutor", "Cael, who knows the shore and its tides. He smells faintly of shrimp."},
    {"mara", "Mara keeps the bonfire and the old stories that go with it."},
    {"shopkeeper", "Tobin runs the general store. He will sell you almost anything."},
    {"banker", "Aldous, the town's banker. Nothing leaves his vault uncounted."},
    {"innkeeper", "Hettie keeps the inn, the stew pot and most of the town's secrets."},
    {"old_moss", "Old Moss has minded the storehouse for longer than he cares to say."},
    {"farmer", "Farmer Brom, mud to the knees and proud of it."},
    {"miller", "Miller Hob, dusted white from head to toe."},
    {"sable", "A traveller in a dark cloak. Wisps seem to gather where she walks."},
    {"cf_smith", "Garrow, the smith of Cinderforge. His arms are scarred from a lifetime of sparks."},
    {"cf_burner", "Ashling burns charcoal for the forges. Her eyes are red from the smoke."},
    {"cf_miner", "Dunn, a miner with a sore back and a good seam."},
    {"cf_miner_wren", "Wren comes from a long line of miners. She listens to the rock."},
    {"vo_gate_warden", "The warden of the outpost gate. He asks few questions."},
    {"idris", "A weathered hermit with a warden's bearing. He flinches at sudden noises."},
    {"gate_sergeant", "Sergeant Bram of the city watch. He has seen every kind of trouble twice."},
    {"town_crier", "The town crier. Loud, and very pleased about it."},
    {"citizen", "A citizen of Kingsford, busy with their own affairs."},
    {"kf_banker", "Banker Oswin of the Bank of Kingsford. His ledgers balance to the copper."},
    {"kf_innkeeper", "Martha Crane runs the busiest inn in Kingsford."},
    {"kf_hall_warden", "Hall Warden Crabbe guards the city hall, and its queues."},
    {"kf_produce_seller", "Greengrocer Pell sells whatever the fields give."},
    {"kf_baker", "Baker Hanne, floury and cheerful."},
    {"kf_fishmonger", "Fishmonger Dace. You can smell his stall from the next street."},
    {"kf_butcher", "Butcher Gorse, with a cleaver never far from hand."},
    {"kf_ironmonger", "Ironmonger Tamsin deals in everything made of iron."},
    {"kf_herbalist", "Old Nettle knows a remedy for everything, and a story for every remedy."},
    {"kf_tanner", "Wat the tanner. The smell arrives before he does."},
    {"kf_draper", "Draper Ysolde sells fine cloth to those who can pay for it."},
    {"villager", "A villager going about their day."},
}};

// The row count is also part of the header's declaration, and the two must agree. One row too many
// does not compile; one too few leaves a blank row at the end, which the lookup treats like a
// missing sentence.
constexpr std::array<ExamineText, 19> ExamineDB::ENEMIES = {{
    {"chicken", "A chicken. It eyes you with suspicion."},
    {"rat", "A fat rat, bold from eating well."},
    {"mine_rat", "A rat grown large on miners' crumbs. Its eyes shine in the dark."},
    {"cave_spider", "A pale spider that hunts in the dark."},
    {"city_guard", "A guard of the city watch. Best not to give him a reason."},
    {"goblin", "A goblin. Small, green and spoiling for a fight."},
    {"adder", "A grey adder, coiled in the grass. Mind your ankles."},
    {"goblin_scout", "A goblin scout, quick on its feet and quicker to run."},
    {"goblin_raider", "A goblin raider, scarred and well armed."},
    {"cave_bat", "A cave bat. It flits just out of reach."},
    {"deep_spider", "A huge spider from the deep tunnels. Its legs click on the stone."},
    {"footpad", "A footpad, waiting for travellers with full purses."},
    {"vorlune_acolyte", "A hooded acolyte of the Vorlune. Something hums beneath the robe."},
    {"smuggler", "A smuggler. Whatever is in those crates, it isn't fish."},
    {"bloated_rat", "A rat so bloated it can barely waddle. It smells awful."},
    {"burrow_worm", "A burrowing worm as thick as a man's arm."},
    {"watcher", "The Watcher, made to guard the vault. It never sleeps and never tires."},
    {"training_dummy", "A straw dummy for practice. It has taken a lot of punishment."},
    {"archery_target", "A straw target for archery practice."},
}};

// A kind listed here is answered without a look at ResourceKindDB, so a changed name there does
// not reach these sentences.
constexpr std::array<ExamineText, 16> ExamineDB::RESOURCES = {{
    {"tree", "A common tree. Good for logs."},
    {"oak_tree", "A sturdy oak. Its wood is hard to cut but worth the effort."},
    {"maple_tree", "A maple tree with fine, pale wood."},
    {"wispelm_tree", "A wispelm. Faint lights drift in its branches."},
    {"copper_rock", "A rock with green streaks of copper."},
    {"tin_rock", "A rock with dull grey flecks of tin."},
    {"iron_rock", "A rock veined with iron ore."},
    {"coal_rock", "A dark rock rich in coal."},
    {"silver_rock", "A rock with a bright thread of silver."},
    {"gold_rock", "A rock glinting with gold."},
    {"shrimp_shallows", "Shallow water. Shrimp dart about near the bottom."},
    {"sea_spot", "Fish are swimming near the surface."},
    {"river_spot", "The current swirls here. Fish are rising."},
    {"loch_spot", "Dark, deep water. Something big moves below."},
    {"crop_wheat", "Wild wheat, golden and ready to pick."},
    {"crop_flax", "Wild flax with blue flowers. Its stalks make linen."},
}};

namespace {

// Scans from the top and stops at the first match, so a second row with the same id would be out
// of reach. N is deduced, which lets tables of different lengths share the code. An empty result
// means no sentence; a found one points at a string literal and outlives the call.
template <size_t N>
std::string_view written(const std::array<ExamineText, N>& table, std::string_view id) {
    for (const ExamineText& row : table) {
        if (row.id == id) return row.text;
    }
    return {};
}

// Shifts A to Z by arithmetic, so the result does not depend on the locale and the bytes of a
// UTF-8 letter outside ASCII pass through unchanged.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

// The display name keeps its capitals here, unlike in enemy(): an unlisted id shown as "Ada Reed"
// gives "Ada Reed."
std::string ExamineDB::npc(std::string_view npc_id, std::string_view display_name) {
    const std::string_view text = written(NPCS, npc_id);
    if (!text.empty()) return std::string(text);
    if (display_name.empty()) return "Someone going about their business.";
    return std::string(display_name) + ".";
}

// An unlisted type shown as "Giant Toad" gives "A giant toad.", and one without a name gives "A
// creature."
std::string ExamineDB::enemy(std::string_view enemy_type, std::string_view display_name) {
    const std::string_view text = written(ENEMIES, enemy_type);
    if (!text.empty()) return std::string(text);
    // Always "A", also before a vowel: the sentence reads as a label.
    return "A " + (display_name.empty() ? std::string("creature") : lower(display_name)) + ".";
}

std::string ExamineDB::resource(std::string_view kind) {
    const std::string_view text = written(RESOURCES, kind);
    if (!text.empty()) return std::string(text);
    // Silent presence test first: an unknown kind is "Nothing special.", not an error.
    if (!ResourceKindDB::has_kind(kind)) return "Nothing special.";
    const ResourceKindDefinition& row = ResourceKindDB::get_kind(kind);
    // A nameless crop is called a plant, whereas any other nameless kind falls back to its kind
    // id.
    if (row.type == "crop")
        return "A " + std::string(row.name.empty() ? "plant" : row.name) + ". It can be picked.";
    return "A " + std::string(row.name.empty() ? kind : row.name) + ".";
}

std::string ExamineDB::item(std::string_view item_id) {
    // The quiet lookup: an unknown id yields the empty row without the error get_item() would log,
    // and the id then serves as the name.
    const ItemDefinition& row = ItemDB::find(item_id);
    if (!row.examine.empty()) return std::string(row.examine);
    // Lowercasing has to come before the vowel test, which lists small letters. "Iron Sword"
    // becomes "iron sword" and gives "It's an iron sword."; "Bronze Sword" gives "It's a bronze
    // sword."
    const std::string name = lower(row.name.empty() ? item_id : row.name);
    // The empty test must stay first, since front() on an empty string is undefined.
    const bool vowel =
        !name.empty() && std::string_view("aeiou").find(name.front()) != std::string_view::npos;
    return std::string("It's ") + (vowel ? "an " : "a ") + name + ".";
}
