// World entry: what accepting a character does, as named steps run in their order. A step whose
// part of the client is not built yet does nothing until that part fills it in.
#include "client/client.h"
#include "client/debug/debug_overlay.h"
#include "client/debug/path_debugger.h"
#include "client/input/click_handler.h"
#include "client/network_handler.h"
#include "client/ui/bank_panel.h"
#include "client/ui/character_panel.h"
#include "client/ui/hotbar_panel.h"
#include "client/ui/hud.h"
#include "client/ui/mastery_panel.h"
#include "client/ui/shop_panel.h"
#include "client/ui/skill_panel.h"
#include "client/ui/will_hotbar_panel.h"
#include "client/world/day_night.h"
#include "client/world/sun_light.h"
#include "client/world/zone_renderer.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/net/remote_calls.h"
#include "platform/render/camera_2d.h"
#include "services/audio_manager.h"
#include "shared/world_map.h"

namespace {
constexpr const char* TAG = "Client";
}  // namespace

void Client::_on_login_succeeded(const Dictionary& payload) {
    // No account screen outlives world entry, whichever screen the server answered on.
    close_account_screens();
    take_local_peer_id();
    // The world, the player and the panels are made once per client scene. A login again in
    // this scene is a new session: whom the old one's ids named is no longer known.
    if (_world_state.entered) {
        forget_entity_info();
        return;
    }
    _world_state.entered = true;
    _world_state.entry = WorldEntry::from_payload(payload);
    start_zone_streaming();
    load_zone_resources();
    start_zone_music();
    add_debug_overlays();
    add_day_night_and_sun();
    add_local_player();
    build_interface();
    keep_xp_totals();
    keep_inventory();
    keep_will_level();
    push_mastery_levels();
    keep_unlocked_echoes();
}

void Client::take_local_peer_id() {
    _connection.local_peer_id = _remote->get_unique_id();
}

// The renderer (World) takes the entities layer, its zone signals and the tile to stream around.
void Client::start_zone_streaming() {
    _world->entities_layer = _entities;
    _world->zone_loaded.connect([this](const String& zone_id) { _on_zone_loaded(zone_id); });
    _world->zone_left.connect([this](const String& zone_id) { _on_zone_left(zone_id); });
    _world->stream_around(_world_state.entry.tile);
}

// A zone's props come in showing nothing of the character: its quest props, bond runes and
// farm patches are told now.
void Client::_on_zone_loaded(const String& /*zone_id*/) {
    refresh_quest_props();
    refresh_bond();
    for (const auto& [patch_id, view] : _world_state.farm_patches) show_farm_view(patch_id.as_string());
}

// Ground items and energy orbs live in the entities layer, not in their zone: the ones standing
// in the zone left go with it, and so do entries whose view is already gone.
void Client::_on_zone_left(const String& zone_id) {
    const auto drop_in_zone = [&](std::unordered_map<int, NodeRef<Node>>& views) {
        for (auto it = views.begin(); it != views.end();) {
            Node* view = it->second.get();
            const auto* body = dynamic_cast<const Node2D*>(view);
            const bool gone = !view;
            if (!gone && !(body && WorldMap::world_to_zone_id(node_tile(*body)) == zone_id)) {
                ++it;
                continue;
            }
            if (view) view->queue_free();
            it = views.erase(it);
        }
    };
    drop_in_zone(_world_state.ground_items);
    drop_in_zone(_world_state.energy_orbs);
}

void Client::load_zone_resources() {
    _click_handler->load_all_zone_resources();
}

void Client::start_zone_music() {
    if (AudioManager* audio = AudioManager::get()) audio->play_zone_music(_world_state.entry.zone);
}

void Client::add_debug_overlays() {
#ifndef NDEBUG
    _overlays.path_debugger = add_scene_once(_entities, PathDebugger::SCENE, "PathDebugger");
    _overlays.debug_overlay = add_scene_once(this, DebugOverlay::SCENE, "DebugOverlay");
    if (auto* debugger = dynamic_cast<PathDebugger*>(_overlays.path_debugger.get()))
        debugger->load_all_zones();
#endif
}

void Client::add_day_night_and_sun() {
    _overlays.day_night = add_scene_once(_world, DayNight::SCENE, "DayNight");
    _overlays.sun = add_scene_once(_world, SunLight::SCENE, "Sun");
}

// The avatar stands on the entry tile from the first frame; ticks move it from there.
void Client::add_local_player() {
    if (!SceneRegistry::has(LocalPlayer::SCENE)) return;
    std::unique_ptr<Node> node = SceneRegistry::instantiate(LocalPlayer::SCENE);
    auto* player = dynamic_cast<LocalPlayer*>(node.get());
    if (!player) {
        log_error(TAG, "The local player scene is not a local player");
        return;
    }
    _entities->add_child_node(std::move(node));
    _world_state.local_player = player;
    const WorldEntry& entry = _world_state.entry;
    player->setup(entry.username, entry.tile, entry.hp_current, entry.hp_max, entry.appearance);
    if (Camera2D* camera = player->get_camera()) camera->make_current();
}

// The skills panel is handed every skill total, then every mastery total.
void Client::keep_xp_totals() {
    _character.skill_xp = XpTotals::from_dict(_world_state.entry.skills);
    _character.mastery_xp = XpTotals::from_dict(_world_state.entry.mastery_xp);
    if (SkillPanel* skills = _panels.skills.get()) {
        for (const XpTotals* totals : {&_character.skill_xp, &_character.mastery_xp})
            for (const auto& [name, xp] : totals->entries()) skills->update_skill(name, xp);
    }
}

// Each panel that shows items gets the list; the hotbar also takes the hit points, and Dash
// learns whether the Will points pay for it.
void Client::keep_inventory() {
    const WorldEntry& entry = _world_state.entry;
    _character.inventory = InventoryList::from_entries(entry.inventory);
    push_inventory(&entry.equipment);
    if (HotbarPanel* hotbar = _panels.hotbar.get()) hotbar->update_hp(entry.hp_current, entry.hp_max);
    if (HUD* hud = _panels.hud.get()) hud->set_dash_wp_enabled(entry.wp_current);
    if (WillHotbarPanel* will = _panels.will_bar.get()) will->update_wp(entry.wp_current, entry.wp_max);
}

void Client::keep_will_level() {
    _character.will_level = _world_state.entry.will_level;
}

void Client::push_mastery_levels() {
    if (MasteryPanel* masteries = _panels.masteries.get())
        masteries->set_levels(_world_state.entry.masteries);
}

// A login payload that lists the unlocked echoes lets the masteries window and the Will picker
// know them before the first echo message; one without keeps the empty list.
void Client::keep_unlocked_echoes() {
    if (!_world_state.entry.echoes_unlocked) return;
    _character.echoes_unlocked = *_world_state.entry.echoes_unlocked;
    if (MasteryPanel* masteries = _panels.masteries.get())
        masteries->set_echoes_unlocked(_character.echoes_unlocked);
}
