// Gives the vibration service its way to find buttons: the interface's buttons live above the
// services, so the process entry hands `Haptics` this probe rather than the service knowing them.
#pragma once

#include "services/haptics.h"

class ButtonHaptics {
public:
    // The press signal of any `BaseButton`, nullptr for every other node.
    static Haptics::ButtonProbe probe();
    // Hands the probe to the running vibration service, if one has started. Call it before the
    // first scene is made, since only buttons entering the tree afterwards are seen.
    static void install();
};
