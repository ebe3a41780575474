// The rules client and game server agree on. Many values are read only by the server, which
// shares this library; they stay here so that both programs keep the same numbers.
#pragma once

#include <array>
#include <string_view>

#include "platform/core/variant.h"
#include "platform/core/vector2.h"
#include "platform/core/vector2i.h"

// The version record login and reconnect messages start from: "version" and "protocol".
using ClientVersion = Dictionary;

class Constants {
public:
    static constexpr double TICK_RATE = 0.6;  // seconds per server tick
    static constexpr int TILE_SIZE = 32;
    static constexpr int ZONE_WIDTH = 160;  // tiles
    static constexpr int ZONE_HEIGHT = 128;
    static constexpr int SERVER_PORT = 7777;
    static constexpr std::string_view SERVER_IP = "127.0.0.1";
    static constexpr std::string_view GAME_VERSION = "0.9.0";
    static constexpr std::string_view UPDATE_URL = "https://example.org/download";
    static constexpr std::string_view HOSTED_SERVER = "play.example.org";
    static constexpr int FEEDBACK_MAX_CHARS = 1500;
    static constexpr int FEEDBACK_SHOT_MAX_BYTES = 350 * 1024;
    static constexpr int FEEDBACK_SHOT_WIDTH = 960;
    static constexpr int FEEDBACK_COOLDOWN_MS = 60000;
    static constexpr std::array<std::string_view, 3> FEEDBACK_KINDS = {"bug", "idea", "other"};
    // Empty hides the feedback panel's link.
    static constexpr std::string_view COMMUNITY_INVITE_URL = "https://example.org/community";
    static constexpr int INVENTORY_SLOTS = 27;
    static constexpr int MAX_SKILL_LEVEL = 99;
    static constexpr int MAX_CHARACTERS_PER_ACCOUNT = 3;
    static constexpr int MASTERY_MAX_LEVEL = 40;
    static constexpr int ENERGY_AXE_RADIUS = 4;
    static constexpr std::array<int, 4> MASTERY_RANK_LEVELS = {10, 20, 30, 40};
    static constexpr int ECHO_SLOT_2_MASTERY_LEVEL = 20;
    static constexpr int MAX_ECHO_SLOTS = 2;
    static constexpr int PVP_DEPTH_PER_LEVEL_GAP = 5;
    static constexpr int PVP_MAX_LEVEL_GAP = 30;
    static constexpr int PVP_SKULL_DURATION_TICKS = 1000;
    static constexpr int PVP_ITEMS_KEPT_ON_DEATH = 3;
    static constexpr int ITEM_PRIVATE_TICKS = 100;
    static constexpr int ITEM_DESPAWN_TICKS = 200;
    static constexpr int ORB_DESPAWN_TICKS = 50;
    static constexpr int DASH_RANGE = 3;
    static constexpr int DASH_WP_COST = 5;
    static constexpr int AGGRO_RADIUS = 4;
    static constexpr int DEAGGRO_RADIUS = 10;
    static constexpr int RANGED_MAX_RANGE = 7;
    static constexpr int WILL_MAX_RANGE = 7;
    static constexpr int TREE_RESPAWN_TICKS = 100;
    static constexpr int HP_REGEN_TICKS = 100;
    static constexpr std::string_view BOND_DAMPENER = "stilling_fork";
    static constexpr int ORE_RESPAWN_TICKS = 150;
    static constexpr int STATION_CRAFT_TICKS = 4;
    static constexpr int LOGOUT_COMBAT_LOCK_MS = 10000;
    static constexpr int STATION_CRAFT_MAX = 28;
    static constexpr int RESOURCE_INTERACT_RANGE = 1;  // Chebyshev tiles
    static constexpr int MAX_PATH_LENGTH = 100;
    static constexpr int BROADCAST_RADIUS = 20;
    static constexpr int RATE_LIMIT_GLOBAL = 20;
    static constexpr int VIOLATION_LIMIT = 10;
    static constexpr int EAT_COOLDOWN_TICKS = 3;
    static constexpr std::string_view RESPAWN_ZONE = "town";
    static constexpr Vector2i RESPAWN_TILE = {55, 48};
    static constexpr int WP_ABSORB_T1 = 5;
    static constexpr int WP_ABSORB_T2 = 15;
    static constexpr int WP_ABSORB_T3 = 35;
    static constexpr int WP_ABSORB_T4 = 70;
    static constexpr int WP_ABSORB_T5 = 150;
    static constexpr Vector2i ELDER_TILE = {54, 31};
    static constexpr Vector2i WISP_SPAWN_TILE = {58, 43};
    static constexpr Vector2i INN_WAKE_TILE = {73, 29};
    static constexpr Vector2i SABLE_TILE = {74, 31};
    static constexpr int NPC_TALK_RANGE = 3;  // Chebyshev tiles
    static constexpr std::array<Vector2i, 3> FISHING_SPOT_TILES = {Vector2i{16, 50}, Vector2i{20, 49},
                                                                   Vector2i{24, 51}};
    static constexpr int CHAT_MAX_LENGTH = 150;
    static constexpr Vector2 CAMERA_ZOOM_MIN = {0.5, 0.5};
    static constexpr Vector2 CAMERA_ZOOM_MAX = {3.0, 3.0};
    static constexpr double CAMERA_ZOOM_STEP = 0.1;
    static constexpr double CAMERA_SMOOTH_SPEED = 8.0;
    static constexpr double LONG_PRESS_DURATION = 0.5;  // seconds
    static constexpr int CHARACTER_NAME_MIN_LENGTH = 3;
    static constexpr int CHARACTER_NAME_MAX_LENGTH = 20;
    static constexpr double AUTO_SAVE_INTERVAL = 60.0;
    static constexpr int RECONNECT_ATTEMPTS = 3;
    static constexpr double RECONNECT_DELAY = 1.0;  // seconds before each attempt
    static constexpr double SESSION_TOKEN_EXPIRY = 300.0;
    static constexpr double FADE_DURATION = 0.3;  // each half of a screen fade
    static constexpr int TICK_WARN_MS = 480;
    static constexpr int HITPOINTS_START_XP = 1154;
    static constexpr int COMBAT_SKILL_START_XP = 83;

    // Found out once at start-up, before the vibration service first reads it.
    static inline bool IS_MOBILE = false;

    // Whether an operating-system name is a handheld one ("Android", "iOS").
    static bool is_mobile_os(std::string_view os_name);
    // Start-up entry: sets IS_MOBILE from the running system's name and returns it.
    static bool init_platform(std::string_view os_name);

    // A fresh {"version", "protocol"} map per call; login and reconnect add their own keys.
    static ClientVersion client_version();
    static constexpr int get_max_wp(int will_level) { return 50 + 2 * will_level; }
};
