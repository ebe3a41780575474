// ItemStack's map form.
#include "shared/classes/item_stack.h"

#include "platform/core/log.h"

// Writes the same two keys that from_dict reads, so a stack with a quantity of at least 1 survives
// the round trip unchanged.
Dictionary ItemStack::to_dict() const {
    Dictionary d;
    d["item_id"] = item_id;
    d["quantity"] = quantity;
    return d;
}

std::optional<ItemStack> ItemStack::from_dict(const Dictionary& map) {
    ItemStack stack(map.get_string("item_id", ""), map.get_int("quantity", 1));
    // The check runs after defaults are filled in, so a missing quantity passes as 1 while an
    // explicit 0 is refused.
    if (stack.quantity < 1) {
        log_warning("ItemStack", str_format("Refused quantity %lld for item %s",
                                            static_cast<long long>(stack.quantity), stack.item_id.c_str()));
        return std::nullopt;
    }
    return stack;
}
