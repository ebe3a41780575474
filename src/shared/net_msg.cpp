// Direction of each message type, generated from the same list as the ordinals.
#include "shared/net_msg.h"

#include <array>
#include <cstddef>

namespace {

#define NET_MSG_DIRECTION_ENTRY(name, dir) NetMsg::Direction::dir,
#define NET_MSG_RETIRED_ENTRY(name) NetMsg::Direction::NONE,
constexpr std::array<NetMsg::Direction, NetMsg::MEMBER_COUNT> DIRECTIONS{
    NET_MSG_TYPES(NET_MSG_DIRECTION_ENTRY, NET_MSG_RETIRED_ENTRY)};
#undef NET_MSG_RETIRED_ENTRY
#undef NET_MSG_DIRECTION_ENTRY

}  // namespace

NetMsg::Direction NetMsg::direction(int64_t msg_type) {
    if (msg_type < 0 || msg_type >= MEMBER_COUNT) return Direction::NONE;
    return DIRECTIONS[static_cast<size_t>(msg_type)];
}
