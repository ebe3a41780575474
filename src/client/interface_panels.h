// The client's one reference to each in-game panel, made at world entry. A reference is empty
// while its panel is not built (or was freed): callers check before they push into it.
#pragma once

#include "platform/core/node.h"

class BankPanel;
class ChatPanel;
class FeedbackPanel;
class CharacterPanel;
class CutscenePlayer;
class DialogueBox;
class EchoPanel;
class HUD;
class HotbarPanel;
class MasteryPanel;
class Minimap;
class NoteReader;
class NpcDialoguePanel;
class QuestJournal;
class QuestTracker;
class SettingsPanel;
class ShopPanel;
class SkillPanel;
class SmithingPanel;
class TipPopup;
class TradePanel;
class WillHotbarPanel;
class WillPicker;
class WillTutorial;
class WorldContextMenu;
class XpDrops;

// In the order the panels are created.
struct InterfacePanels {
    NodeRef<HUD> hud;
    // Held here for the client's own reads; it lives under the HUD and goes with it.
    NodeRef<Minimap> minimap;
    NodeRef<DialogueBox> dialogue_box;
    NodeRef<WillTutorial> will_tutorial;
    NodeRef<QuestJournal> quest_journal;
    NodeRef<QuestTracker> quest_tracker;
    NodeRef<CutscenePlayer> cutscene_player;
    NodeRef<TipPopup> tip_popup;
    NodeRef<NoteReader> note_reader;
    NodeRef<SkillPanel> skills;
    NodeRef<MasteryPanel> masteries;
    NodeRef<EchoPanel> echo_panel;
    NodeRef<CharacterPanel> character_panel;
    NodeRef<BankPanel> bank_window;
    NodeRef<ShopPanel> shop_window;
    NodeRef<SmithingPanel> crafting_window;
    NodeRef<TradePanel> trade_window;
    NodeRef<SettingsPanel> settings_panel;
    NodeRef<XpDrops> xp_drops;
    NodeRef<FeedbackPanel> feedback_panel;
    NodeRef<ChatPanel> chat;
    NodeRef<NpcDialoguePanel> npc_dialogue;
    NodeRef<WorldContextMenu> context_menu;
    NodeRef<HotbarPanel> hotbar;
    NodeRef<WillHotbarPanel> will_bar;
    NodeRef<WillPicker> will_picker;
};
