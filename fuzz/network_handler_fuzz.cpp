// Server messages of any type with any payload, through the client scene's remote-call end
// point into the network handler and the handlers behind its signals.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "client/client.h"
#include "platform/core/log.h"
#include "platform/core/scene_tree.h"
#include "platform/net/msgpack_codec.h"

namespace {

struct World {
    SceneTree tree;
    World() {
        set_log_sink([](const LogRecord&) {});
        Client::register_scenes();
        tree.set_current_scene(std::make_unique<Client>());
        tree.step(0.0);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    if (size == 0) return 0;
    // One byte of type reaches every ordinal, the reserved one, and a few on either side.
    const int64_t msg_type = static_cast<int64_t>(data[0]) - 8;
    const auto value = MsgpackCodec::decode(data + 1, size - 1);
    const Dictionary payload = value && value->is_dict() ? value->as_dict() : Dictionary{};
    auto* client = dynamic_cast<Client*>(world.tree.get_current_scene());
    if (!client) std::abort();
    client->_recv_reliable(msg_type, payload);
    // Let frees, scene changes and fades happen, so a logout or a lost session is exercised too.
    world.tree.step(0.35);
    return 0;
}
