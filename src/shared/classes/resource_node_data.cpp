// The shared resource node id.
#include "shared/classes/resource_node_data.h"

#include "platform/core/log.h"

String ResourceNodeData::make_id(const String& zone_id, Vector2i local_tile) {
    return str_format("%s:%d:%d", zone_id.c_str(), local_tile.x, local_tile.y);
}
