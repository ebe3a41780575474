// The story side of the client: Will and XP messages, quest states and the first quest's flow,
// NPC dialogue pages, wisps, companions and dropped items, and what the cutscene player asks of
// the client (tint, camera, the local player).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "client/client.h"
#include "client/entities/ground_item.h"
#include "client/entities/scene_art.h"
#include "client/entities/talk_npc.h"
#include "client/entities/tutorial_wisp.h"
#include "client/guardian/guardian_visual.h"
#include "client/network_handler.h"
#include "client/ui/bank_panel.h"
#include "client/ui/character_panel.h"
#include "client/ui/cutscene_player.h"
#include "client/ui/dialogue_box.h"
#include "client/ui/echo_panel.h"
#include "client/ui/hud.h"
#include "client/ui/mastery_panel.h"
#include "client/ui/npc_dialogue_panel.h"
#include "client/ui/quest_journal.h"
#include "client/ui/quest_tracker.h"
#include "client/ui/shop_panel.h"
#include "client/ui/skill_panel.h"
#include "client/ui/smithing_panel.h"
#include "client/ui/trade_panel.h"
#include "client/ui/will_hotbar_panel.h"
#include "client/ui/will_picker.h"
#include "client/ui/will_tutorial.h"
#include "client/ui/world_context_menu.h"
#include "client/ui/xp_drops.h"
#include "client/world/day_night.h"
#include "client/world/props/zone_prop.h"
#include "platform/core/input_event.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/core/scene_tree.h"
#include "platform/render/animated_sprite_2d.h"
#include "platform/render/camera_2d.h"
#include "services/audio_manager.h"
#include "services/haptics.h"
#include "services/settings_manager.h"
#include "shared/constants.h"
#include "shared/mastery_db.h"
#include "shared/quests/quest_db.h"
#include "shared/world_map.h"

namespace {

// Applies the server's story messages to the stored character, the panels and the world's nodes,
// and sends back what the player does with wisps, the altar, spells and the bonfire.
// register_story_scenes must run before the first spawn, because the spawn handlers look scenes up
// in the registry, and connect_story_signals needs _network_handler in place. Story quest states
// drive the cutscene, the guardian and the tutorial through _on_quest_update. Nodes placed in the
// world are remembered as refs in _world_state, which may be empty, so their users test them
// first.
constexpr const char* TAG = "Client";

// Payload integers arrive as 64 bits; a missing, wrong-typed or out-of-range one is the default.
int read_int(const Dictionary& payload, std::string_view key, int def) {
    const int64_t v = payload.get_int(key, def);
    // Falling back avoids a silent wrap: 5000000000 with default 0 gives 0, where a bare cast to
    // 32 bits would give 705032704.
    return (v < INT32_MIN || v > INT32_MAX) ? def : static_cast<int>(v);
}

void play_sfx(std::string_view name) {
    if (AudioManager* audio = AudioManager::get()) audio->play_sfx(name);
}

void vibrate_success() {
    if (Haptics* haptics = Haptics::get()) haptics->success();
}

// An empty result means the skill has no gathering sound, and _on_xp_gain then plays none. The
// views point at literals, so they stay valid after the return.
std::string_view gather_sound(std::string_view skill) {
    static constexpr std::pair<std::string_view, std::string_view> SOUNDS[] = {
        {"fishing", "fishing_catch"},
        {"provisioning", "cooking_complete"},
        {"woodcutting", "chop"},
        {"mining", "mine"},
    };
    for (const auto& [name, sound] : SOUNDS)
        if (name == skill) return sound;
    return {};
}

}  // namespace

void Client::register_story_scenes() {
    // Sable is a talking NPC whose figure comes from its scene file; without one, a villager look.
    SceneRegistry::register_scene(String(SABLE_SCENE), [] {
        auto sable = std::make_unique<TalkNpc>("Sable");
        sable->npc_id = String(SABLE_NPC_ID);
        const SceneArt& art = SceneArt::load(SABLE_SCENE);
        sable->label_text = art.display_name.empty() ? String(SABLE_LABEL) : art.display_name;
        AnimatedSprite2D* sprite = sable->get_sprite();
        if (!sprite || !art.apply_to(*sprite)) sable->appearance = String(SABLE_STAND_IN_LOOK);
        return sable;
    });
    TutorialWisp::register_scene();
    GroundItem::register_scene();
    GuardianVisual::register_scene();
}

// Ties each server message to its handler. The handler pointer is used without a test, so it must
// be set by now, and one call is enough: it makes a full set of connections.
void Client::connect_story_signals() {
    NetworkHandler* nh = _network_handler;
    nh->xp_gain_received.connect(this, &Client::_on_xp_gain);
    nh->item_drop_received.connect(this, &Client::_on_item_drop);
    nh->insufficient_wp_received.connect(this, &Client::_on_insufficient_wp);
    nh->level_up_received.connect(this, &Client::_on_level_up);
    nh->entity_spawn_received.connect(this, &Client::_on_entity_spawn);
    nh->entity_despawn_received.connect(this, &Client::_on_entity_despawn);
    nh->quest_update_received.connect(this, &Client::_on_quest_update);
    nh->dialogue_start_received.connect(this, &Client::_on_dialogue_start);
    nh->dialogue_end_received.connect(this, &Client::_on_dialogue_end);
    nh->will_update_received.connect(this, &Client::_on_will_update);
}

// The node is queued for removal while the caller's ref is emptied at once, so code that runs next
// already sees nothing there. Calling it on an empty ref does nothing.
void Client::free_ref(NodeRef<Node>& ref) {
    if (Node* node = ref.get()) node->queue_free();
    ref.reset();
}

// Gives the bare node without checking its type, which is all _on_item_drop needs to tell whether
// an id is already shown.
Node* Client::get_ground_item(int ground_id) const {
    const auto it = _world_state.ground_items.find(ground_id);
    return it == _world_state.ground_items.end() ? nullptr : it->second.get();
}

// ---- what the cutscene player asks of the client ----

// The tint is also kept here, so a scene that tints before the day-night node exists still
// knows what it asked for.
void Client::set_world_tint(const Color& colour) {
    _story.world_tint = colour;
    if (DayNight* day_night = get_day_night()) day_night->set_override(colour);
}

void Client::clear_world_tint() {
    // The remembered tint and the override go together; dropping just one would leave them
    // disagreeing about whether a scene holds the light.
    _story.world_tint.reset();
    if (DayNight* day_night = get_day_night()) day_night->clear_override();
}

DayNight* Client::get_day_night() const {
    return dynamic_cast<DayNight*>(_overlays.day_night.get());
}

Node2D* Client::get_local_player() {
    return dynamic_cast<Node2D*>(_world_state.local_player.get());
}

// Wherever the camera sits: a cutscene pan leaves it in the world until it follows again.
Camera2D* Client::get_local_camera() {
    LocalPlayer* player = _world_state.local_player.get();
    return player ? player->get_camera() : nullptr;
}

// ---- Will ----

void Client::_on_will_update(int wp_current, int wp_max) {
    if (HUD* hud = _panels.hud.get()) hud->set_dash_wp_enabled(wp_current);
    if (WillHotbarPanel* will = _panels.will_bar.get()) will->update_wp(wp_current, wp_max);
    // The guardian flickers on each update that reports no Will left, not only on the first.
    if (wp_current <= 0) {
        if (auto* guardian = dynamic_cast<GuardianVisual*>(_world_state.guardian.get()))
            guardian->will_empty_flicker();
    }
}

void Client::_on_insufficient_wp() {
    play_sfx("ui_error");
    // Clearing the spell is what makes the two messages differ: the first refusal switches to
    // melee and says so, and a second one without a new spell gives the plain message.
    if (!_character.active_spell_id.empty()) {
        _character.active_spell_id.clear();
        if (WillHotbarPanel* will = _panels.will_bar.get()) will->notify_active_spell("");
        post_game_message("Out of Will Points. Switched to melee.");
        return;
    }
    post_game_message("You don't have enough Will Points.");
}

// The picker opens for the first empty Will slot, or the first slot when all are full.
void Client::_on_will_button_pressed() {
    WillPicker* picker = _panels.will_picker.get();
    if (!picker || !_panels.will_bar.get()) {
        log_warning(TAG, "Will button pressed before the Will hotbar/picker exist");
        return;
    }
    // The button is a toggle: a second press hides the picker and leaves the other menus alone.
    if (picker->is_visible()) {
        picker->hide();
        return;
    }
    _close_menus(picker);
    // Stays 0 when no slot is empty. With slots 0 and 1 filled and 2 empty, the loop stops at 2.
    int slot = 0;
    const auto slots = _panels.will_bar->get_slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].type.empty()) {
            slot = static_cast<int>(i);
            break;
        }
    }
    open_will_picker(slot);
}

void Client::request_cast_spell(int enemy_id) {
    // Without an active spell nothing is sent; the choice between spell and melee has to be made
    // by the caller.
    if (!_world_state.local_player.get() || _character.active_spell_id.empty()) return;
    _network_handler->send_cast_spell(_character.active_spell_id, enemy_id);
}

void Client::request_altar() {
    // The altar is addressed like an NPC, under a fixed id. The guardian's flash follows at once
    // and does not wait for an answer.
    _network_handler->send_talk_npc("will_altar");
    if (auto* guardian = dynamic_cast<GuardianVisual*>(_world_state.guardian.get()))
        guardian->altar_restore_flash();
}

// ---- XP and levels ----

void Client::_on_xp_gain(const String& skill, int total_xp) {
    // Masteries and skills keep separate totals, and the name decides which table is read and
    // written.
    XpTotals& table = MasteryDB::is_mastery(skill) ? _character.mastery_xp : _character.skill_xp;
    // A name seen for the first time has nothing to compare with; a total that went down (a
    // correction from the server) is no gain to show.
    if (table.has(skill)) {
        // The message carries a total, so the gain is the difference: 100 known and 130 received
        // shows 30. It is taken in 64 bits because two ints can lie further apart than an int can
        // hold, and clamped before the cast.
        const int64_t gain = int64_t{total_xp} - table.get(skill);
        if (XpDrops* drops = _panels.xp_drops.get(); drops && gain > 0)
            drops->add(static_cast<int>(std::min<int64_t>(gain, INT32_MAX)), skill);
    }
    // Must follow the comparison above; stored earlier, the new total would be compared with
    // itself and no drop would ever show.
    table.set(skill, total_xp);
    // Depends on the skill alone, so the sound also plays for a first total or one that did not
    // rise.
    if (const std::string_view sound = gather_sound(skill); !sound.empty()) play_sfx(sound);
    if (SkillPanel* skills = _panels.skills.get()) skills->update_skill(skill, total_xp);
    if (MasteryDB::is_mastery(skill)) {
        // Runs after the table has the new total, and only for a visible window, whose recipes may
        // depend on the level.
        if (SmithingPanel* crafting = _panels.crafting_window.get(); crafting && crafting->is_visible())
            crafting->refresh(_character.inventory.to_entries(), mastery_levels());
    }
}

void Client::_on_level_up(const String& skill, int level) {
    play_sfx("level_up");
    vibrate_success();
    // The HUD shows it as plain text, and its copy in the chat log is escaped.
    if (HUD* hud = _panels.hud.get())
        hud->show_toast(str_format("%s reached level %d!", XpDrops::skill_words(skill).c_str(), level));
    // The Will level is also kept on the character, apart from the XP tables.
    if (skill == "will") _character.will_level = level;
    if (MasteryPanel* masteries = _panels.masteries.get(); masteries && MasteryDB::is_mastery(skill))
        masteries->set_mastery_level(skill, level);
}

void Client::_unhandled_input(const InputEvent& event) {
    // Before the world is entered the keys do nothing and the event is left unhandled for others.
    if (!_world_state.entered) return;
    if (event.is_key_press(Key::J)) {
        _on_quests_toggled();
        if (SceneTree* tree = get_tree()) tree->set_input_as_handled();
    } else if (event.is_key_press(Key::M)) {
        // The masteries window is not one of the menus: its key alone opens and closes it.
        if (MasteryPanel* masteries = _panels.masteries.get()) masteries->toggle();
        if (SceneTree* tree = get_tree()) tree->set_input_as_handled();
    }
}

// ---- quests ----

void Client::refresh_quest_props() {
    // Each prop is given the state of its own quest, or an empty string when no state is known. It
    // reads quest_states, so that must be up to date before the call.
    const SceneTree* tree = get_tree();
    if (!tree) return;
    for (Node* node : tree->get_nodes_in_group("quest_prop")) {
        auto* prop = dynamic_cast<ZoneProp*>(node);
        if (!prop) continue;
        prop->show_for_quest(_character.quest_states.get_string(prop->quest, ""));
    }
}

void Client::_on_quest_update(const String& quest_id, const String& state, const Dictionary& progress) {
    // Read before the new state overwrites it. An empty value means this is the first word of the
    // quest, as at login, and both the vibration here and the tutorial later rely on that.
    const String previous = _character.quest_states.get_string(quest_id, "");
    if (!previous.empty() && !state.empty() && previous != state) vibrate_success();
    // Stored before refresh_quest_props, which reads it back to decide what the props show.
    _character.quest_states[quest_id] = state;
    refresh_quest_props();
    const bool story = quest_id == STORY_QUEST;
    if (story) _character.story_quest_state = state;
    if (QuestJournal* journal = _panels.quest_journal.get()) journal->update_quest(quest_id, state, progress);
    if (QuestTracker* tracker = _panels.quest_tracker.get()) tracker->show_quest(quest_id, state, progress);
    // Other quests end here; only the story quest drives the cutscene, guardian, tutorial and
    // tracker switch.
    if (!story) return;
    _handle_awakening_state(state, previous);
    _settle_quest_tracker(state);
}

void Client::_handle_awakening_state(const String& state, const String& previous) {
    if (state == "DUSK") {
        // Opens the way for one report from _check_bonfire_reached, also when the quest comes back
        // to this state.
        _character.bonfire_reported = false;
    } else if (state == "BONFIRE") {
        // A repeated message while a cutscene plays does not start it over.
        if (CutscenePlayer* cutscene = _panels.cutscene_player.get(); cutscene && !cutscene->is_playing())
            cutscene->play(BONFIRE_CUTSCENE, this);
    } else if (state == "MORNING") {
        // MORNING and COMPLETE both ask for the guardian, because a login may begin in either.
        // Going from one to the other is harmless: _spawn_guardian returns if there already is
        // one.
        _spawn_guardian();
    } else if (state == "COMPLETE") {
        _spawn_guardian();
        // Logging in with the quest done shows no tutorial.
        if (WillTutorial* tutorial = _panels.will_tutorial.get();
            tutorial && !previous.empty() && previous != "COMPLETE")
            tutorial->show_tutorial();
    }
}

// The switch-off is remembered as a choice: otherwise the next start would show the tracker
// again and switch it off once more.
void Client::_settle_quest_tracker(const String& state) {
    const std::vector<String>& states = QuestDB::get_states(STORY_QUEST);
    // Only the last state in the quest's list settles the tracker. The empty test comes first
    // because back() on an empty vector is undefined.
    if (states.empty() || state != states.back()) return;
    SettingsManager* settings = SettingsManager::get();
    // A choice already made stands, and a tracker already off needs no message.
    if (!settings || settings->quest_tracker_chosen || !settings->show_quest_tracker()) return;
    settings->set_show_quest_tracker(false);
    settings->quest_tracker_chosen = true;
    settings->save_settings();
    post_game_message(String(TRACKER_OFF_MESSAGE));
}

void Client::_on_cutscene_finished(const String& id) {
    if (id != BONFIRE_CUTSCENE) return;
    // Bound to this client: a logout before it fires frees the timer's owner and nothing runs.
    if (SceneTree* tree = get_tree())
        tree->create_timer(
            MORNING_HOLD_SECS, [this] { clear_world_tint(); }, this);
}

void Client::_check_bonfire_reached(Vector2i tile) {
    // Cheap tests first: outside DUSK, or once reported, a step costs nothing more.
    if (_character.story_quest_state != "DUSK" || _character.bonfire_reported) return;
    for (const InteractPlace& place : QuestDB::INTERACT_PLACES) {
        if (place.id != "bonfire") continue;
        const Vector2i world = WorldMap::local_to_world(place.zone, place.tile);
        // The larger of the two offsets, so diagonal steps count as one: from (10, 12) to a fire
        // at (13, 11) the distance is 3.
        const int distance = std::max(std::abs(tile.x - world.x), std::abs(tile.y - world.y));
        if (distance > place.range) return;
        // Set before sending, so further steps inside the range do not repeat the report. Only
        // DUSK clears it in this flow.
        _character.bonfire_reported = true;
        _network_handler->send_quest_interact("bonfire");
        return;
    }
}

// ---- dialogue ----

void Client::_on_dialogue_start(const Dictionary& page) {
    // A page that lacks its numbers is shown as page 0 of 1.
    if (DialogueBox* box = _panels.dialogue_box.get())
        box->show_page(page.get_string("speaker", ""), page.get_string("text", ""), read_int(page, "page", 0),
                       read_int(page, "total", 1));
    // The effect does not depend on the dialogue box: the message appears even without one, and
    // the shudder needs only a guardian.
    if (page.get_string("effect", "") == "fork_ring") {
        if (auto* guardian = dynamic_cast<GuardianVisual*>(_world_state.guardian.get()))
            guardian->damage_shudder();
        post_game_message("You gasp.");
    }
}

void Client::_on_dialogue_end() {
    if (DialogueBox* box = _panels.dialogue_box.get()) box->hide_dialogue();
}

// ---- spawns, despawns and drops ----

void Client::_on_entity_spawn(const Dictionary& payload) {
    const String type = payload.get_string("type", "");
    const Vector2i tile(read_int(payload, "tile_x", 0), read_int(payload, "tile_y", 0));
    if (type == "wisp") {
        // A repeated spawn replaces the old wisp, so there are never two. The old one is gone even
        // if the new one cannot be made.
        free_ref(_world_state.tutorial_wisp);
        if (!SceneRegistry::has(TutorialWisp::SCENE)) return;
        std::unique_ptr<Node> node = SceneRegistry::instantiate(TutorialWisp::SCENE);
        // Taken before the node is moved into the tree. The pointer stays good afterwards, because
        // the move hands over ownership and not the object.
        auto* wisp = dynamic_cast<TutorialWisp*>(node.get());
        if (!wisp) return;
        _entities->add_child_node(std::move(node));
        wisp->setup(tile);
        wisp->wisp_clicked.connect(this, &Client::_on_wisp_clicked);
        _world_state.tutorial_wisp = wisp;
    } else if (type == "sable") {
        free_ref(_world_state.sable);
        if (!SceneRegistry::has(SABLE_SCENE)) {
            log_warning(TAG, "No Sable scene to place");
            return;
        }
        std::unique_ptr<Node> node = SceneRegistry::instantiate(SABLE_SCENE);
        auto* sable = dynamic_cast<Node2D*>(node.get());
        if (!sable) return;
        // Tiles are 32 units wide. She stands at the middle across and three quarters down: tile
        // (2, 3) gives (80, 120).
        sable->position = Vector2(32.0 * tile.x + 16.0, 32.0 * tile.y + 24.0);
        _world_state.sable = _entities->add_child_node(std::move(node));
    } else {
        log_warning(TAG, str_format("Unknown entity spawn '%s'", type.c_str()));
    }
}

void Client::_on_entity_despawn(const Dictionary& payload) {
    const String type = payload.get_string("type", "");
    if (type == "wisp") {
        free_ref(_world_state.tutorial_wisp);
    } else if (type == "sable") {
        free_ref(_world_state.sable);
    } else if (type == "ground_item") {
        const int ground_id = read_int(payload, "ground_id", 0);
        // An id that is not in the map is ignored. The node is released before the entry is
        // erased, since the erase destroys the ref that leads to it.
        if (auto it = _world_state.ground_items.find(ground_id); it != _world_state.ground_items.end()) {
            free_ref(it->second);
            _world_state.ground_items.erase(it);
        }
    }
}

void Client::_on_wisp_clicked() {
    _network_handler->send_interact_wisp();
    // Removed at once, without waiting for the server. If a despawn message follows, it finds an
    // empty ref and does nothing.
    free_ref(_world_state.tutorial_wisp);
}

void Client::refresh_bond() {
    bool dampened = false;
    // The loop condition ends the search at the first dampener; an empty slot counts as none.
    for (int i = 0; i < InventoryList::SLOTS && !dampened; ++i) {
        const std::optional<InventoryItem>& entry = _character.inventory.slot(i);
        dampened = entry && entry->item_id == Constants::BOND_DAMPENER;
    }
    // The runes follow the dampener whether or not the guardian has come yet.
    if (auto* guardian = dynamic_cast<GuardianVisual*>(_world_state.guardian.get()))
        guardian->set_dampened(dampened);
    // Runes are shown exactly when no dampener is carried, so this has to run again whenever the
    // pack changes.
    if (const SceneTree* tree = get_tree())
        for (Node* rune : tree->get_nodes_in_group("bond_rune"))
            if (auto* item = dynamic_cast<CanvasItem*>(rune)) item->set_visible(!dampened);
}

void Client::_spawn_guardian() {
    // Makes the call repeatable: while a guardian lives, nothing new is made.
    if (_world_state.guardian.get()) return;
    Node2D* player = get_local_player();
    // The guardian is set up around the player, so without one nothing is spawned and a later call
    // has to try again.
    if (!player || !SceneRegistry::has(GuardianVisual::SCENE)) return;
    std::unique_ptr<Node> node = SceneRegistry::instantiate(GuardianVisual::SCENE);
    auto* guardian = dynamic_cast<GuardianVisual*>(node.get());
    if (!guardian) return;
    _entities->add_child_node(std::move(node));
    guardian->setup(player);
    _world_state.guardian = guardian;
    // Comes last because refresh_bond finds the guardian through the ref stored just above; a
    // dampener already in the pack then shows at once.
    refresh_bond();
}

void Client::_on_item_drop(const Dictionary& payload) {
    const int ground_id = read_int(payload, "ground_id", 0);
    // A repeated drop message keeps the item already lying there. An entry whose node is gone does
    // not count, and is overwritten at the end.
    if (get_ground_item(ground_id)) return;
    if (!SceneRegistry::has(GroundItem::SCENE)) return;
    std::unique_ptr<Node> node = SceneRegistry::instantiate(GroundItem::SCENE);
    auto* item = dynamic_cast<GroundItem*>(node.get());
    if (!item) return;
    const Dictionary& tile = payload.get_dict("tile");
    // The node joins the tree before setup; item was taken beforehand and still points at it.
    _entities->add_child_node(std::move(node));
    // The view turns only a catalogue id into an icon path.
    item->setup(ground_id, payload.get_string("item_id", ""), read_int(payload, "quantity", 1),
                Vector2i(read_int(tile, "x", 0), read_int(tile, "y", 0)));
    NetworkHandler* nh = _network_handler;
    // Captures the handler pointer by value, since the local variable is gone by the time the item
    // is pressed. The connection is bound to this client.
    item->loot_requested.connect(this, [nh](int id) { nh->send_loot(id); });
    _world_state.ground_items[ground_id] = item;
}

// ---- world windows ----

void Client::_close_world_windows() {
    // A walk or a dash leaves the world menu's place behind.
    if (WorldContextMenu* menu = _panels.context_menu.get()) menu->hide_menu();
    // The shop is closed through force_close and only while visible, so a walk with no shop open
    // does not touch it.
    if (ShopPanel* shop = _panels.shop_window.get(); shop && shop->is_visible()) shop->force_close();
    if (SmithingPanel* crafting = _panels.crafting_window.get()) crafting->close();
    if (BankPanel* bank = _panels.bank_window.get(); bank && bank->is_visible()) bank->hide();
    if (NpcDialoguePanel* npc = _panels.npc_dialogue.get(); npc && npc->is_visible()) npc->hide_dialogue();
    if (DialogueBox* box = _panels.dialogue_box.get(); box && box->is_visible()) box->hide_dialogue();
    if (TradePanel* trade = _panels.trade_window.get(); trade && trade->is_visible()) {
        // Sent before the window hides and only when it was visible, so ordinary walks and dashes
        // send no trade message.
        _network_handler->send_open_trade(0);
        trade->hide();
    }
}
