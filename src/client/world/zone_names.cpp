// Snake case and zone ids from node names.
#include "client/world/zone_names.h"

#include "platform/core/node.h"

namespace {

// Plain ASCII ranges, independent of the locale; other bytes count as neither case and pass
// through `lower` unchanged.
bool is_upper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool is_lower_or_digit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
char lower(char c) {
    return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string ZoneNames::snake_case(std::string_view name) {
    std::string out;
    out.reserve(name.size() + 4);
    for (size_t i = 0; i < name.size(); ++i) {
        // A run of capitals is not split: "NPCHouse" becomes "npchouse", because the H follows
        // another capital.
        if (i > 0 && is_upper(name[i]) && is_lower_or_digit(name[i - 1])) out += '_';
        out += lower(name[i]);
    }
    return out;
}

std::string ZoneNames::zone_id_of_root(std::string_view root_name) {
    constexpr std::string_view SUFFIX = "Zone";
    // The size test has to come first, since the subtraction would wrap for a shorter name. The
    // bare name "Zone" passes and gives an empty id.
    if (root_name.size() < SUFFIX.size() || root_name.substr(root_name.size() - SUFFIX.size()) != SUFFIX)
        return "";
    std::string out;
    for (char c : root_name.substr(0, root_name.size() - SUFFIX.size())) out += lower(c);
    return out;
}

std::string ZoneNames::zone_id_of(const Node& node) {
    // Starts at the parent, so the node's own name does not count. The nearest match ends the
    // walk, even if its id comes out empty.
    for (const Node* n = node.get_parent(); n; n = n->get_parent()) {
        const std::string& name = n->get_name();
        if (name.size() >= 4 && name.compare(name.size() - 4, 4, "Zone") == 0) return zone_id_of_root(name);
    }
    return "";
}
