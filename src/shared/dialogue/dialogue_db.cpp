// The dialogue table and the rule that chooses an NPC's pages for a player.
#include "shared/dialogue/dialogue_db.h"

#include <cstdint>
#include <utility>

#include "platform/core/log.h"

namespace {

// Builds a node that gives the same pages whatever the progress or variant index. The kind is not
// set here, so the node relies on the default of DialogueNode::kind being LINES; change that
// default and node_lines would read the wrong member for every plain node.
DialogueNode lines(DialogueLines spoken) {
    DialogueNode node;
    // The argument is taken by value and then moved. A braced list is built once and handed on,
    // while a named list such as FORK_LINES is copied into the parameter first and stays intact
    // for its next use.
    node.lines = std::move(spoken);
    return node;
}

// Builds a node with two page lists, of which node_lines picks one by comparing the player's
// progress on one objective with the count that objective needs. The objective string has to match
// an id that QuestDB lists for the same quest and state, since it serves as the key both for the
// needed count and for the player's progress.
DialogueNode split(String objective, DialogueLines todo, DialogueLines done) {
    DialogueNode node;
    node.kind = DialogueNode::Kind::SPLIT;
    node.objective = std::move(objective);
    node.todo = std::move(todo);
    node.done = std::move(done);
    return node;
}

// Builds a node holding several alternative page lists. Their order here is their index, so
// putting a new one in the middle shifts what a given variant_index shows. The set should hold at
// least one list, because node_lines logs an error and gives no pages for an empty one.
DialogueNode variants(std::vector<DialogueLines> choices) {
    DialogueNode node;
    node.kind = DialogueNode::Kind::VARIANTS;
    node.variants = std::move(choices);
    return node;
}

// Makes an entry with ordinary pages, the fallback when no quest block applies. The quests
// argument may be left out, and then pages_for and pages_for_player go straight to those pages.
DialogueEntry npc(String id, DialogueLines pages, std::vector<DialogueBlock> quests = {}) {
    // The braces fill DialogueEntry by position: id, the has_pages flag, pages, quests. Reordering
    // the struct's members means changing this line and the one in npc_without_pages as well.
    return {std::move(id), true, std::move(pages), std::move(quests)};
}

// Makes an entry that speaks only through its quest blocks. With has_pages false, all_page_groups
// leaves out the empty page list; pages_for and pages_for_player do not look at the flag, so they
// return that empty list when no block applies, and callers must cope with zero pages.
DialogueEntry npc_without_pages(String id, std::vector<DialogueBlock> quests) {
    return {std::move(id), false, {}, std::move(quests)};
}

constexpr const char* NARRATION = "";
// The speaker name is shared by FORK_LINES, WISP_LINES and the "mara" entry, so it is spelled in
// one place. Being constexpr, it is ready before any of the lists below are built at start-up.
constexpr const char* MARA = "Mara";

}  // namespace

// Shared by two states of "sealed_workings" in the "mara" entry, THE_FORK and THE_DESERTER. It has
// to be defined above NPCS: objects in one source file are initialised in the order of their
// definitions, and NPCS copies this list while it is being built. Moved below, it would be copied
// before it was constructed.
const DialogueLines DialogueDB::FORK_LINES = {
    {MARA,
     "Let me see that. No, don't hand it over, just hold it up. Stilling forks. My grandmother had one on a "
     "nail above the door."},
    {MARA,
     "The old wardens carried them. Strike one and the note goes on and on, long after it ought to stop. "
     "Wisps can't bear it. Or maybe they can't resist it."},
    {MARA,
     "She said a fork was for quieting things that should sleep, and that you never strike one in anger."},
    {MARA, "Keep it wrapped, and keep it close. And mind whoever dropped it doesn't come looking."},
};

// Used for four states in a row of "sealed_workings" in the "mara" entry: WARD_SONG, WORKINGS,
// THE_VAULT and THE_WATCHER. Each use takes its own copy, so an edit here reaches all four. Like
// FORK_LINES, it must stay above NPCS.
const DialogueLines DialogueDB::WISP_LINES = {
    {MARA, "You've been down in the workings, haven't you? Your little wisp is brighter than it was."},
    {MARA,
     "People here call them ghosts, or luck, or nothing at all. The old tales say a wisp is a spark of will "
     "that slipped loose from whoever made it."},
    {MARA,
     "A free wisp chooses. That's why the bonfire matters; it's the only place in town they come to of their "
     "own accord."},
    {MARA, "A bound wisp doesn't choose anything. It just burns, for whoever holds the binding."},
    {MARA, "If there are wisps shut away under that mountain, somebody ought to let them out."},
};

// Block order within an entry is priority: pages_for_player takes the first block with a node for
// the player's state. For "elder", "sealed_workings" comes first but holds only COMPLETE, so a
// player at RUMOURS there still gets the "the_awakening" pages, and one who has completed both
// quests hears about the workings. A state left out of a block is therefore a deliberate pass to
// the next block, then to the ordinary pages. Ids and states are compared exactly, including case.
// Code in other source files must not read this table during its own static initialisation, as the
// order between files is not fixed.
const std::vector<DialogueEntry> DialogueDB::NPCS = {
    npc_without_pages(
        "elder",
        {
            {"sealed_workings",
             {{"COMPLETE",
               lines({
                   {"Elder",
                    "Word came down the Cinderforge road before you did. The sealed workings are open, and "
                    "the wisps inside are free."},
                   {"Elder",
                    "I was a boy when the wardens closed that gate. We were told never to ask why. I am glad "
                    "someone finally did."},
                   {"Elder",
                    "Rest a while. The fire in the square will burn a little brighter tonight, I think."},
               })}}},
            {"the_awakening",
             {
                 {"ARRIVAL",
                  lines({
                      {"Elder", "Ah, you're awake at last. Don't try to stand too quickly."},
                      {"Elder",
                       "You were found at the edge of town at sunrise, sleeping in the grass as if you'd "
                       "walked all night. No one knows where you came from. Perhaps you don't either."},
                      {"Elder",
                       "Well, you've come on a good day. Tonight we light the great bonfire, as we do every "
                       "year, and there is more work than hands."},
                      {"Elder",
                       "Help us make ready, and you'll have a warm seat at the fire and a place among us. "
                       "Your journal will show you what needs doing."},
                  })},
                 {"PREPARATIONS",
                  split("cradle",
                        {
                            {"Elder",
                             "There's wood to cut and stack, food to catch and cook, and Old Moss has rats "
                             "in the storehouse again."},
                            {"Elder",
                             "Most of all, we need the fire cradle. Garrow the smith in Cinderforge has been "
                             "mending it. Follow the road and bring it back to me."},
                            {"Elder", "Without the cradle, there's no bonfire."},
                        },
                        {
                            {"Elder", "The cradle! Garrow has outdone himself; look at that ironwork."},
                            {"Elder", "Finish whatever else is left, and then we can light the fire."},
                        })},
                 {"DUSK", lines({
                              {"Elder", "The sun is nearly down. Everyone is gathering in the square."},
                              {"Elder", "Go and stand by the bonfire. You've earned a place near the front."},
                          })},
                 {"MORNING",
                  lines({
                      {"Elder", "You've a companion, I see. The fire gave you something last night."},
                      {"Elder",
                       "A traveller came in after dark. Sable, she calls herself. She's been asking about "
                       "you. I'd hear what she has to say."},
                  })},
                 {"COMPLETE",
                  lines({
                      {"Elder",
                       "The road goes on from here: Cinderforge, the fields to the north, and Kingsford "
                       "beyond."},
                      {"Elder", "Wherever you wander, remember there's a fire here that knows your face."},
                  })},
             }},
        }),
    npc("fishing_tutor",
        {
            {"Cael", "Tide's turning. Best time to fish is when you should be doing something else."},
            {"Cael",
             "Shallows give shrimp to anyone with a net. Out past the rocks you'll want a rod and a bit of "
             "patience."},
        },
        {
            {"the_awakening",
             {{"PREPARATIONS",
               split("rod",
                     {
                         {"Cael",
                          "Sent for shrimp for the feast, are you? You'll not catch them with your hands."},
                         {"Cael",
                          "Here, take this net. Find the shallows where the water ripples and sweep it "
                          "through."},
                         {"Cael", "Then cook what you catch on a fire. Burn a few; everyone does."},
                     },
                     {
                         {"Cael", "How's the net treating you? The shallows are just along the shore."},
                         {"Cael",
                          "If you've gone and lost it, come back and I'll find you another. Plenty of old "
                          "nets about."},
                     })}}},
        }),
    npc("mara",
        {
            {MARA, "Mind the kindling; I've spent all morning sorting it."},
            {MARA,
             "A good fire's like a good story. It wants a strong start and something to keep it going."},
        },
        {
            {"sealed_workings",
             {
                 {"THE_FORK", lines(DialogueDB::FORK_LINES)},
                 {"THE_DESERTER", lines(DialogueDB::FORK_LINES)},
                 {"WARD_SONG", lines(DialogueDB::WISP_LINES)},
                 {"WORKINGS", lines(DialogueDB::WISP_LINES)},
                 {"THE_VAULT", lines(DialogueDB::WISP_LINES)},
                 {"THE_WATCHER", lines(DialogueDB::WISP_LINES)},
                 {"COMPLETE", lines({
                                  {MARA,
                                   "They say the wisps came up the Cinderforge shaft like sparks from a "
                                   "chimney. Half the town saw them."},
                                  {MARA, "My grandmother would have wept to see it. Thank you."},
                              })},
             }},
            {"the_awakening",
             {{"PREPARATIONS",
               split(
                   "stack",
                   {
                       {MARA, "I'm building the bonfire, and I'm short on wood. Could you cut me some logs?"},
                       {MARA,
                        "Five should do it. Any ordinary tree around town will serve. Bring them here once "
                        "you have them."},
                   },
                   {
                       {MARA, "Look at that stack. It'll burn till morning."},
                       {MARA, "Thank you. See if anyone else needs a hand before dusk."},
                   })}}},
        }),
    npc("shopkeeper",
        {
            {"Tobin", "Welcome, welcome. Tools, bait, a bit of everything."},
            {"Tobin", "And if you've something to sell, I'm buying. Within reason."},
        }),
    npc("banker",
        {
            {"Aldous", "Good day. What you leave with me stays with me, safe and counted."},
            {"Aldous", "The world outside is less careful with your things than I am."},
        }),
    npc("innkeeper",
        {
            {"Hettie", "Come in out of the wind. There's stew on, and the ale's not bad."},
            {"Hettie", "A room? Nothing fancy, but the blankets are clean."},
        },
        {
            {"the_awakening",
             {{"PREPARATIONS",
               split("feast",
                     {
                         {"Hettie", "The whole town eats here after the bonfire, and I'm short of potatoes."},
                         {"Hettie",
                          "Farmer Brom promised me a sack. If you're passing his field, would you bring me "
                          "five?"},
                     },
                     {
                         {"Hettie", "Bless you. These'll go in the big pot."},
                         {"Hettie", "Come back after the fire and there'll be a bowl with your name on it."},
                     })}}},
        }),
    npc("old_moss",
        {
            {"Old Moss",
             "Eh? Speak up. I've been minding this storehouse since before your parents were born."},
            {"Old Moss", "Grain in, grain out. That's the whole of it."},
        },
        {
            {"the_awakening",
             {{"PREPARATIONS", split("rats",
                                     {
                                         {"Old Moss", "You look like you can swing something. Good."},
                                         {"Old Moss",
                                          "The rats have got into the storehouse again, bold as you like. "
                                          "Clear out three of them before they eat the feast."},
                                         {"Old Moss", "If they nip you, eat something. No shame in it."},
                                     },
                                     {
                                         {"Old Moss", "That'll teach them. For a week, anyway."},
                                         {"Old Moss", "You did good work. Don't tell anyone I said so."},
                                     })}}},
        }),
    npc("farmer",
        {
            {"Farmer Brom", "Fine soil this year. Can't complain. Well, I can, but I won't."},
            {"Farmer Brom",
             "If you fancy growing your own, a hoe and a few seeds are all it takes. And rain."},
        },
        {
            {"the_awakening",
             {{"PREPARATIONS",
               split(
                   "potatoes",
                   {
                       {"Farmer Brom", "You'll be after Hettie's potatoes. I set a sack aside this morning."},
                       {"Farmer Brom",
                        "Five of my best. Take them to the inn before she comes looking for me."},
                   },
                   {
                       {"Farmer Brom", "Those are for Hettie, mind. The inn, not your supper."},
                   })}}},
        }),
    npc("miller",
        {
            {"Miller Hob", "Wheat in at the top, flour out at the bottom. The stones do the rest."},
            {"Miller Hob", "Bring me wheat and I'll show you. Flour makes bread, and bread makes friends."},
        }),
    npc("sable",
        {
            {"Sable", "The road's long and I've walked most of it. I'll be moving on soon enough."},
            {"Sable", "Look after that wisp of yours. It chose you; that's rarer than you know."},
        },
        {
            {"sealed_workings",
             {{"COMPLETE",
               variants({
                   {
                       {"Sable",
                        "So the workings are open. I felt it from three valleys away, like a window thrown "
                        "wide."},
                       {"Sable", "You did a kind thing down there. Kinder than most would have."},
                   },
                   {
                       {"Sable", "The lantern suits you. The wisp in it stayed because it wanted to."},
                       {"Sable", "Don't keep it shut up too long. Even a grateful spark gets restless."},
                   },
                   {
                       {"Sable",
                        "The Vorlune will have heard by now. They don't forgive losing what they've bound."},
                       {"Sable", "Keep your eyes open on the roads. I'll keep mine open too."},
                   },
                   {
                       {"Sable", "I knew a warden once. He said the worst part of the work was the quiet."},
                       {"Sable", "I think he'd have liked to hear that the singing stopped for good."},
                   },
                   {
                       {"Sable", "Your wisp has grown. Can you feel it? It pulls toward other wisps now."},
                       {"Sable",
                        "Follow that pull one day. There are more places like the workings than anyone "
                        "admits."},
                   },
               })}}},
            {"the_awakening",
             {{"MORNING", lines({
                              {"Sable", "So you're the one. The fire's guest."},
                              {"Sable",
                               "My name is Sable. I follow wisps, or they follow me; it's hard to say which "
                               "after this long."},
                              {"Sable",
                               "That light beside you is a guardian. It came out of the bonfire and chose "
                               "you, and it will stay with you wherever you go."},
                              {"Sable",
                               "Feed it with your will and it will fight for you. Learn what it can do. "
                               "You'll need it beyond this valley."},
                          })}}},
        }),
    npc("cf_smith",
        {
            {"Garrow", "Mind the sparks. This is a working forge, not a warming hut."},
            {"Garrow",
             "I could use an apprentice, mind. Somebody with strong arms and the sense to listen. Ask if "
             "you're interested."},
        },
        {
            {"the_awakening",
             {{"PREPARATIONS",
               split("package",
                     {
                         {"Garrow", "From the town, are you? Then you've come for the cradle."},
                         {"Garrow",
                          "Here. New rivets, new legs, good for another twenty years of bonfires. Take it "
                          "straight to the Elder."},
                     },
                     {
                         {"Garrow",
                          "The cradle's with you, isn't it? Then off you go. The Elder won't light that fire "
                          "without it."},
                         {"Garrow", "If you've lost it, say so, and I'll dig out the spare."},
                     })}}},
            {"sealed_workings",
             {{"THE_DESERTER",
               lines({
                   {NARRATION,
                    "As you draw the fork from your pack, it rings by itself: a thin, cold note that goes "
                    "straight through you.",
                    "fork_ring"},
                   {"Garrow", "Put that away. Slowly."},
                   {"Garrow",
                    "That's a warden's fork. My old master made them, years back, for the men who sealed the "
                    "workings. I swept his floor while he did it."},
                   {"Garrow",
                    "Every one was accounted for. All but one, which walked off with a warden called Idris. "
                    "He left his post and never came back down."},
                   {"Garrow",
                    "He's alive, or was last winter; a hermit in the hills. But he'll not speak to anyone "
                    "carrying one of those. Leave it in the bank before you go."},
               })}}},
            {"garrows_apprentice",
             {
                 {"ORE",
                  split("tools",
                        {
                            {"Garrow",
                             "So you want to learn. Good. Smithing starts in the dirt, not at the anvil."},
                            {"Garrow",
                             "Take this pickaxe and hammer. Bring me copper and tin from the mine, and we'll "
                             "make bronze of them."},
                        },
                        {
                            {"Garrow", "Copper's green, tin's grey. The mine has both, just down the road."},
                            {"Garrow", "Don't come back empty-handed."},
                        })},
                 {"FORGE",
                  lines({
                      {"Garrow", "Now the fire. Put the ore in the furnace and you'll get a bronze bar."},
                      {"Garrow",
                       "Then take the bar to the anvil and make me a sword. Bring it here when it's done."},
                  })},
                 {"COMPLETE",
                  lines({
                      {"Garrow",
                       "Heavy in the tip, but it's an honest blade. I've seen worse from men with ten years "
                       "at the anvil."},
                      {"Garrow", "The forge is yours when you need it. Iron next, when you're ready."},
                  })},
             }},
        }),
    npc("cf_burner",
        {
            {"Ashling", "Stand upwind, unless you want to smell like me all week."},
            {"Ashling", "Charcoal for the forges. Slow work, slow fire. Can't rush it."},
        },
        {
            {"sealed_workings",
             {{"RUMOURS",
               lines({
                   {"Ashling",
                    "Strangers? Aye. I sit up with the stacks at night, so I see who walks the hill road."},
                   {"Ashling",
                    "Hooded folk, three or four at a time, going up toward the outpost. Never carrying "
                    "lanterns, and never stumbling either."},
                   {"Ashling",
                    "Ask the gate warden who he's been letting through. He won't like the question."},
               })}}},
        }),
    npc("cf_miner",
        {
            {"Dunn", "Good seam today. My back says otherwise."},
            {"Dunn", "Stay off the lower tunnels if you value your skin. Strange folk down there lately."},
        }),
    npc("cf_miner_wren",
        {
            {"Wren", "Forty years my family's worked this mine. We know every echo in it."},
            {"Wren",
             "Which is why I know the one from behind the sealed gate is wrong. Ask me about it, if you've "
             "the nerve."},
        },
        {
            {"sealed_workings",
             {
                 {"RUMOURS", lines({
                                 {"Wren", "You'll think I've been at the ale. I haven't."},
                                 {"Wren",
                                  "At the bottom of the mine there's a gate, sealed before I was born. "
                                  "Lately I hear singing behind it. No words, just notes."},
                                 {"Wren",
                                  "Ashling sees who comes and goes on the hill road. Ask her. And look at "
                                  "that gate yourself."},
                             })},
                 {"THE_SEAL", lines({
                                  {"Wren",
                                   "Scratched from the inside? Then someone's been in and out, and sealed it "
                                   "behind them."},
                                  {"Wren",
                                   "Those hooded ones in the lower tunnels. Acolytes, they call themselves. "
                                   "If anyone knows how to open it, they do."},
                              })},
                 {"THE_FORK",
                  lines({
                      {"Wren",
                       "That's what the acolyte carried? It hums when you go near the gate, you say?"},
                      {"Wren", "Garrow's master made strange things for the wardens. Show it to Garrow."},
                  })},
                 {"THE_DESERTER",
                  lines({
                      {"Wren", "Idris? My father spoke of him. The warden who walked away."},
                      {"Wren", "If he's still in the hills, he's been alone a long time. Tread gently."},
                  })},
                 {"WARD_SONG",
                  lines({
                      {"Wren", "A song for a key. Of course it is."},
                      {"Wren", "The singing I heard, I reckon that was them getting it wrong. Get it right."},
                  })},
                 {"WORKINGS", lines({
                                  {"Wren", "You've been through the gate. What's it like down there?"},
                                  {"Wren", "No, don't tell me. Just come back up, that's all I ask."},
                              })},
             }},
        }),
    npc("vo_gate_warden",
        {
            {"Gate Warden", "Halt. State your business at the outpost."},
            {"Gate Warden",
             "Hooded travellers? I let through anyone with a pass. It's not my place to ask what's under the "
             "hood."},
            {"Gate Warden",
             "Though I'll grant you, they never come back this way. I'd not follow them, if I were you."},
        }),
    npc("idris",
        {
            {"Hermit", "Go away. There's nothing up here but goats and an old man who doesn't want company."},
        },
        {
            {"sealed_workings",
             {
                 {"THE_DESERTER",
                  lines({
                      {"Hermit", "Garrow sent you, did he? Stand there. No closer."},
                      {"Hermit", "You've no fork on you. Good. I'd have heard it."},
                      {"Idris",
                       "Yes, I'm Idris. I was a warden once. I stood at that gate for nine years and "
                       "listened to what was behind it."},
                      {"Idris",
                       "We didn't seal the workings to keep something out. We sealed them to keep the wisps "
                       "in. The Vorlune bound them there, and we were ordered to guard the binding."},
                      {"Idris",
                       "I couldn't stand it any longer, so I left. If you mean to undo it, you'll need the "
                       "song."},
                  })},
                 {"WARD_SONG",
                  lines({
                      {"Idris",
                       "Four ward stones before the gate. Strike them with the fork: low, high, deep, "
                       "clear."},
                      {"Idris", "Get the order wrong and the fork will bite you. It doesn't forgive."},
                  })},
                 {"WORKINGS",
                  lines({
                      {"Idris", "You opened it. After all this time."},
                      {"Idris",
                       "There's a lectern just inside. Whatever lies on it, somebody wanted it hidden. Take "
                       "it."},
                      {"Idris", "Past it is the vault. When you reach the dials, come back to me."},
                  })},
                 {"THE_VAULT",
                  lines({
                      {"Idris",
                       "The dials. We had a rhyme for them, so that no warden ever needed to write it down."},
                      {"Idris",
                       "The chain that holds, the candle that lights, the skull that remembers. First, "
                       "second, third."},
                      {"Idris", "Set them so, and strike the keystone with the fork."},
                  })},
                 {"THE_WATCHER", lines({
                                     {"Idris", "So the Watcher still stands. I hoped it had crumbled."},
                                     {"Idris",
                                      "It was made to keep the wisps in and everyone else out. It won't stop "
                                      "until it's broken."},
                                 })},
                 {"COMPLETE",
                  lines({
                      {"Idris", "I heard it, you know. Up here, last night. The whole mountain went quiet."},
                      {"Idris",
                       "Nine years of listening, and I'd forgotten what silence sounds like. Thank you."},
                  })},
             }},
        }),
    npc("gate_sergeant",
        {
            {"Sergeant Bram", "Keep moving. Nothing to see at the gate but me, and I'm not much to look at."},
            {"Sergeant Bram",
             "Trouble on the roads? Report it here, and keep your weapon sheathed inside the walls."},
        }),
    npc("town_crier",
        {
            {"Town Crier", "Hear ye, hear ye! Market day in Kingsford, every day but the ones that aren't!"},
            {"Town Crier",
             "The guards remind all citizens that pockets are for hands, and your own hands only!"},
        }),
    npc("citizen",
        {
            {"Citizen", "Lovely day for it. Whatever it is."},
        }),
    npc("kf_banker",
        {
            {"Banker Oswin", "The Bank of Kingsford. Older than the walls and twice as sturdy."},
            {"Banker Oswin", "Your deposits are safe with us. So safe, some people forget they left them."},
        }),
    npc("kf_innkeeper",
        {
            {"Martha Crane", "Welcome to the Crane. Find a seat; the fire's warm and the gossip's warmer."},
            {"Martha Crane", "Travellers from every road end up at my tables sooner or later."},
        }),
    npc("kf_hall_warden",
        {
            {"Hall Warden Crabbe", "This is the city hall. Wipe your feet."},
            {"Hall Warden Crabbe",
             "Petitions on the left, complaints on the right, and both take a very long time."},
        }),
    npc("kf_produce_seller",
        {
            {"Greengrocer Pell", "Fresh from the fields this morning! Well, yesterday morning."},
            {"Greengrocer Pell", "Grow something better and I'll buy it off you."},
        }),
    npc("kf_baker",
        {
            {"Baker Hanne", "Mind the flour. It gets everywhere, and I do mean everywhere."},
            {"Baker Hanne",
             "Bread, buns and pies. Bring me wheat from the fields and I'll always find a use for it."},
        }),
    npc("kf_fishmonger",
        {
            {"Fishmonger Dace", "Caught this morning, every one! Smell that? That's freshness."},
            {"Fishmonger Dace", "The loch pike are the prize. Bring me one and you'll see coin."},
        }),
    npc("kf_butcher",
        {
            {"Butcher Gorse", "Good cuts at fair prices. Don't ask what's in the sausages."},
        }),
    npc("kf_ironmonger",
        {
            {"Ironmonger Tamsin", "Pots, nails, hinges, blades. If it's iron, I've got it or I can get it."},
            {"Ironmonger Tamsin", "Made your own? Let me see the work before I name a price."},
        }),
    npc("kf_herbalist",
        {
            {"Old Nettle", "Sit, sit. Your aura is very muddy today. Also your boots."},
            {"Old Nettle", "Every weed's a remedy for something, if you're patient enough to learn what."},
        }),
    npc("kf_tanner",
        {
            {"Wat", "Hides in, leather out. Smells terrible in between."},
            {"Wat", "Need something stitched? Bring leather and I'll see what I can do."},
        }),
    npc("kf_draper",
        {
            {"Draper Ysolde", "Linen, wool, and a little silk for those who can afford it."},
            {"Draper Ysolde", "Flax makes the finest linen, if you've the hands to spin it."},
        }),
    npc("villager",
        {
            {"Villager", "Morning. Or is it afternoon? The days run together out here."},
        }),
};

// Supplies the empty result for functions that return a reference. Returning a freshly made
// DialogueLines instead would leave the caller with a reference to a destroyed object.
static const DialogueLines& no_lines() {
    // Built on the first call and kept until the program ends, so every caller shares one const
    // object, and the reference does not depend on the start-up order of other globals.
    static const DialogueLines none;
    return none;
}

// Walks the table from the top, so if two entries had the same id the later one would never be
// reached. The pointer leads into the const table, so callers may keep references to its contents.
// It does not log a miss; that is left to the callers for whom an unknown id is a mistake.
const DialogueEntry* DialogueDB::_find(std::string_view npc_id) {
    for (const DialogueEntry& entry : NPCS) {
        if (entry.id == npc_id) return &entry;
    }
    return nullptr;
}

// Finds the row for one quest state; the first match wins. A null result is normal and means this
// NPC has nothing particular to say in that state. pages_for_player then tries the next block,
// pages_for falls back to the ordinary pages, and variant_count answers 1.
const DialogueStateNode* DialogueDB::_node(const DialogueBlock& block, std::string_view state) {
    for (const DialogueStateNode& state_node : block.by_state) {
        if (state_node.state == state) return &state_node;
    }
    return nullptr;
}

// Turns a chosen node into one page list. The block is needed only for its quest id, which
// together with the state name finds the objectives. Progress matters only to SPLIT nodes and
// variant_index only to VARIANTS nodes. The result refers to the node itself or to the shared
// empty list, never to the progress argument, so progress may be a short-lived local.
const DialogueLines& DialogueDB::node_lines(const DialogueBlock& block, const DialogueStateNode& state_node,
                                            const QuestProgress& progress, int variant_index) {
    const DialogueNode& node = state_node.node;
    // There is no default case, which lets compilers that check enum switches point out a newly
    // added kind that is not handled here.
    switch (node.kind) {
        case DialogueNode::Kind::LINES:
            return node.lines;
        case DialogueNode::Kind::VARIANTS: {
            // The size is made a signed int before it is used with variant_index. Left as size_t,
            // it would turn a negative index into a huge unsigned number and the wrap below would
            // give the wrong entry.
            const int count = static_cast<int>(node.variants.size());
            if (count == 0) {
                // A set with nothing in it is a content fault; say so rather than divide by zero.
                log_error("DialogueDB", str_format("Empty variant set: %s %s", block.quest.c_str(),
                                                   state_node.state.c_str()));
                // This empty list goes straight back to the player-facing callers, so an empty set
                // does not fall through to the NPC's ordinary pages.
                return no_lines();
            }
            // Wraps any int into 0 to count - 1, so callers can pass a running counter or a random
            // number. In C++ the remainder keeps the sign of the left side, hence the second step.
            // With 5 variants, 7 gives 2, then 7, then 2; -1 gives -1, then 4, then 4, the last
            // variant.
            const int index = ((variant_index % count) + count) % count;
            return node.variants[static_cast<size_t>(index)];
        }
        case DialogueNode::Kind::SPLIT: {
            // The fallback when QuestDB lists no objective of that id for this state: a single
            // unit of recorded progress is then enough to switch to the done pages.
            int64_t need = 1;
            // Objectives are looked up by quest and by the state of the node, so the count comes
            // from the same stage as the dialogue. An id used again in another state does not
            // interfere.
            for (const QuestObjective& objective : QuestDB::objectives_for(block.quest, state_node.state)) {
                if (objective.id == node.objective) {
                    need = objective.count;
                    break;
                }
            }
            return progress.get_int(node.objective, 0) >= need ? node.done : node.todo;
        }
    }
    // Each case above returns, so this is reached only if kind holds a value outside the three
    // enumerators. It keeps every path returning a valid reference.
    return no_lines();
}

// A quiet way to test an id first: unlike pages_for and pages_for_player, it logs no warning for
// an unknown one.
bool DialogueDB::has_npc(std::string_view npc_id) {
    return _find(npc_id) != nullptr;
}

// Gives the blocks in table order, which is also their priority. An unknown NPC and one without
// quests both yield an empty list, so a caller that must tell them apart needs has_npc.
const std::vector<DialogueBlock>& DialogueDB::quest_blocks(std::string_view npc_id) {
    static const std::vector<DialogueBlock> none;
    const DialogueEntry* entry = _find(npc_id);
    // Both arms are const objects of the same type, so the expression names one of them and makes
    // no copy. The returned reference leads into the table or to the static empty vector, and both
    // outlive the caller.
    return entry ? entry->quests : none;
}

// Returns the quest of the first block only, the same block that pages_for reads, so the two can
// be used as a pair: fetch the player's state for this quest, then pass it to pages_for. For
// "elder" this is "sealed_workings", for "cf_smith" it is "the_awakening". The string is empty
// when there are no blocks.
String DialogueDB::quest_for(std::string_view npc_id) {
    const std::vector<DialogueBlock>& blocks = quest_blocks(npc_id);
    return blocks.empty() ? String() : blocks.front().quest;
}

static void log_unknown_npc(std::string_view npc_id) {
    // A string_view need not end in a zero byte, so the length is passed along with the pointer
    // through %.*s. That precision argument has to be an int, hence the cast.
    log_warning("DialogueDB",
                str_format("Unknown npc_id: %.*s", static_cast<int>(npc_id.size()), npc_id.data()));
}

// The simple lookup, for a caller that already knows the state. It looks at the first block alone
// and does not check whether the quest can start, so quest_state must belong to that quest. For
// "sable", the state MORNING gives her ordinary pages, because it sits in her second block;
// pages_for_player is the one that searches them all.
const DialogueLines& DialogueDB::pages_for(std::string_view npc_id, std::string_view quest_state,
                                           const QuestProgress& progress) {
    const DialogueEntry* entry = _find(npc_id);
    if (!entry) {
        log_unknown_npc(npc_id);
        return no_lines();
    }
    // front() on an empty vector is undefined behaviour, and many entries, such as "banker", have
    // no blocks.
    if (!entry->quests.empty()) {
        const DialogueBlock& block = entry->quests.front();
        if (const DialogueStateNode* state_node = _node(block, quest_state)) {
            // The index is fixed at 0, so a VARIANTS node always yields its first list here.
            // Rotating through variants needs pages_for_player.
            return node_lines(block, *state_node, progress, 0);
        }
    }
    return entry->pages;
}

// Picks the pages from the player's own quest states: the first block that has a node for its
// quest's current state wins, and the ordinary pages serve when none does. Both lookups may be
// unset; then states read as empty and progress as blank. The reference points at static data and
// stays valid after the call.
const DialogueLines& DialogueDB::pages_for_player(std::string_view npc_id, const QuestStateLookup& state_of,
                                                  const QuestProgressLookup& progress_of, int variant_index) {
    const DialogueEntry* entry = _find(npc_id);
    if (!entry) {
        log_unknown_npc(npc_id);
        return no_lines();
    }
    // The loop stops at the first usable block, so later quests are not even asked for their
    // state. For "cf_smith", a player at THE_DESERTER in "sealed_workings" and at ORE in
    // "garrows_apprentice" hears about the fork, since that block comes earlier.
    for (const DialogueBlock& block : entry->quests) {
        const String state = state_of ? state_of(block.quest) : String();
        // An empty state stands for a quest not yet begun. Such a block is passed over unless the
        // quest is open to this player, so pages stored under the empty state would show only once
        // the quest can start. The state lookup is handed on because that check depends on the
        // player's other quests.
        if (state.empty() && !QuestDB::can_start(block.quest, state_of)) continue;
        // A missing node does not end the search. It only means this block is silent in the
        // current state, and the loop goes on to the next one.
        if (const DialogueStateNode* state_node = _node(block, state)) {
            // Progress is fetched only after a block has matched, so at most one such lookup is
            // made per call. It is a local copy, which is fine because node_lines returns a
            // reference into the table and not into it.
            const QuestProgress progress = progress_of ? progress_of(block.quest) : QuestProgress();
            return node_lines(block, *state_node, progress, variant_index);
        }
    }
    // For an entry made by npc_without_pages this list is empty, so "elder" gives zero pages to a
    // player who matches none of his blocks.
    return entry->pages;
}

// Tells a caller how many lists there are to choose from before it picks a variant_index. For
// "sable", "sealed_workings" at COMPLETE gives 5 and "the_awakening" at MORNING gives 1. For
// "banker", which has no blocks, the answer is 0, as it is for an unknown NPC.
int DialogueDB::variant_count(std::string_view npc_id, std::string_view quest_id, std::string_view state) {
    for (const DialogueBlock& block : quest_blocks(npc_id)) {
        if (block.quest != quest_id) continue;
        const DialogueStateNode* state_node = _node(block, state);
        // The null test has to come first, since a block need not have a node for the state asked
        // about.
        if (state_node && state_node->node.kind == DialogueNode::Kind::VARIANTS) {
            return static_cast<int>(state_node->node.variants.size());
        }
        // Reached for LINES and SPLIT nodes and also when the block has no node for this state, so
        // 1 does not prove that quest pages exist there. The search ends at the first block of the
        // quest.
        return 1;
    }
    return 0;
}

// Collects the page lists an NPC could ever show, regardless of any player's state, which suits
// checks or tools that go over all the text. Vectors cannot hold plain references, so
// reference_wrapper is used to point at the table's lists without copying them. The wrappers stay
// valid as long as the table does.
std::vector<std::reference_wrapper<const DialogueLines>> DialogueDB::all_page_groups(
    std::string_view npc_id) {
    std::vector<std::reference_wrapper<const DialogueLines>> groups;
    const DialogueEntry* entry = _find(npc_id);
    // An unknown id gives an empty result without a warning.
    if (!entry) return groups;
    // The flag is tested, not whether the list is empty, so ordinary pages that were declared but
    // left empty would still appear as a group, while those of "elder" do not.
    if (entry->has_pages) groups.push_back(std::cref(entry->pages));
    // Groups follow table order, with the ordinary pages first. "sable" gives 7: one ordinary
    // list, five variants and one for MORNING. Lists shared between states are not merged, so
    // "mara" yields the text of FORK_LINES twice and that of WISP_LINES four times.
    for (const DialogueBlock& block : entry->quests) {
        for (const DialogueStateNode& state_node : block.by_state) {
            const DialogueNode& node = state_node.node;
            // Another switch over the node kinds without a default. A new kind must be added here
            // as well as in node_lines, or its pages would be missing from the result.
            switch (node.kind) {
                case DialogueNode::Kind::LINES:
                    groups.push_back(std::cref(node.lines));
                    break;
                case DialogueNode::Kind::SPLIT:
                    groups.push_back(std::cref(node.todo));
                    groups.push_back(std::cref(node.done));
                    break;
                case DialogueNode::Kind::VARIANTS:
                    // An empty variant set simply adds nothing here; the error for it is logged
                    // only when node_lines is asked to choose from it.
                    for (const DialogueLines& variant : node.variants) groups.push_back(std::cref(variant));
                    break;
            }
        }
    }
    return groups;
}
