// Where the HUD's fixed furniture stands and the room it leaves to the windows, in interface
// pixels (the interface is at least 1280 x 720 of them at any window size): the bottom bar with
// Dash across the bottom, the hit-point, consumable and Will bars at the top left, the minimap,
// coordinates, zone badge and quest tracker down the right, and the chat at the bottom left.
#pragma once

class Control;

class InterfaceLayout {
public:
    // No window reaches below this line above the screen's bottom: the bar and Dash lie under it.
    static constexpr double BAR_LINE = 64.0;
    // The right-hand column of the minimap, coordinates, badge and tracker, with a gap.
    static constexpr double RIGHT_COLUMN = 280.0;
    // The top-left block of the hit-point bar, the consumables and the Will bar, with a gap.
    static constexpr double LEFT_BLOCK_WIDTH = 304.0;
    static constexpr double LEFT_BLOCK_HEIGHT = 212.0;
    // The chat's column at the bottom left, with a gap.
    static constexpr double CHAT_COLUMN = 456.0;
    static constexpr double TOP_MARGIN = 12.0;
    // The quest tracker's top, under the zone badge.
    static constexpr double TRACKER_TOP = 228.0;
    // The docked side panels (inventory, skills, settings): their width, and their right edge's
    // distance from the screen's right edge, left of the right-hand column.
    static constexpr double DOCK_WIDTH = 380.0;
    static constexpr double DOCK_RIGHT = RIGHT_COLUMN;

    // A window centred in the room between the chat's column and the right-hand column, above
    // the bar's line: `root` (the window's full-screen root) is laid over that room, so a panel
    // anchored to its centre (or bottom centre) sits in the middle of it.
    static void fill_room(Control* root);
};
