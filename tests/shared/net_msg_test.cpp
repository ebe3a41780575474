// Message ordinals are wire numbers: each group edge, the reserved slot and the protocol number.
#include "shared/net_msg.h"

#include <gtest/gtest.h>

#include "shared/constants.h"

// The numbers are written out by hand, so inserting or removing a message anywhere before the end
// shifts a later edge and fails here.
TEST(NetMsg, OrdinalsAtEveryGroupEdge) {
    struct Case {
        int32_t value;
        int32_t ordinal;
    };
    const Case cases[] = {
        {NetMsg::MSG_LOGIN, 0},
        {NetMsg::MSG_RECONNECT, 1},
        {NetMsg::MSG_PUZZLE_INTERACT, 37},
        {NetMsg::MSG_LOGIN_OK, 38},
        {NetMsg::MSG_TICK_STATE, 41},
        {NetMsg::MSG_CHARACTER_LIST, 66},
        {NetMsg::MSG_PING, 68},
        {NetMsg::MSG_PONG, 69},
        {NetMsg::MSG_PVP_DEATH, 77},
        {static_cast<int32_t>(NetMsg::MsgType::RESERVED_78), 78},
        {NetMsg::MSG_RESOURCE_DEPLETED, 79},
        {NetMsg::MSG_ENEMY_SPECIAL, 91},
        {NetMsg::MSG_LOGOUT, 92},
        {NetMsg::MSG_LOGGED_OUT, 93},
        {NetMsg::MSG_ENTITY_INFO, 94},
        {NetMsg::MSG_FEEDBACK, 95},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, c.ordinal);
    // The same message can be reached through the MsgType enum and through a plain constant, and
    // both have to carry the same number.
    EXPECT_EQ(static_cast<int32_t>(NetMsg::MsgType::MSG_MOVE), NetMsg::MSG_MOVE);
}

TEST(NetMsg, ProtocolNumberCountsTheReservedOrdinal) {
    EXPECT_EQ(NetMsg::MEMBER_COUNT, 96);
    // Ordinals start at 0, so the last one plus 1 is the count: 95 + 1 = 96, with the unused 78
    // included.
    EXPECT_EQ(NetMsg::protocol_number(), NetMsg::MSG_FEEDBACK + 1);
    // The default of -1 makes a missing "protocol" entry fail here.
    EXPECT_EQ(Constants::client_version().get_int("protocol", -1), 96);
}

// 41 + 54 + 1 covers the 96 ordinals, and the one without a direction is 78. A new message changes
// the total of its side.
TEST(NetMsg, DirectionsSplitFortyOneToFiftyFour) {
    int to_server = 0, to_client = 0, none = 0;
    for (int i = 0; i < NetMsg::MEMBER_COUNT; ++i) {
        switch (NetMsg::direction(i)) {
            case NetMsg::Direction::TO_SERVER:
                ++to_server;
                break;
            case NetMsg::Direction::TO_CLIENT:
                ++to_client;
                break;
            case NetMsg::Direction::NONE:
                ++none;
                break;
        }
    }
    EXPECT_EQ(to_server, 41);
    EXPECT_EQ(to_client, 54);
    EXPECT_EQ(none, 1);
    EXPECT_EQ(NetMsg::direction(NetMsg::MSG_PING), NetMsg::Direction::TO_SERVER);
    EXPECT_EQ(NetMsg::direction(NetMsg::MSG_PONG), NetMsg::Direction::TO_CLIENT);
    EXPECT_EQ(NetMsg::direction(78), NetMsg::Direction::NONE);
    // 96 and -1 lie just outside the ordinals and have to answer NONE, so a number can be passed
    // in without a range check first.
    EXPECT_EQ(NetMsg::direction(96), NetMsg::Direction::NONE);
    EXPECT_EQ(NetMsg::direction(-1), NetMsg::Direction::NONE);
}
