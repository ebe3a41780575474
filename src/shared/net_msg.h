// The message types of the client/server protocol. The ordinals are the wire numbers and
// their count is the protocol number, so the list below is the single source of both.
#pragma once

#include <cstdint>

// X(name, direction) per message, R(name) for a retired ordinal, in wire order. Entries may only be appended:
// every ordinal is on the wire.
// clang-format off
#define NET_MSG_TYPES(X, R)                               \
    /* requests of the client */                          \
    X(MSG_LOGIN, TO_SERVER)                               \
    X(MSG_RECONNECT, TO_SERVER)                           \
    X(MSG_CREATE_CHARACTER, TO_SERVER)                    \
    X(MSG_SELECT_CHARACTER, TO_SERVER)                    \
    X(MSG_MOVE, TO_SERVER)                                \
    X(MSG_ATTACK, TO_SERVER)                              \
    X(MSG_CAST_SPELL, TO_SERVER)                          \
    X(MSG_TOGGLE_BUFF, TO_SERVER)                         \
    X(MSG_USE_ITEM, TO_SERVER)                            \
    X(MSG_OPEN_SHOP, TO_SERVER)                           \
    X(MSG_BUY_ITEM, TO_SERVER)                            \
    X(MSG_SELL_ITEM, TO_SERVER)                           \
    X(MSG_OPEN_TRADE, TO_SERVER)                          \
    X(MSG_TRADE_OFFER, TO_SERVER)                         \
    X(MSG_TRADE_CONFIRM, TO_SERVER)                       \
    X(MSG_CHAT, TO_SERVER)                                \
    X(MSG_OPEN_BANK, TO_SERVER)                           \
    X(MSG_DEPOSIT, TO_SERVER)                             \
    X(MSG_WITHDRAW, TO_SERVER)                            \
    X(MSG_TALK_NPC, TO_SERVER)                            \
    X(MSG_DIALOGUE_ADVANCE, TO_SERVER)                    \
    X(MSG_INTERACT_WISP, TO_SERVER)                       \
    X(MSG_LOOT, TO_SERVER)                                \
    X(MSG_FISH_START, TO_SERVER)                          \
    X(MSG_COOK_START, TO_SERVER)                          \
    X(MSG_DASH, TO_SERVER)                                \
    X(MSG_CHOP, TO_SERVER)                                \
    X(MSG_MINE, TO_SERVER)                                \
    X(MSG_ECHO_EQUIP, TO_SERVER)                          \
    X(MSG_ECHO_ACTIVATE, TO_SERVER)                       \
    X(MSG_TOGGLE_RUN, TO_SERVER)                          \
    X(MSG_STATION_CRAFT, TO_SERVER)                       \
    X(MSG_PICK, TO_SERVER)                                \
    X(MSG_PICKPOCKET, TO_SERVER)                          \
    X(MSG_FARM_ACTION, TO_SERVER)                         \
    X(MSG_USE_ENTRANCE, TO_SERVER)                        \
    X(MSG_QUEST_INTERACT, TO_SERVER)                      \
    X(MSG_PUZZLE_INTERACT, TO_SERVER)                     \
    /* messages of the server (the ping goes the other way) */ \
    X(MSG_LOGIN_OK, TO_CLIENT)                            \
    X(MSG_LOGIN_FAIL, TO_CLIENT)                          \
    X(MSG_RECONNECT_OK, TO_CLIENT)                        \
    X(MSG_TICK_STATE, TO_CLIENT)                          \
    X(MSG_COMBAT_HIT, TO_CLIENT)                          \
    X(MSG_COMBAT_MISS, TO_CLIENT)                         \
    X(MSG_PLAYER_DIED, TO_CLIENT)                         \
    X(MSG_XP_GAIN, TO_CLIENT)                             \
    X(MSG_LEVEL_UP, TO_CLIENT)                            \
    X(MSG_INVENTORY_UPDATE, TO_CLIENT)                    \
    X(MSG_WILL_UPDATE, TO_CLIENT)                         \
    X(MSG_BUFF_APPLIED, TO_CLIENT)                        \
    X(MSG_BUFF_REMOVED, TO_CLIENT)                        \
    X(MSG_CHAT_MESSAGE, TO_CLIENT)                        \
    X(MSG_SHOP_DATA, TO_CLIENT)                           \
    X(MSG_TRADE_UPDATE, TO_CLIENT)                        \
    X(MSG_BANK_DATA, TO_CLIENT)                           \
    X(MSG_ENEMY_DIED, TO_CLIENT)                          \
    X(MSG_ITEM_DROP, TO_CLIENT)                           \
    X(MSG_LOOT_TAKEN, TO_CLIENT)                          \
    X(MSG_ENTITY_SPAWN, TO_CLIENT)                        \
    X(MSG_ENTITY_DESPAWN, TO_CLIENT)                      \
    X(MSG_PATH_BLOCKED, TO_CLIENT)                        \
    X(MSG_INSUFFICIENT_WP, TO_CLIENT)                     \
    X(MSG_INSUFFICIENT_COINS, TO_CLIENT)                  \
    X(MSG_QUEST_UPDATE, TO_CLIENT)                        \
    X(MSG_DIALOGUE_START, TO_CLIENT)                      \
    X(MSG_DIALOGUE_END, TO_CLIENT)                        \
    X(MSG_CHARACTER_LIST, TO_CLIENT)                      \
    X(MSG_INVENTORY_FULL, TO_CLIENT)                      \
    X(MSG_PING, TO_SERVER)                                \
    X(MSG_PONG, TO_CLIENT)                                \
    X(MSG_ENERGY_ORB_SPAWN, TO_CLIENT)                    \
    X(MSG_ENERGY_ABSORBED, TO_CLIENT)                     \
    X(MSG_PLAYER_DASHED, TO_CLIENT)                       \
    X(MSG_SKULLED, TO_CLIENT)                             \
    X(MSG_SKULL_CLEARED, TO_CLIENT)                       \
    X(MSG_PLAYER_SKULLED, TO_CLIENT)                      \
    X(MSG_PLAYER_UNSKULLED, TO_CLIENT)                    \
    X(MSG_PVP_DEATH, TO_CLIENT)                           \
    /* retired: nothing is sent under it, but it keeps the later numbers in place */ \
    R(RESERVED_78)                                        \
    X(MSG_RESOURCE_DEPLETED, TO_CLIENT)                   \
    X(MSG_RESOURCE_RESPAWNED, TO_CLIENT)                  \
    X(MSG_ECHO_UNLOCKED, TO_CLIENT)                       \
    X(MSG_ECHO_EQUIPPED, TO_CLIENT)                       \
    X(MSG_ECHO_EQUIP_FAILED, TO_CLIENT)                   \
    X(MSG_ECHO_ACTIVATED, TO_CLIENT)                      \
    X(MSG_ECHO_ACTIVATION_FAILED, TO_CLIENT)              \
    X(MSG_ECHO_CHARGE_CHANGED, TO_CLIENT)                 \
    X(MSG_ECHO_STATE, TO_CLIENT)                          \
    X(MSG_ENERGY_AXE_SWEEP, TO_CLIENT)                    \
    X(MSG_FARM_STATE, TO_CLIENT)                          \
    X(MSG_PUZZLE_STATE, TO_CLIENT)                        \
    X(MSG_ENEMY_SPECIAL, TO_CLIENT)                       \
    /* session end and entity info */                    \
    X(MSG_LOGOUT, TO_SERVER)                              \
    X(MSG_LOGGED_OUT, TO_CLIENT)                          \
    X(MSG_ENTITY_INFO, TO_CLIENT)                         \
    /* feedback */                                        \
    X(MSG_FEEDBACK, TO_SERVER)
// clang-format on

class NetMsg {
public:
#define NET_MSG_ENUM_ENTRY(name, ...) name,
    enum class MsgType : int32_t { NET_MSG_TYPES(NET_MSG_ENUM_ENTRY, NET_MSG_ENUM_ENTRY) };
#undef NET_MSG_ENUM_ENTRY

    // Which way a message travels; the reserved ordinal goes nowhere.
    enum class Direction { NONE, TO_SERVER, TO_CLIENT };

    // One plain-int constant per message, as handlers switch on the wire integer; a retired
    // ordinal gets none, so nothing can send it.
#define NET_MSG_CONSTANT(name, dir) static constexpr int32_t name = static_cast<int32_t>(MsgType::name);
#define NET_MSG_NO_CONSTANT(name)
    NET_MSG_TYPES(NET_MSG_CONSTANT, NET_MSG_NO_CONSTANT)
#undef NET_MSG_NO_CONSTANT
#undef NET_MSG_CONSTANT

    // Number of ordinals, the reserved one included; this is the protocol number.
#define NET_MSG_COUNT_ENTRY(name, ...) +1
    static constexpr int32_t MEMBER_COUNT = 0 NET_MSG_TYPES(NET_MSG_COUNT_ENTRY, NET_MSG_COUNT_ENTRY);
#undef NET_MSG_COUNT_ENTRY

    static constexpr int32_t protocol_number() {
        return MEMBER_COUNT;
    }
    // NONE for the reserved ordinal and for numbers outside the enumeration.
    static Direction direction(int64_t msg_type);
};
