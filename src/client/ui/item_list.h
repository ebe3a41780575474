// Rebuilding the plain lists of the item windows: emptied at once (a freed row must not take
// a press in the same frame) and refilled with rows or labels.
#pragma once

#include "platform/core/variant.h"

class Control;
class ItemRow;
class Label;

class ItemList {
public:
    // Frees every child of the list now.
    static void clear(Control* list);
    static ItemRow* add_row(Control* list);
    // A plain label "ListLabel" with the text as it is, no markup.
    static Label* add_label(Control* list, const String& text);
    // The n-th child as a row, or nullptr.
    static ItemRow* row_at(const Control* list, int index);
};
