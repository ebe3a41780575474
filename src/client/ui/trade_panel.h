// The trade window with another player: both offers as the server last sent them, the
// player's inventory rows to add to the offer, and both confirmations. The other player's
// name is shown as plain text.
#pragma once

#include "platform/core/signal.h"
#include "platform/ui/control.h"

class Button;
class Label;
class PanelContainer;
class VBoxContainer;

class TradePanel : public Control {
public:
    TradePanel();

    Signal<const Array&> offer_updated;  // ItemStackDict list
    Signal<> confirmed;
    Signal<> cancelled;

    void show_trade(const String& other_username);
    void apply_trade_update(const Dictionary& update);
    void apply_inventory(const Array& list);

    Label* get_title() const { return _title; }
    Label* get_status() const { return _status; }
    Button* get_confirm_button() const { return _confirm; }
    Button* get_cancel_button() const { return _cancel; }
    VBoxContainer* get_your_list() const { return _your_list; }
    VBoxContainer* get_their_list() const { return _their_list; }

private:
    void fill_offer(VBoxContainer* list, const Array& offer);

    Array _inventory;
    PanelContainer* _panel = nullptr;
    Label* _title = nullptr;
    VBoxContainer* _your_list = nullptr;
    VBoxContainer* _their_list = nullptr;
    Button* _confirm = nullptr;
    Button* _cancel = nullptr;
    Label* _status = nullptr;
};
