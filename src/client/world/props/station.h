// A station prop (bank, furnace, entrance, puzzle dial, arrival marker...): its image and tiles;
// its rules come from the zone's station records.
#pragma once

#include "client/world/props/zone_prop.h"

class Station : public ZoneProp {
public:
    explicit Station(String name = "Station") : ZoneProp(std::move(name)) {}

    String type = "bank";
    String shop_id;
    String target_zone;
    Vector2i target_tile{-1, -1};
    String verb = "Enter";
    String requires_quest;
    String requires_state;
    String sealed_text;
    Vector2i back_tile{-1, -1};
    String back_requires_state;
    String puzzle_id;
    String piece_id;
    String examine_text;

    // The zone id and the node's name in snake case: "town_old_well".
    String station_id() const;
    // Shows one frame of the strip, clamped to the frames there are (a puzzle dial's position),
    // and stops the strip's animation so the frame stays.
    void show_frame(int index);

    static void register_zone_class(ZoneObjectClasses& classes);

protected:
    void _start() override;
};
