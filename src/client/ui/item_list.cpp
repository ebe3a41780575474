// Lists are small (a bank, an inventory), so a full rebuild per update is cheap.
#include "client/ui/item_list.h"

#include "client/ui/item_row.h"
#include "platform/core/log.h"
#include "platform/ui/label.h"

// Empties and refills a list control whose children are its only record, so a rebuild must clear
// first or new rows follow the old.
void ItemList::clear(Control* list) {
    while (list->get_child_count() > 0) list->remove_child(list->get_child(list->get_child_count() - 1));
}

// The number is the child count before adding, labels included: an empty list gives "Row0".
ItemRow* ItemList::add_row(Control* list) {
    return list->add_child(std::make_unique<ItemRow>(str_format("Row%zu", list->get_child_count())));
}

Label* ItemList::add_label(Control* list, const String& text) {
    return list->add_child(std::make_unique<Label>("ListLabel", text));
}

ItemRow* ItemList::row_at(const Control* list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list->get_child_count()) return nullptr;
    return dynamic_cast<ItemRow*>(list->get_child(index));
}
