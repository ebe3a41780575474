// Reading: readable items, notes and signs. Text from zone files and the catalogue is shown as
// plain text in the note window, and escaped before it joins the game messages' markup.
#include "client/client.h"
#include "client/ui/note_reader.h"
#include "client/world/props/decor.h"
#include "platform/core/log.h"
#include "platform/ui/markup.h"
#include "shared/item_db.h"

namespace {
constexpr const char* TAG = "Client";
}  // namespace

void Client::_read_item(int slot) {
    // The slot comes from a panel's press; one outside the pack never reaches the list.
    if (slot < 0 || slot >= InventoryList::SLOTS) {
        log_warning(TAG, str_format("Refused to read inventory slot %d", slot));
        return;
    }
    const std::optional<InventoryItem>& entry = _character.inventory.slot(slot);
    if (!entry) return;
    const ItemDefinition& row = ItemDB::find(entry->item_id);
    if (row.read_text.empty()) {
        log_warning(TAG, str_format("%s has nothing to read", entry->item_id.c_str()));
        return;
    }
    show_note(ItemDB::item_name(entry->item_id), String(row.read_text));
}

void Client::show_note(const String& title, const String& text) {
    NoteReader* reader = _panels.note_reader.get();
    if (!reader) {
        log_warning(TAG, str_format("No note window to show '%s' in", title.c_str()));
        return;
    }
    reader->show_note(title, text);
}

void Client::read_decor(const Decor* decor) {
    if (!decor) return;
    if (!decor->note_title.empty()) {
        show_note(decor->note_title, decor->sign_text);
        return;
    }
    read_sign(decor->sign_text);
}

void Client::read_sign(const String& text) {
    if (text.empty()) return;
    post_game_message("The sign reads: " + Markup::escape_markup(text));
}
