// The echo state the server sends: the two equipped echoes, how many echo slots are open and
// which echoes the player has unlocked, read once for every panel that shows it.
#pragma once

#include <array>
#include <vector>

#include "platform/core/variant.h"

struct EchoState {
    static constexpr size_t EQUIPPED_SLOTS = 2;

    std::array<String, EQUIPPED_SLOTS> equipped{"", ""};
    int slots_available = 1;
    std::vector<String> unlocked;

    // Every key has its default; an equipped entry that is missing or not a string is an empty
    // slot, and unlocked entries that are not strings are skipped.
    static EchoState parse(const Dictionary& payload);

    // "echo_slots_available", 1 when missing or not a number.
    static int read_slots_available(const Dictionary& payload);
    // The string members of a list of echo ids, in order.
    static std::vector<String> string_ids(const Array& ids);
};
