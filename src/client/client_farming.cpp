// Farm patches: the options a patch offers by its last known state, the farm requests with
// their approach, and the server's views of the patches shown by the patch props.
#include <algorithm>
#include <cctype>

#include "client/client.h"
#include "client/input/click_handler.h"
#include "client/network_handler.h"
#include "client/world/props/farm_patch.h"
#include "platform/core/log.h"
#include "platform/core/scene_tree.h"
#include "shared/constants.h"
#include "shared/farming_db.h"
#include "shared/item_db.h"
#include "shared/world_map.h"

namespace {

// Turns a choice on a farm patch into a request to the server and keeps the server's latest view
// of each patch. farm_options derives labels from the stored state and the seeds held;
// request_farm turns a label back into an action, then sends it at once or walks to the patch with
// the request kept in _requests.farm. Incoming views are stored first and shown from the store, so
// options and props read the same data.
constexpr const char* TAG = "Client";
constexpr std::string_view PLANT_PREFIX = "Plant ";

String lower(const String& text) {
    String out = text;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// farm_options builds its labels here and request_farm compares against them to find the seed
// again, so both must keep using this function.
String plant_label(std::string_view seed_id) {
    return String(PLANT_PREFIX) + ItemDB::item_name(seed_id);
}

// Each seed held once, in the order the pack holds them.
std::vector<String> seeds_held(const InventoryList& inventory) {
    std::vector<String> seeds;
    for (int i = 0; i < InventoryList::SLOTS; ++i) {
        const std::optional<InventoryItem>& entry = inventory.slot(i);
        if (!entry || !FarmingDB::is_seed(entry->item_id)) continue;
        if (std::find(seeds.begin(), seeds.end(), entry->item_id) == seeds.end())
            seeds.push_back(entry->item_id);
    }
    return seeds;
}

}  // namespace

std::vector<String> Client::farm_options(Vector2i world_tile) const {
    if (!_click_handler) return {};
    const FarmPatchRecord patch = _click_handler->farm_patch_at(world_tile);
    if (patch.empty()) return {};
    // A patch the server has not described yet is untilled.
    const Variant& view = _world_state.farm_patches.get(patch.id);
    const String state = view.is_dict()
                             ? view.as_dict().get_string("state", String(FarmingDB::STATE_UNTILLED))
                             : String(FarmingDB::STATE_UNTILLED);
    std::vector<String> options;
    if (state == FarmingDB::STATE_UNTILLED) {
        options.push_back("Hoe");
    } else if (state == FarmingDB::STATE_TILLED) {
        options.push_back("Water");
    } else if (state == FarmingDB::STATE_WATERED) {
        for (const String& seed : seeds_held(_character.inventory)) options.push_back(plant_label(seed));
    } else if (state == FarmingDB::STATE_GROWN) {
        options.push_back("Harvest");
    }
    // Added in every state, so a patch that was found never gives an empty list; for a watered
    // patch with no seeds held it is the only option.
    options.push_back("Inspect");
    return options;
}

void Client::request_farm(Vector2i world_tile, const String& label) {
    if (!_click_handler || !_world_state.local_player.get()) return;
    String zone;
    const FarmPatchRecord patch = _click_handler->farm_patch_at(world_tile, &zone);
    if (patch.empty()) return;
    String chosen = label;
    if (chosen.empty()) {
        const std::vector<String> options = farm_options(world_tile);
        if (options.empty()) return;
        chosen = options.front();
    }
    // The action is the label in lower case, so "Water" becomes "water"; a plant label is replaced
    // below by "plant" and the seed's id.
    FarmRequest request{patch, lower(chosen), "", zone};
    if (chosen.starts_with(PLANT_PREFIX)) {
        request.action = "plant";
        for (const String& seed : seeds_held(_character.inventory))
            if (plant_label(seed) == chosen) request.seed = seed;
    }
    const Vector2i nearest = nearest_farm_tile(request);
    if (_world_state.local_tile.chebyshev(nearest) <= Constants::RESOURCE_INTERACT_RANGE &&
        !_world_state.moving) {
        _network_handler->send_farm_action(String(patch.id), request.action, request.seed);
        return;
    }
    request_move(nearest);
    // Stored after request_move, so nothing that call does to the kept requests can drop this one.
    _requests.farm = std::move(request);
}

Vector2i Client::nearest_farm_tile(const FarmRequest& request) const {
    const Rect2i rect = FarmingDB::rect(request.patch);
    const Vector2i corner = WorldMap::local_to_world(request.zone, rect.position);
    const Vector2i here = _world_state.local_tile;
    // With corner (10, 20), size 3 by 2 and the player at (15, 19), this gives (12, 20); inside
    // the patch it gives the player's own tile. Both sizes must be at least 1, since std::clamp
    // needs an upper bound no lower than the lower one.
    return {std::clamp(here.x, corner.x, corner.x + rect.size.x - 1),
            std::clamp(here.y, corner.y, corner.y + rect.size.y - 1)};
}

void Client::_on_farm_state(const Array& patches) {
    for (const Variant& element : patches) {
        const Variant& id = element.is_dict() ? element.as_dict().get("id") : Variant();
        // A view that names no patch cannot be kept or shown.
        if (!id.is_string() || id.as_string().empty()) {
            log_warning(TAG, str_format("Malformed farm patch view: %s", element.to_string().c_str()));
            continue;
        }
        // Replaces the whole earlier view, and has to precede show_farm_view, which reads it back
        // from here.
        _world_state.farm_patches[id.as_string()] = element;
        show_farm_view(id.as_string());
    }
}

void Client::show_farm_view(const String& patch_id) {
    const Variant& view = _world_state.farm_patches.get(patch_id);
    const SceneTree* tree = get_tree();
    if (!view.is_dict() || !tree) return;
    for (Node* node : tree->get_nodes_in_group("farm_patch"))
        if (auto* patch = dynamic_cast<FarmPatch*>(node); patch && patch->patch_id == patch_id)
            patch->show_state(view.as_dict());
}
