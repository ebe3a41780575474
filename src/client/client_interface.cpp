// The interface at world entry: the HUD and every panel created once, in one order, each wired
// right after it is made, and the client's handlers of what the panels ask for. A panel whose
// scene is not registered is skipped; its step is then a no-op.
#include <algorithm>
#include <cmath>

#include "client/client.h"
#include "client/cutscenes/cutscene_actors.h"
#include "client/input/click_handler.h"
#include "client/network_handler.h"
#include "client/ui/bank_panel.h"
#include "client/ui/character_panel.h"
#include "client/ui/chat_panel.h"
#include "client/ui/cutscene_player.h"
#include "client/ui/dialogue_box.h"
#include "client/ui/echo_hotbar_panel.h"
#include "client/ui/echo_panel.h"
#include "client/ui/feedback_panel.h"
#include "client/ui/hotbar_panel.h"
#include "client/ui/hud.h"
#include "client/ui/mastery_panel.h"
#include "client/ui/minimap.h"
#include "client/ui/note_reader.h"
#include "client/ui/npc_dialogue_panel.h"
#include "client/ui/quest_journal.h"
#include "client/ui/quest_list_row.h"
#include "client/ui/quest_tracker.h"
#include "client/ui/settings_panel.h"
#include "client/ui/shop_panel.h"
#include "client/ui/skill_panel.h"
#include "client/ui/smithing_panel.h"
#include "client/ui/tip_popup.h"
#include "client/ui/trade_panel.h"
#include "client/ui/will_hotbar_panel.h"
#include "client/ui/will_picker.h"
#include "client/ui/will_tutorial.h"
#include "client/ui/world_context_menu.h"
#include "client/ui/xp_drops.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/core/scene_tree.h"
#include "platform/ui/markup.h"
#include "shared/examine_db.h"
#include "shared/item_db.h"
#include "shared/xp_table.h"

namespace {

constexpr const char* TAG = "Client";

constexpr const char* CHARACTER_PANEL_SCENE = "client/ui/CharacterPanel";
constexpr const char* BANK_WINDOW_SCENE = "client/ui/BankPanel";
constexpr const char* SHOP_WINDOW_SCENE = "client/ui/ShopPanel";
constexpr const char* CRAFTING_WINDOW_SCENE = "client/ui/SmithingPanel";
constexpr const char* TRADE_WINDOW_SCENE = "client/ui/TradePanel";

template <typename T>
void register_panel(const char* path) {
    SceneRegistry::register_scene(path, [] { return std::make_unique<T>(); });
}

}  // namespace

void Client::register_interface_scenes() {
    HUD::register_scene();
    Minimap::register_scene();
    DialogueBox::register_scene();
    WillTutorial::register_scene();
    QuestJournal::register_scene();
    QuestListRow::register_scene();
    QuestTracker::register_scene();
    CutscenePlayer::register_scene();
    CutsceneActors::register_scenes();
    TipPopup::register_scene();
    NoteReader::register_scene();
    SkillPanel::register_scene();
    MasteryPanel::register_scene();
    EchoPanel::register_scene();
    register_panel<CharacterPanel>(CHARACTER_PANEL_SCENE);
    register_panel<BankPanel>(BANK_WINDOW_SCENE);
    register_panel<ShopPanel>(SHOP_WINDOW_SCENE);
    register_panel<SmithingPanel>(CRAFTING_WINDOW_SCENE);
    register_panel<TradePanel>(TRADE_WINDOW_SCENE);
    SettingsPanel::register_scene();
    XpDrops::register_scene();
    FeedbackPanel::register_scene();
    ChatPanel::register_scene();
    NpcDialoguePanel::register_scene();
    WorldContextMenu::register_scene();
    HotbarPanel::register_scene();
    WillHotbarPanel::register_scene();
    WillPicker::register_scene();
    // Built on request only: nothing in the interface shows it yet.
    EchoHotbarPanel::register_scene();
}

template <typename T>
T* Client::add_panel(std::string_view scene_path, Node* parent) {
    if (!SceneRegistry::has(scene_path)) return nullptr;
    std::unique_ptr<Node> node = SceneRegistry::instantiate(scene_path);
    auto* typed = dynamic_cast<T*>(node.get());
    if (!typed) {
        log_error(TAG, str_format("Scene %.*s is not the expected panel.",
                                  static_cast<int>(scene_path.size()), scene_path.data()));
        return nullptr;
    }
    (parent ? parent : _ui)->add_child_node(std::move(node));
    return typed;
}

// Each step creates its panel when there is none yet and wires what the panel sends; the HUD is
// new on every run, so the HUD's own connections are made on every run, in their steps.
void Client::build_interface() {
    NetworkHandler* nh = _network_handler;

    // 1. HUD, in the old one's place among the panels.
    int hud_index = -1;
    if (HUD* old = _panels.hud.get()) {
        hud_index = old->get_index();
        old->queue_free();
    }
    _panels.hud.reset();
    _panels.minimap.reset();
    HUD* hud = add_panel<HUD>(HUD::SCENE);
    if (hud) {
        if (hud_index >= 0) _ui->move_child(hud, hud_index);
        _panels.hud = hud;
        // A toast is plain text; copied into the chat log it must not open markup.
        hud->toast_posted.connect(this,
                                  [this](const String& m) { post_game_message(Markup::escape_markup(m)); });
        hud->will_button_pressed.connect(this, &Client::_on_will_button_pressed);
        hud->echo_panel_toggled.connect(this, &Client::_on_echo_panel_toggled);
        hud->dash_activated.connect(this, &Client::_on_dash_activated);
        hud->auto_retaliate_toggled.connect(this, [this](bool on) { _world_state.auto_retaliate = on; });
        hud->set_auto_retaliate(_world_state.auto_retaliate);
        // The server flips its own flag: the new state is not sent.
        hud->run_toggled.connect(this, [nh](bool) { nh->send_toggle_run(); });
    }

    // 2. Minimap, under the HUD.
    if (hud) {
        if (Minimap* minimap = add_panel<Minimap>(Minimap::SCENE, hud)) {
            _panels.minimap = minimap;
            minimap->setup([this] { return _minimap_view(); });
            minimap->walk_requested.connect(this, &Client::_on_minimap_walk_requested);
        }
    }

    // 3. Dialogue box.
    if (!_panels.dialogue_box.get()) {
        if (DialogueBox* box = add_panel<DialogueBox>(DialogueBox::SCENE)) {
            _panels.dialogue_box = box;
            box->dialogue_advanced.connect(this, &Client::_on_dialogue_advanced);
        }
    }

    // 4. Will tutorial: nothing listens to its end.
    if (!_panels.will_tutorial.get()) _panels.will_tutorial = add_panel<WillTutorial>(WillTutorial::SCENE);

    // 5. Quest journal, and the HUD's button for it.
    if (!_panels.quest_journal.get()) _panels.quest_journal = add_panel<QuestJournal>(QuestJournal::SCENE);
    if (hud) hud->quests_toggled.connect(this, &Client::_on_quests_toggled);

    // 6. Quest tracker: it listens to the settings itself.
    if (!_panels.quest_tracker.get()) _panels.quest_tracker = add_panel<QuestTracker>(QuestTracker::SCENE);

    // 7. Cutscene player.
    const bool new_cutscene = !_panels.cutscene_player.get();
    if (new_cutscene) _panels.cutscene_player = add_panel<CutscenePlayer>(CutscenePlayer::SCENE);

    // 8. Tip popup: no tip is shown, or counted as seen, while a cutscene plays.
    if (!_panels.tip_popup.get()) {
        if (TipPopup* tips = add_panel<TipPopup>(TipPopup::SCENE)) {
            _panels.tip_popup = tips;
            tips->set_hold([this] {
                const CutscenePlayer* cutscene = _panels.cutscene_player.get();
                return cutscene && cutscene->is_playing();
            });
        }
    }

    // 9. Note reader.
    if (!_panels.note_reader.get()) _panels.note_reader = add_panel<NoteReader>(NoteReader::SCENE);

    // 10. The right-click tip, once per client scene; during a cutscene it is dropped for good.
    if (!_right_click_tip_timer_started) {
        _right_click_tip_timer_started = true;
        if (SceneTree* tree = get_tree())
            tree->create_timer(
                RIGHT_CLICK_TIP_DELAY, [this] { _show_tip("right_click"); }, this);
    }

    // 11. The cutscene's events and its end.
    if (CutscenePlayer* cutscene = _panels.cutscene_player.get(); cutscene && new_cutscene) {
        cutscene->cutscene_event_fired.connect(this, &Client::_on_cutscene_event);
        cutscene->cutscene_finished.connect(this, &Client::_on_cutscene_finished);
    }

    // 12. Skills panel, and the HUD's button for it.
    if (!_panels.skills.get()) _panels.skills = add_panel<SkillPanel>(SkillPanel::SCENE);
    if (hud) hud->skills_panel_toggled.connect(this, &Client::_on_skills_toggled);

    // 13. Masteries panel: its key is the client's.
    if (!_panels.masteries.get()) _panels.masteries = add_panel<MasteryPanel>(MasteryPanel::SCENE);
    // 14. Echo panel.
    if (!_panels.echo_panel.get()) {
        if (EchoPanel* echoes = add_panel<EchoPanel>(EchoPanel::SCENE)) {
            _panels.echo_panel = echoes;
            echoes->echo_equip_confirmed.connect(
                this, [nh](int slot, const String& id) { nh->send_echo_equip(slot, id); });
        }
    }

    // 15. Character panel.
    CharacterPanel* character = _panels.character_panel.get();
    const bool new_character = !character;
    if (!character) {
        _panels.character_panel = character = add_panel<CharacterPanel>(CHARACTER_PANEL_SCENE);
        if (character) {
            character->close_requested.connect(this, &Client::_on_char_panel_closed);
            character->item_action_requested.connect(this, &Client::_on_item_action_requested);
            character->unequip_requested.connect(this, [nh](const String& slot) { nh->send_unequip(slot); });
            character->slot_left_clicked.connect(this, &Client::_on_inventory_slot_clicked_for_sell);
            character->shop_action_requested.connect(this, &Client::_on_shop_inventory_action);
        }
    }

    // 16. Bank window.
    if (!_panels.bank_window.get()) {
        if (BankPanel* bank = add_panel<BankPanel>(BANK_WINDOW_SCENE)) {
            _panels.bank_window = bank;
            bank->deposit_requested.connect(this, [nh](int slot, int qty) { nh->send_deposit(slot, qty); });
            bank->withdraw_requested.connect(this,
                                             [nh](const String& id, int qty) { nh->send_withdraw(id, qty); });
        }
    }

    // 17. Shop window.
    if (!_panels.shop_window.get()) {
        if (ShopPanel* shop = add_panel<ShopPanel>(SHOP_WINDOW_SCENE)) {
            _panels.shop_window = shop;
            shop->buy_requested.connect(this, [nh](const String& shop_id, const String& id, int qty) {
                nh->send_buy_item(shop_id, id, qty);
            });
            shop->sell_requested.connect(this, [nh](const String& shop_id, const String& id, int qty) {
                nh->send_sell_item(shop_id, id, qty);
            });
            shop->closed.connect(this, [this] {
                if (CharacterPanel* c = _panels.character_panel.get()) c->set_sell_mode(false);
            });
        }
    }

    // 18. Crafting window; the character panel's craft_window_requested opens it.
    const bool new_crafting = !_panels.crafting_window.get();
    if (new_crafting) {
        if (SmithingPanel* crafting = add_panel<SmithingPanel>(CRAFTING_WINDOW_SCENE)) {
            _panels.crafting_window = crafting;
            crafting->make_requested.connect(this,
                                             [nh](const String& station, const String& recipe, int count) {
                                                 nh->send_station_craft(station, recipe, count);
                                             });
        }
    }
    if (character && (new_character || new_crafting) && _panels.crafting_window.get())
        character->craft_window_requested.connect(this, &Client::_on_craft_window_requested);

    // 19. Trade window.
    if (!_panels.trade_window.get()) {
        if (TradePanel* trade = add_panel<TradePanel>(TRADE_WINDOW_SCENE)) {
            _panels.trade_window = trade;
            trade->offer_updated.connect(this, [nh](const Array& items) { nh->send_trade_offer(items); });
            trade->confirmed.connect(this, [nh] { nh->send_trade_confirm(); });
            trade->cancelled.connect(this, &Client::_on_trade_cancelled);
        }
    }

    // 20. Settings panel; Feedback hides it and opens the feedback form.
    if (!_panels.settings_panel.get()) {
        if (SettingsPanel* settings = add_panel<SettingsPanel>(SettingsPanel::SCENE)) {
            _panels.settings_panel = settings;
            settings->logout_requested.connect(this, [nh] { nh->send_logout(); });
            settings->feedback_requested.connect(this, [this] {
                if (SettingsPanel* s = _panels.settings_panel.get()) s->hide();
                open_feedback("");
            });
        }
    }

    // 21. XP drops.
    if (!_panels.xp_drops.get()) _panels.xp_drops = add_panel<XpDrops>(XpDrops::SCENE);

    // 22. Feedback panel.
    if (!_panels.feedback_panel.get()) {
        if (FeedbackPanel* form = add_panel<FeedbackPanel>(FeedbackPanel::SCENE)) {
            _panels.feedback_panel = form;
            form->send_requested.connect(this, &Client::_on_feedback_send_requested);
        }
    }

    // 23. The HUD's Settings button.
    if (hud) hud->settings_toggled.connect(this, &Client::_on_settings_toggled);

    // 24. Chat panel: what it sends, its visibility, the HUD's chat_toggled and the game notices.
    if (!_panels.chat.get()) {
        if (ChatPanel* chat = add_panel<ChatPanel>(ChatPanel::SCENE)) {
            _panels.chat = chat;
            chat->chat_sent.connect(this, &Client::_on_chat_sent);
            chat->visibility_changed.connect(this, &Client::_on_chat_visibility_changed);
            game_message_posted.connect(
                chat, [chat](const String& text) { chat->receive_message("game", "", text); });
        }
    }
    if (hud) {
        hud->chat_toggled.connect(this, [this] {
            if (ChatPanel* chat = _panels.chat.get()) chat->toggle_visible();
        });
    }

    // 25. NPC choice dialogue; closed does nothing.
    if (!_panels.npc_dialogue.get()) {
        if (NpcDialoguePanel* choices = add_panel<NpcDialoguePanel>(NpcDialoguePanel::SCENE)) {
            _panels.npc_dialogue = choices;
            choices->choice_made.connect(this, &Client::_on_npc_dialogue_choice);
        }
    }

    // 26. World context menu: the click handler asks for it, its choice comes back by index.
    if (!_panels.context_menu.get()) {
        if (WorldContextMenu* menu = add_panel<WorldContextMenu>(WorldContextMenu::SCENE)) {
            _panels.context_menu = menu;
            menu->option_index_selected.connect(this, [this](int index, const String& label, Vector2i tile) {
                _on_context_option_selected(label, tile, index);
            });
            if (_click_handler)
                _click_handler->context_menu_requested.connect(this, &Client::_on_context_menu_requested);
        }
    }

    // 27. Consumable hotbar; the character panel's hotbar_assigned fills its slots.
    HotbarPanel* hotbar = _panels.hotbar.get();
    const bool new_hotbar = !hotbar;
    if (!hotbar) {
        _panels.hotbar = hotbar = add_panel<HotbarPanel>(HotbarPanel::SCENE);
        if (hotbar) {
            hotbar->assign_slot_requested.connect(this, &Client::_on_hotbar_assign_requested);
            hotbar->use_slot_requested.connect(this, &Client::_on_hotbar_use_requested);
        }
    }
    if (character && hotbar && (new_character || new_hotbar)) {
        character->hotbar_assigned.connect(this, [this](int slot, const String& item_id) {
            if (HotbarPanel* h = _panels.hotbar.get()) h->set_slot(slot, item_id);
        });
    }

    // 28. Will bar; an empty slot asks for the picker.
    if (!_panels.will_bar.get()) {
        if (WillHotbarPanel* will = add_panel<WillHotbarPanel>(WillHotbarPanel::SCENE)) {
            _panels.will_bar = will;
            will->use_spell_requested.connect(this, &Client::_on_use_spell_requested);
            will->use_buff_requested.connect(this, [nh](const String& id) { nh->send_toggle_buff(id); });
            will->use_echo_requested.connect(this, &Client::_on_use_echo_requested);
            will->assign_slot_requested.connect(this, &Client::open_will_picker);
        }
    }

    // 29. Will picker.
    if (!_panels.will_picker.get()) {
        if (WillPicker* picker = add_panel<WillPicker>(WillPicker::SCENE)) {
            _panels.will_picker = picker;
            picker->item_selected.connect(this, &Client::_on_will_picker_item_selected);
        }
    }
    // 30. The HUD's inventory and equipment buttons.
    if (hud) {
        hud->inventory_toggled.connect(this, &Client::_on_inventory_toggled);
        hud->equipment_toggled.connect(this, &Client::_on_equipment_toggled);
    }

    // A window made later must not hide one the player has just been shown.
    for (const auto& panel : _ui->get_children())
        if (auto* window = dynamic_cast<Control*>(panel.get())) {
            const bool done = std::any_of(_raised_windows.begin(), _raised_windows.end(),
                                          [window](const NodeRef<Control>& r) { return r.get() == window; });
            if (!done) _raise_when_shown(window);
        }
}

void Client::_raise_when_shown(Control* window) {
    std::erase_if(_raised_windows, [](const NodeRef<Control>& r) { return !r.get(); });
    _raised_windows.emplace_back(window);
    // The tracker and the world menu's own root are always there; only the menu's popup shows.
    if (window == _panels.context_menu.get() || window == _panels.quest_tracker.get()) return;
    NodeRef<Control> ref(window);
    const auto raise = [this, ref] {
        Control* w = ref.get();
        if (!w || !w->is_visible()) return;
        // Windows that show and hide only their frame count as shown with it.
        if (const auto* frame = w->get_node_as<Control>("Panel"); frame && !frame->is_visible()) return;
        if (w->get_parent() == _ui) _ui->move_child(w, -1);
        const bool asked_for = w != _panels.tip_popup.get() && w != _panels.cutscene_player.get();
        if (WorldContextMenu* menu = _panels.context_menu.get(); menu && asked_for) menu->hide_menu();
    };
    window->visibility_changed.connect(this, raise);
    if (auto* frame = window->get_node_as<Control>("Panel")) frame->visibility_changed.connect(this, raise);
}

// ---- what the panels ask for ----

void Client::post_game_message(const String& text) {
    game_message_posted.emit(text);
}

std::optional<MinimapView> Client::_minimap_view() const {
    const auto* me = dynamic_cast<const Node2D*>(_world_state.local_player.get());
    if (!me) return std::nullopt;
    MinimapView view{me->get_global_position(), {}};
    const auto add = [&view](const Node* node, const char* kind) {
        if (const auto* n = dynamic_cast<const Node2D*>(node))
            view.dots.push_back({n->get_global_position(), kind});
    };
    if (const SceneTree* tree = get_tree()) {
        for (const Node* npc : tree->get_nodes_in_group("shop_npc")) {
            const auto* n = dynamic_cast<const Node2D*>(npc);
            if (!n) {
                log_error(TAG, str_format("Minimap: shop_npc member %s is not a 2-D node",
                                          npc->get_name().c_str()));
                continue;
            }
            if (n->is_visible_in_tree()) add(n, "npc");
        }
    }
    for (const auto& [id, ref] : _world_state.enemies) add(ref.get(), "enemy");
    for (const auto& [id, ref] : _world_state.remote_players) add(ref.get(), "player");
    for (const auto& [id, ref] : _world_state.ground_items) add(ref.get(), "item");
    add(me, "self");
    return view;
}

void Client::_on_minimap_walk_requested(Vector2i tile) {
    set_dash_mode(false);
    request_move(tile);
}

// Examine texts come from zone files as well as the catalogue: shown as written.
void Client::show_examine(const String& text) {
    if (!text.empty()) post_game_message(Markup::escape_markup(text));
}

void Client::_on_item_action_requested(int slot, const String& action) {
    if (action == "read") {
        _read_item(slot);
    } else if (action == "examine") {
        // Only a slot of the list that holds an item has something to say.
        if (const std::optional<InventoryItem>& entry = _character.inventory.slot(slot))
            show_examine(ExamineDB::item(entry->item_id));
    } else {
        _network_handler->send_use_item(slot, action);
    }
}

Dictionary Client::mastery_levels() const {
    Dictionary levels;
    for (const auto& [name, xp] : _character.mastery_xp.entries())
        levels[name] = XPTable::get_mastery_level(xp);
    return levels;
}

void Client::_on_craft_window_requested(const String& station, const String& group) {
    if (SmithingPanel* crafting = _panels.crafting_window.get())
        crafting->open(station, _character.inventory.to_entries(), mastery_levels(), group);
}

// Hidden at once: the server's answer is not awaited.
void Client::_on_dialogue_advanced() {
    _network_handler->send_dialogue_advance();
}

void Client::_on_npc_dialogue_choice(const String& action, const String& param) {
    if (action == "open_shop") _network_handler->send_open_shop(param);
}

void Client::_on_cutscene_event(const String& name) {
    if (name == "bond") {
        _network_handler->send_quest_interact("wisp");
        return;
    }
    log_warning(TAG, str_format("Unhandled cutscene event '%s'", name.c_str()));
}

void Client::_on_trade_cancelled() {
    _network_handler->send_open_trade(0);
    if (TradePanel* trade = _panels.trade_window.get()) trade->hide();
}

void Client::_on_hotbar_assign_requested(int hotbar_slot) {
    CharacterPanel* character = _panels.character_panel.get();
    _close_menus(character);
    if (character) character->open_for_assign(hotbar_slot);
}

// Every hotbar item is eaten, whatever its kind: the server decides what eating it does.
void Client::_on_hotbar_use_requested(int /*hotbar_slot*/, const String& /*item_id*/, int inv_slot) {
    _network_handler->send_use_item(inv_slot, "eat");
}

// The next attack uses it; the server hears of it only then.
void Client::_on_use_spell_requested(const String& spell_id) {
    _character.active_spell_id = spell_id;
    if (WillHotbarPanel* will = _panels.will_bar.get()) will->notify_active_spell(spell_id);
}

void Client::open_will_picker(int hotbar_slot) {
    WillPicker* picker = _panels.will_picker.get();
    if (!picker) return;
    picker->open(hotbar_slot, _character.will_level, _character.echoes_unlocked);
}

int Client::equipped_echo_index(const std::array<String, 2>& slots, const String& echo_id) {
    if (echo_id.empty()) return -1;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == echo_id) return static_cast<int>(i);
    return -1;
}

// A slot the server has not opened yet is never asked for: it would refuse the echo there.
int Client::echo_slot_for(const std::array<String, 2>& slots, int slots_available, const String& echo_id) {
    if (const int held = equipped_echo_index(slots, echo_id); held >= 0) return held;
    const int open = std::clamp(slots_available, 0, static_cast<int>(slots.size()));
    for (int i = 0; i < open; ++i)
        if (slots[static_cast<size_t>(i)].empty()) return i;
    return 0;
}

void Client::_on_use_echo_requested(const String& echo_id) {
    const int slot = equipped_echo_index(_character.echo_slots, echo_id);
    if (slot < 0) {
        post_game_message("Echo not synced. Re-assign it from the picker.");
        return;
    }
    _network_handler->send_echo_activate(slot);
}

void Client::_on_will_picker_item_selected(int hotbar_slot, const String& type, const String& id) {
    if (WillHotbarPanel* will = _panels.will_bar.get()) will->set_slot(hotbar_slot, type, id);
    if (type == "echo")
        _network_handler->send_echo_equip(
            echo_slot_for(_character.echo_slots, _character.echo_slots_available, id), id);
}

// ---- the panel family: one menu open at a time ----

void Client::_close_menus(const Node* keep) {
    if (SkillPanel* s = _panels.skills.get(); s && s != keep) s->hide();
    if (CharacterPanel* c = _panels.character_panel.get(); c && c != keep) c->hide();
    if (QuestJournal* j = _panels.quest_journal.get(); j && j != keep) j->hide();
    if (EchoPanel* e = _panels.echo_panel.get(); e && e != keep) e->close();
    if (SettingsPanel* s = _panels.settings_panel.get(); s && s != keep) s->hide();
}

void Client::toggle_character_view(const String& view) {
    CharacterPanel* character = _panels.character_panel.get();
    if (!character) return;
    if (character->is_showing(view)) {
        character->hide();
        return;
    }
    if (!character->is_visible()) _close_menus(character);
    character->open_to(view);
}

void Client::_on_inventory_toggled() {
    toggle_character_view("inventory");
}

void Client::_on_equipment_toggled() {
    toggle_character_view("equipment");
}

void Client::_on_char_panel_closed() {
    if (CharacterPanel* character = _panels.character_panel.get()) character->hide();
}

void Client::_on_settings_toggled() {
    SettingsPanel* settings = _panels.settings_panel.get();
    if (!settings) return;
    if (!settings->is_visible()) _close_menus(settings);
    settings->toggle_visible();
}

void Client::_on_skills_toggled() {
    SkillPanel* skills = _panels.skills.get();
    if (!skills) return;
    if (!skills->is_visible()) _close_menus(skills);
    skills->toggle_visible();
}

void Client::_on_echo_panel_toggled() {
    EchoPanel* echoes = _panels.echo_panel.get();
    if (!echoes) return;
    if (!echoes->is_open()) _close_menus(echoes);
    echoes->toggle();
}

void Client::_on_quests_toggled() {
    QuestJournal* journal = _panels.quest_journal.get();
    if (!journal) return;
    if (!journal->is_visible()) _close_menus(journal);
    journal->toggle();
}
