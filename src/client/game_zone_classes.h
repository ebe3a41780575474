// The node classes the game's zone files may name, registered once before any zone loads.
#pragma once

class ZoneObjectClasses;

class GameZoneClasses {
public:
    // Built on first use (thread-safe) and never changed afterwards, so loader workers share it.
    static const ZoneObjectClasses& get();
};
