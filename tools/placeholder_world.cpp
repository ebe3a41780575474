// The placeholder world: flat-colour tiles with a little speckle, simple shapes for props, and
// zones laid out so that paths run from each zone's edge to its neighbours'. Everything is drawn
// from fixed seeds, so two runs write the same files.
#include "placeholder_world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

#include "client/world/zone_names.h"
#include "client/world/zone_scene_paths.h"
#include "placeholder_audio.h"
#include "placeholder_collision.h"
#include "placeholder_interface_icons.h"
#include "placeholder_scene_art.h"
#include "placeholder_will_icons.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/core/variant.h"
#include "platform/render/image.h"
#include "shared/constants.h"
#include "shared/farming_db.h"
#include "shared/world_map.h"

namespace fs = std::filesystem;

namespace {

constexpr int W = 160;
constexpr int H = 128;
constexpr int TS = 32;

// Tiles of the placeholder tile set, by local id (gid = id + 1).
enum Tile : int {
    GRASS = 0,
    GRASS2 = 1,
    PATH = 2,
    SAND = 3,
    WATER = 4,
    WATER2 = 5,
    WALL = 6,
    FLOOR = 7,
    CAVE_FLOOR = 8,
    CAVE_WALL = 9,
    CANOPY = 10,  // six tiles: top row left, middle, right, then the bottom row
    STUMP = 16,   // grass with a tree's stump, left standing when the crown above it is felled
};
// The tiles that stop a walker, water first (its entry carries the ripple).
constexpr int BLOCKING_TILES[] = {WATER, WALL, CAVE_WALL, WATER2};
constexpr int TILESET_COLUMNS = 8;
constexpr int TILESET_ROWS = 3;
constexpr int TILESET_COUNT = TILESET_COLUMNS * TILESET_ROWS;
// The combat rule tile set follows: its columns are the rules (multi, multi pvp, single pvp).
constexpr int COMBAT_FIRST_GID = TILESET_COUNT + 1;

const char* TILESET_FILE = "client/world/tilesets/placeholder.tsj";
const char* COMBAT_FILE = "client/world/tilesets/combat_rules.tsj";
const char* SHALLOWS_TEXTURE = "assets/placeholder/shallows.png";
const char* CAMPFIRE_TEXTURE = "assets/placeholder/campfire.png";

// A small deterministic generator, so the world is the same on every machine.
struct Lcg {
    uint32_t s;
    uint32_t next() {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    }
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint32_t>(hi - lo + 1)); }
};

Color shade(Color c, float f) {
    return Color(std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), c.a);
}

void fill_rect(Image& img, int x0, int y0, int w, int h, Color c) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) img.set_pixel(x, y, c);
}

void speckle(Image& img, int x0, int y0, int w, int h, Color base, uint32_t seed, float amount = 0.12f) {
    Lcg r{seed};
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const float f = 1.0f - amount + static_cast<float>(r.next() % 1000) / 1000.0f * amount * 2.0f;
            img.set_pixel(x, y, shade(base, f));
        }
}

// Only the ellipse's bounding box is visited, so one picture of an atlas can be drawn alone.
void fill_ellipse(Image& img, double cx, double cy, double rx, double ry, Color c) {
    const int y0 = std::max(0, static_cast<int>(cy - ry)),
              y1 = std::min(img.get_height() - 1, static_cast<int>(cy + ry));
    const int x0 = std::max(0, static_cast<int>(cx - rx)),
              x1 = std::min(img.get_width() - 1, static_cast<int>(cx + rx));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) img.set_pixel(x, y, c);
        }
}

const Color GRASS_C(0.36f, 0.6f, 0.3f), PATH_C(0.62f, 0.5f, 0.34f), SAND_C(0.85f, 0.78f, 0.55f),
    WATER_C(0.2f, 0.42f, 0.7f), WALL_C(0.5f, 0.48f, 0.46f), FLOOR_C(0.55f, 0.4f, 0.26f),
    CAVE_C(0.3f, 0.27f, 0.25f), CAVE_WALL_C(0.17f, 0.15f, 0.15f), LEAF_C(0.16f, 0.42f, 0.2f),
    BARK_C(0.4f, 0.27f, 0.16f), ROOF_C(0.62f, 0.24f, 0.2f), STONE_C(0.55f, 0.52f, 0.5f);

// The trunk's columns in the crown's bottom middle cell and in the stump below it, so the two
// meet in one line.
constexpr int TRUNK_X0 = 11, TRUNK_X1 = 21;

Image tileset_image() {
    Image img(TILESET_COLUMNS * TS, TILESET_ROWS * TS);
    auto cell = [](int id) { return Vector2i(id % TILESET_COLUMNS * TS, id / TILESET_COLUMNS * TS); };
    const std::pair<int, Color> plain[] = {
        {GRASS, GRASS_C},        {GRASS2, shade(GRASS_C, 0.9f)}, {PATH, PATH_C},   {SAND, SAND_C},
        {WATER, WATER_C},        {WATER2, shade(WATER_C, 1.1f)}, {FLOOR, FLOOR_C}, {CAVE_FLOOR, CAVE_C},
        {CAVE_WALL, CAVE_WALL_C}};
    for (const auto& [id, c] : plain) speckle(img, cell(id).x, cell(id).y, TS, TS, c, 17u + id);
    // Walls: stone blocks with mortar lines.
    const Vector2i w = cell(WALL);
    speckle(img, w.x, w.y, TS, TS, WALL_C, 99u);
    for (int y = 0; y < TS; y += 8) fill_rect(img, w.x, w.y + y, TS, 1, shade(WALL_C, 0.6f));
    // The canopy: one 96 x 64 crown cut into six tiles, the trunk below its leaves, so the whole
    // tree above the stump falls together.
    for (int y = 0; y < 2 * TS; ++y)
        for (int x = 0; x < 3 * TS; ++x) {
            const double dx = (x + 0.5 - 48) / 47.0, dy = (y + 0.5 - 27) / 26.0;
            const bool leaf = dx * dx + dy * dy <= 1.0;
            const bool trunk = x >= TS + TRUNK_X0 && x < TS + TRUNK_X1 && y >= 40;
            if (!leaf && !trunk) continue;
            const int tile = CANOPY + (y / TS) * 3 + x / TS;
            const Vector2i c = cell(tile);
            const float f = 0.85f + 0.3f * static_cast<float>(((x * 7 + y * 13) % 11)) / 11.0f;
            img.set_pixel(c.x + x % TS, c.y + y % TS, leaf ? shade(LEAF_C, f) : BARK_C);
        }
    // The stump: grass with the trunk's foot at the top of the tile, a cut face and a shadow.
    const Vector2i st = cell(STUMP);
    speckle(img, st.x, st.y, TS, TS, GRASS_C, 17u + STUMP);
    fill_ellipse(img, st.x + 16, st.y + 13, 9, 3, shade(GRASS_C, 0.7f));
    fill_rect(img, st.x + TRUNK_X0, st.y, TRUNK_X1 - TRUNK_X0, 13, BARK_C);
    fill_rect(img, st.x + TRUNK_X0, st.y, TRUNK_X1 - TRUNK_X0, 2, shade(BARK_C, 1.6f));
    return img;
}

Image combat_image() {
    Image img(4 * TS, TS);
    const Color rules[] = {Color(0.9f, 0.6f, 0.1f, 0.5f), Color(0.9f, 0.1f, 0.1f, 0.5f),
                           Color(0.6f, 0.1f, 0.6f, 0.5f), Color(0.2f, 0.6f, 0.9f, 0.5f)};
    for (int i = 0; i < 4; ++i) fill_rect(img, i * TS, 0, TS, TS, rules[i]);
    return img;
}

// Props' images, keyed by their path below the content root.
std::map<std::string, Image> prop_images() {
    std::map<std::string, Image> out;
    const std::pair<const char*, Color> ores[] = {{"copper", Color(0.8f, 0.5f, 0.3f)},
                                                  {"iron", Color(0.6f, 0.4f, 0.35f)},
                                                  {"coal", Color(0.15f, 0.15f, 0.15f)}};
    for (const auto& [name, c] : ores) {
        Image rock(32, 28);
        fill_ellipse(rock, 16, 16, 15, 11, STONE_C);
        for (int i = 0; i < 5; ++i) fill_rect(rock, 7 + i * 4, 10 + (i * 5) % 9, 3, 3, c);
        out[std::string("assets/placeholder/") + name + "_rock.png"] = rock;
    }
    Image empty(32, 28);
    fill_ellipse(empty, 16, 18, 14, 9, shade(STONE_C, 0.8f));
    out["assets/placeholder/rock_empty.png"] = empty;
    Image furnace(32, 48);
    fill_rect(furnace, 2, 8, 28, 40, shade(STONE_C, 0.8f));
    fill_rect(furnace, 10, 30, 12, 12, Color(1.0f, 0.55f, 0.1f));
    out["assets/placeholder/furnace.png"] = furnace;
    Image bank(64, 48);
    fill_rect(bank, 2, 16, 60, 32, Color(0.45f, 0.35f, 0.2f));
    fill_rect(bank, 0, 12, 64, 6, Color(0.85f, 0.7f, 0.2f));
    out["assets/placeholder/bank.png"] = bank;
    Image sign(32, 32);
    fill_rect(sign, 14, 14, 4, 18, BARK_C);
    fill_rect(sign, 3, 4, 26, 14, shade(FLOOR_C, 1.3f));
    out["assets/placeholder/sign.png"] = sign;
    Image flowers(32, 16);
    for (int i = 0; i < 6; ++i)
        fill_ellipse(flowers, 4 + i * 5, 8 + (i % 2) * 3, 2, 2, Color(0.9f, 0.8f - i * 0.1f, 0.3f));
    out["assets/placeholder/flowers.png"] = flowers;
    // The house: 5 x 4 tiles.
    Image exterior(160, 128);
    fill_rect(exterior, 0, 48, 160, 80, WALL_C);
    for (int y = 0; y < 56; ++y) fill_rect(exterior, 0, y, 160, 1, shade(ROOF_C, 0.8f + 0.4f * y / 56.0f));
    fill_rect(exterior, 64, 96, 32, 32, shade(FLOOR_C, 0.7f));
    out["assets/placeholder/house_exterior.png"] = exterior;
    Image back(160, 128);
    fill_rect(back, 0, 0, 160, 32, WALL_C);
    fill_rect(back, 0, 0, 32, 128, WALL_C);
    fill_rect(back, 128, 0, 32, 128, WALL_C);
    fill_rect(back, 32, 32, 96, 96, FLOOR_C);
    out["assets/placeholder/house_back.png"] = back;
    // The front wall covers the house's bottom row, its door left open; it is drawn where the
    // exterior is, so it is the exterior's size.
    Image front(160, 128);
    fill_rect(front, 0, 96, 64, 32, shade(WALL_C, 0.9f));
    fill_rect(front, 96, 96, 64, 32, shade(WALL_C, 0.9f));
    out["assets/placeholder/house_front.png"] = front;
    Image weedy(96, 64), dug(96, 64);
    speckle(dug, 0, 0, 96, 64, shade(PATH_C, 0.7f), 5u);
    speckle(weedy, 0, 0, 96, 64, shade(PATH_C, 0.7f), 5u);
    for (int i = 0; i < 40; ++i) fill_rect(weedy, (i * 37) % 92, (i * 23) % 58, 3, 6, GRASS_C);
    out["assets/placeholder/bed_weedy.png"] = weedy;
    out["assets/placeholder/bed_dug.png"] = dug;
    // Crop art: stage s of a crop grows from a sprout to a full plant.
    for (const CropDefinition& crop : FarmingDB::CROPS) {
        for (int s = 0; s < FarmingDB::GROWTH_STAGES; ++s) {
            Image plant(16, 24);
            const int h = 4 + s * 4;
            fill_rect(plant, 7, 24 - h, 2, h, Color(0.2f, 0.55f, 0.2f));
            if (s >= 3) fill_ellipse(plant, 8, 24 - h, 2 + s - 3, 2 + s - 3, Color(0.8f, 0.5f, 0.2f));
            out[str_format("assets/crops/%s_%d.png", std::string(crop.art).c_str(), s)] = plant;
        }
    }
    return out;
}

Dictionary property(const char* name, const char* type, Variant value) {
    return Dictionary{{"name", name}, {"type", type}, {"value", std::move(value)}};
}

Dictionary tileset_json() {
    Array tiles;
    for (int id : BLOCKING_TILES)
        tiles.push_back(Dictionary{{"id", id}, {"properties", Array{property("blocks", "bool", true)}}});
    // Water ripples between its two tiles.
    Dictionary& water = tiles[0].dict_mut();
    water.set("animation", Array{Dictionary{{"tileid", static_cast<int>(WATER)}, {"duration", 600}},
                                 Dictionary{{"tileid", static_cast<int>(WATER2)}, {"duration", 600}}});
    return Dictionary{{"type", "tileset"},
                      {"name", "placeholder"},
                      {"image", "placeholder.png"},
                      {"imagewidth", TILESET_COLUMNS * TS},
                      {"imageheight", TILESET_ROWS * TS},
                      {"tilewidth", TS},
                      {"tileheight", TS},
                      {"columns", TILESET_COLUMNS},
                      {"tilecount", TILESET_COUNT},
                      {"margin", 0},
                      {"spacing", 0},
                      {"tiles", tiles}};
}

Dictionary combat_tileset_json() {
    return Dictionary{{"type", "tileset"},
                      {"name", "combat_rules"},
                      {"image", "combat_rules.png"},
                      {"imagewidth", 4 * TS},
                      {"imageheight", TS},
                      {"tilewidth", TS},
                      {"tileheight", TS},
                      {"columns", 4},
                      {"tilecount", 4},
                      {"margin", 0},
                      {"spacing", 0}};
}

// One zone as it is being laid out.
struct ZoneDraft {
    std::string id;
    std::string root;
    bool underground = false;
    std::vector<int> ground = std::vector<int>(W * H, 0);
    std::vector<int> overlay = std::vector<int>(W * H, 0);
    std::vector<int> combat = std::vector<int>(W * H, 0);
    Array objects;
    Array resources;
    Array stations;
    Array farm_patches;
    int next_id = 1;
    std::vector<bool> taken = std::vector<bool>(W * H, false);

    void set(std::vector<int>& layer, int x, int y, int local) {
        if (x >= 0 && y >= 0 && x < W && y < H) layer[y * W + x] = local + 1;
    }
    bool free(int x0, int y0, int w, int h) const {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                if (x < 1 || y < 1 || x >= W - 1 || y >= H - 1 || taken[y * W + x]) return false;
                const int g = ground[y * W + x] - 1;
                if (g == PATH || g == WATER || g == WALL || g == FLOOR || g == CAVE_WALL || g == SAND)
                    return false;
            }
        return true;
    }
    void take(int x0, int y0, int w, int h) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (x >= 0 && y >= 0 && x < W && y < H) taken[y * W + x] = true;
    }
    Dictionary& object(const std::string& name, const char* cls, double x, double y, Array props = {}) {
        objects.push_back(Dictionary{{"id", next_id++},
                                     {"name", name},
                                     {"type", cls},
                                     {"x", x},
                                     {"y", y},
                                     {"width", 0},
                                     {"height", 0},
                                     {"rotation", 0},
                                     {"visible", true},
                                     {"point", true},
                                     {"properties", props}});
        return objects[objects.size() - 1].dict_mut();
    }
};

String tile_list(const std::vector<Vector2i>& tiles) {
    String out;
    for (const Vector2i t : tiles) out += (out.empty() ? "" : " ") + str_format("%d,%d", t.x, t.y);
    return out;
}

// A tree at its trunk tile: the stump is a ground cell there, the crown with the trunk three by
// two cells of the overlay above it, and the resource entry's footprint is trunk and crown. There
// is no prop for it: felling the tree is felling those overlay cells.
bool place_tree(ZoneDraft& z, int x, int y, const char* kind) {
    if (!z.free(x - 1, y - 2, 3, 3)) return false;
    z.take(x - 1, y - 2, 3, 3);
    z.set(z.ground, x, y, STUMP);
    Array footprint{Array{x, y}};
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 3; ++dx) {
            z.set(z.overlay, x - 1 + dx, y - 2 + dy, CANOPY + dy * 3 + dx);
            footprint.push_back(Array{x - 1 + dx, y - 2 + dy});
        }
    z.resources.push_back(
        Dictionary{{"x", x}, {"y", y}, {"type", "tree"}, {"kind", kind}, {"footprint", footprint}});
    return true;
}

bool place_rock(ZoneDraft& z, int x, int y, const char* kind, const char* image) {
    if (!z.free(x, y, 1, 1)) return false;
    z.take(x, y, 1, 1);
    z.object(str_format("Rock%d", z.next_id), "ResourceNode", x * TS + 16, (y + 1) * TS,
             Array{property("kind", "string", kind), property("texture", "file", image),
                   property("depleted_texture", "file", "assets/placeholder/rock_empty.png")});
    z.resources.push_back(Dictionary{{"x", x}, {"y", y}, {"type", "ore"}, {"kind", kind}});
    return true;
}

void paint(ZoneDraft& z, std::vector<int>& layer, int x0, int y0, int w, int h, int local) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) z.set(layer, x, y, local);
}

void lay_overworld(ZoneDraft& z, uint32_t seed) {
    Lcg r{seed};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) z.set(z.ground, x, y, (r.next() % 5 == 0) ? GRASS2 : GRASS);
    // Paths cross at the zone's middle and run to every edge, so neighbours join up.
    paint(z, z.ground, 0, 63, W, 3, PATH);
    paint(z, z.ground, 79, 0, 3, H, PATH);
    // A pond with a sandy rim.
    const int px = r.range(20, 40), py = r.range(85, 100);
    paint(z, z.ground, px - 1, py - 1, 14, 10, SAND);
    paint(z, z.ground, px, py, 12, 8, WATER);
}

void lay_cave(ZoneDraft& z) {
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool edge = x < 2 || y < 2 || x >= W - 2 || y >= H - 2;
            z.set(z.ground, x, y, edge ? CAVE_WALL : CAVE_FLOOR);
        }
    // Pillars of rock break up the floor.
    for (int i = 0; i < 12; ++i) paint(z, z.ground, 20 + (i * 29) % 120, 15 + (i * 37) % 95, 3, 2, CAVE_WALL);
}

void add_trees(ZoneDraft& z, uint32_t seed, int count, const char* kind) {
    Lcg r{seed};
    for (int placed = 0, tries = 0; placed < count && tries < count * 40; ++tries)
        if (place_tree(z, r.range(3, W - 4), r.range(4, H - 3), kind)) ++placed;
}

void add_rocks(ZoneDraft& z, uint32_t seed, int count, const char* kind, const char* image) {
    Lcg r{seed};
    for (int placed = 0, tries = 0; placed < count && tries < count * 40; ++tries)
        if (place_rock(z, r.range(4, W - 5), r.range(4, H - 5), kind, image)) ++placed;
}

void add_sign(ZoneDraft& z, int x, int y, const std::string& text) {
    z.take(x, y, 1, 1);
    z.object(
        "Sign", "Decor", x * TS + 16, (y + 1) * TS,
        Array{property("texture", "file", "assets/placeholder/sign.png"),
              property("sign_text", "string", text), property("examine_text", "string", "A wooden sign.")});
}

void add_npc(ZoneDraft& z, const std::string& name, const char* npc_id, const char* appearance, int x, int y,
             bool wanders, const char* pickpocket = "") {
    z.take(x, y, 1, 1);
    Array props{property("npc_id", "string", npc_id), property("appearance", "string", appearance),
                property("label_text", "string", name), property("wanders", "bool", wanders)};
    if (*pickpocket) props.push_back(property("pickpocket", "string", pickpocket));
    z.object(name, "TalkNpc", x * TS + 16, (y + 1) * TS, props);
}

void add_light(ZoneDraft& z, const std::string& name, double px, double py, double energy, double flicker) {
    z.object(name, "NightLight", px, py,
             Array{property("night_energy", "float", energy), property("flicker", "float", flicker)});
}

// What the stand-in server's town plays with beside the plaza: the Elder who starts the first
// quest, Tobin who keeps the general store, three puzzle dials north of the plaza (a strip of four symbols
// each) and a ring east of it where players may fight (the stand-in's PvP area: four by three tiles from four
// east and one north of the start tile).
void lay_town_trials(ZoneDraft& z, Vector2i start) {
    add_npc(z, "Elder", "elder", "male/skin2/cloth1", start.x - 1, start.y - 3, false);
    const Vector2i tobin(start.x + 3, start.y - 3);
    z.take(tobin.x, tobin.y, 1, 1);
    z.object(
        "Tobin", "TalkNpc", tobin.x * TS + 16, (tobin.y + 1) * TS,
        Array{property("npc_id", "string", "tobin"), property("appearance", "string", "male/skin1/cloth2"),
              property("label_text", "string", "Tobin"), property("wanders", "bool", false),
              property("shop_id", "string", "general_store")});
    const char* pieces[] = {"a", "b", "c"};
    const char* names[] = {"DialA", "DialB", "DialC"};  // the station ids follow: town_dial_a ...
    for (int i = 0; i < 3; ++i) {
        const Vector2i at(start.x - 6 + i, start.y - 6);
        z.take(at.x, at.y, 1, 1);
        z.object(names[i], "Station", at.x * TS + 16, (at.y + 1) * TS,
                 Array{property("type", "string", "puzzle"), property("verb", "string", "Turn"),
                       property("texture", "file", "assets/placeholder/dial_strip.png"),
                       property("frames", "int", 4), property("puzzle_id", "string", "vault_dials"),
                       property("piece_id", "string", pieces[i])});
        z.stations.push_back(Dictionary{{"type", "puzzle"},
                                        {"id", str_format("town_dial_%s", pieces[i])},
                                        {"x", at.x},
                                        {"y", at.y},
                                        {"verb", "Turn"},
                                        {"examine", "A stone dial carved with four symbols."}});
    }
    paint(z, z.combat, start.x + 4, start.y - 1, 4, 3, 1);
}

// The dials' strip: candle, skull, chain and bones as four plain marks.
Image dial_strip_image() {
    Image img(4 * TS, TS);
    const Color marks[] = {Color(0.95f, 0.85f, 0.3f), Color(0.9f, 0.9f, 0.9f), Color(0.5f, 0.5f, 0.55f),
                           Color(0.8f, 0.75f, 0.6f)};
    for (int i = 0; i < 4; ++i) {
        fill_ellipse(img, i * TS + 16, 16, 14, 14, Color(0.45f, 0.42f, 0.4f));
        fill_rect(img, i * TS + 10, 10, 12, 12, marks[i]);
    }
    return img;
}

// The waterside's pictures: the shallows' ripples (a strip of four frames over the water tile)
// and the campfire's flames (three frames over crossed logs).
std::map<std::string, Image> waterside_images() {
    std::map<std::string, Image> out;
    Image ripples(4 * TS, TS);
    for (int f = 0; f < 4; ++f)
        for (int ring = 0; ring < 2; ++ring) {
            const double r = 4.0 + ((f + ring * 2) % 4) * 3.0;
            const Color c(0.85f, 0.93f, 1.0f, 0.85f - 0.15f * static_cast<float>((f + ring * 2) % 4));
            for (int a = 0; a < 48; ++a) {
                const double t = a * 3.14159265358979 * 2.0 / 48.0;
                const int x = f * TS + 16 + static_cast<int>(std::lround(r * std::cos(t)));
                const int y = 16 + static_cast<int>(std::lround(r * 0.5 * std::sin(t)));
                ripples.set_pixel(x, y, c);
            }
        }
    out[SHALLOWS_TEXTURE] = ripples;
    Image fire(3 * TS, TS);
    for (int f = 0; f < 3; ++f) {
        const int x0 = f * TS;
        fill_rect(fire, x0 + 5, 25, 22, 4, BARK_C);
        fill_rect(fire, x0 + 9, 22, 14, 4, shade(BARK_C, 0.8f));
        fill_ellipse(fire, x0 + 16, 16 - f, 8, 10 + f, Color(0.95f, 0.45f, 0.1f));
        fill_ellipse(fire, x0 + 15 + f, 18, 4, 6, Color(1.0f, 0.85f, 0.3f));
    }
    out[CAMPFIRE_TEXTURE] = fire;
    return out;
}

// The pool south-west of the plaza (its top-left water tile and its size) and the shallows on its
// corner nearest the plaza.
constexpr Vector2i POOL_SIZE(4, 2);
Vector2i town_pool() {
    return Constants::RESPAWN_TILE + Vector2i(-11, 7);
}

// The pool with a sandy rim, and a campfire east of it.
void lay_town_waterside(ZoneDraft& z) {
    const Vector2i pool = town_pool();
    paint(z, z.ground, pool.x - 1, pool.y - 1, POOL_SIZE.x + 2, POOL_SIZE.y + 2, SAND);
    paint(z, z.ground, pool.x, pool.y, POOL_SIZE.x, POOL_SIZE.y, WATER);
    z.take(pool.x - 1, pool.y - 1, POOL_SIZE.x + 2, POOL_SIZE.y + 2);
    const Vector2i fire(pool.x + POOL_SIZE.x + 3, pool.y - 1);
    z.take(fire.x - 1, fire.y - 1, 3, 3);
    z.object("Campfire", "Station", fire.x * TS + 16, (fire.y + 1) * TS,
             Array{property("type", "string", "cook_fire"), property("texture", "file", CAMPFIRE_TEXTURE),
                   property("frames", "int", 3), property("fps", "float", 6.0)});
    z.stations.push_back(Dictionary{
        {"type", "cook_fire"}, {"x", fire.x}, {"y", fire.y}, {"examine", "A crackling campfire."}});
    add_light(z, "CampfireGlow", fire.x * TS + 16, fire.y * TS + 16, 1.3, 0.4);
}

// The shallows, listed after the town's trees and rocks. Its placement covers the whole pool, so
// a click on any of its water fishes from the bank, and the stand-in server keeps walkers off it.
void add_town_shallows(ZoneDraft& z) {
    const Vector2i pool = town_pool();
    const Vector2i spot(pool.x + POOL_SIZE.x - 1, pool.y);
    Array footprint;
    for (int y = 0; y < POOL_SIZE.y; ++y)
        for (int x = 0; x < POOL_SIZE.x; ++x) footprint.push_back(Array{pool.x + x, pool.y + y});
    z.object(
        "Shallows", "ResourceNode", spot.x * TS + 16, (spot.y + 1) * TS,
        Array{property("kind", "string", "shrimp_shallows"), property("texture", "file", SHALLOWS_TEXTURE),
              property("frames", "int", 4), property("fps", "float", 3.0)});
    z.resources.push_back(Dictionary{{"x", spot.x},
                                     {"y", spot.y},
                                     {"type", "fishing_spot"},
                                     {"kind", "shrimp_shallows"},
                                     {"footprint", footprint}});
}

// Town: the start plaza, a house, a furnace and a bank, a farm patch, a few villagers and lamps.
void lay_town(ZoneDraft& z) {
    const Vector2i start(55, 48);  // where a new character stands
    paint(z, z.ground, start.x - 6, start.y - 4, 13, 9, PATH);
    z.take(start.x - 6, start.y - 4, 13, 9);
    paint(z, z.ground, start.x, start.y + 5, 3, 63 - start.y - 5, PATH);
    // The house: walls round a wooden floor, its door in the middle of the front wall.
    const Vector2i h(40, 30);
    paint(z, z.ground, h.x, h.y, 5, 4, WALL);
    paint(z, z.ground, h.x + 1, h.y + 1, 3, 2, FLOOR);
    z.set(z.ground, h.x + 2, h.y + 3, FLOOR);
    paint(z, z.ground, h.x + 2, h.y + 4, 1, start.y - 4 - h.y - 4, PATH);
    z.take(h.x - 1, h.y - 1, 7, 6);
    std::vector<Vector2i> walls;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            if ((x == 0 || x == 4 || y == 0 || y == 3) && !(x == 2 && y == 3)) walls.push_back({x, y});
    z.object(
        "Cottage", "Building", h.x * TS, h.y * TS,
        Array{property("kind", "string", "house"),
              property("exterior_texture", "file", "assets/placeholder/house_exterior.png"),
              property("back_texture", "file", "assets/placeholder/house_back.png"),
              property("front_texture", "file", "assets/placeholder/house_front.png"),
              property("walkable_tiles", "string", "1,1 2,1 3,1 1,2 2,2 3,2"),
              property("door_tiles", "string", "2,3"), property("wall_tiles", "string", tile_list(walls))});
    add_light(z, "CottageLamp", (h.x + 2) * TS + 16, (h.y + 2) * TS, 1.2, 0.15);
    // Stations east of the plaza, with their records.
    const Vector2i furnace(start.x + 9, start.y - 2), bank(start.x + 9, start.y + 2);
    z.take(furnace.x - 1, furnace.y - 1, 3, 3);
    z.take(bank.x - 1, bank.y - 1, 4, 3);
    z.object("Furnace", "Station", furnace.x * TS + 16, (furnace.y + 1) * TS,
             Array{property("type", "string", "furnace"),
                   property("texture", "file", "assets/placeholder/furnace.png")});
    z.stations.push_back(
        Dictionary{{"type", "furnace"}, {"x", furnace.x}, {"y", furnace.y}, {"examine", "A hot furnace."}});
    z.object("Bank", "Station", (bank.x + 1) * TS, (bank.y + 1) * TS,
             Array{property("type", "string", "bank"),
                   property("texture", "file", "assets/placeholder/bank.png")});
    z.stations.push_back(Dictionary{{"type", "bank"},
                                    {"x", bank.x},
                                    {"y", bank.y},
                                    {"footprint", Array{Array{bank.x, bank.y}, Array{bank.x + 1, bank.y}}}});
    z.stations.push_back(Dictionary{{"type", "arrival"}, {"x", start.x}, {"y", start.y}});
    add_light(z, "FurnaceGlow", furnace.x * TS + 16, furnace.y * TS + 8, 1.5, 0.35);
    // A farm patch west of the plaza.
    const Vector2i patch(start.x - 12, start.y - 1);
    paint(z, z.ground, patch.x, patch.y, 3, 2, GRASS2);
    z.take(patch.x - 1, patch.y - 1, 5, 4);
    z.object("NorthPatch", "FarmPatch", patch.x * TS, patch.y * TS,
             Array{property("bed_weedy", "file", "assets/placeholder/bed_weedy.png"),
                   property("bed_dug", "file", "assets/placeholder/bed_dug.png")});
    z.farm_patches.push_back(
        Dictionary{{"id", "town_" + ZoneNames::snake_case("NorthPatch")}, {"x", patch.x}, {"y", patch.y}});
    // People about the plaza, the fishing shopkeeper at the pond's path.
    // Mara strolls on the plaza's west side, never so near the Elder or a newcomer on the start
    // tile that her name runs into theirs (a name is wider than a tile).
    add_npc(z, "Mara", "mara", "female/skin1/cloth2", start.x - 5, start.y - 1, true, "villager");
    add_npc(z, "Banker", "banker", "male/skin2/cloth3", bank.x - 1, bank.y, false);
    add_npc(z, "Crier", "town_crier", "male/skin1/cloth1", start.x + 3, start.y + 3, false, "citizen");
    // Below the patch, far enough that her wandering never brings her over its beds.
    add_npc(z, "Farmer", "farmer", "female/skin2/cloth3", patch.x + 1, patch.y + 5, true, "farmhand");
    z.object("Michael", "FishingShopkeeper", 50 * TS + 16, 64 * TS);
    add_light(z, "PlazaLampWest", (start.x - 6) * TS, (start.y - 4) * TS, 1.0, 0.0);
    add_light(z, "PlazaLampEast", (start.x + 7) * TS, (start.y - 4) * TS, 1.0, 0.0);
    z.object("Flowers", "Decor", (start.x - 5) * TS + 16, (start.y + 4) * TS,
             Array{property("texture", "file", "assets/placeholder/flowers.png"),
                   property("flat", "bool", true), property("block_mode", "int", 0)});
    add_sign(z, start.x + 2, start.y - 5, "Welcome to town.\nPaths lead to every neighbouring land.");
    lay_town_trials(z, start);
    lay_town_waterside(z);
}

// Two trees by the one nearest the plaza, in the energy axe's reach of a player chopping it, and
// no nearer the start tile than it, so it stays the first tree a newcomer walks to.
void lay_town_grove(ZoneDraft& z) {
    const Vector2i start = Constants::RESPAWN_TILE;
    for (Vector2i at : {start + Vector2i(-8, -12), start + Vector2i(-11, -6)})
        place_tree(z, at.x, at.y, "tree");
}

Array cells(const std::vector<int>& layer) {
    Array a;
    a.reserve(layer.size());
    for (int v : layer) a.push_back(v);
    return a;
}

Dictionary tile_layer(int id, const char* name, const std::vector<int>& data, bool visible = true) {
    return Dictionary{{"id", id},
                      {"name", name},
                      {"type", "tilelayer"},
                      {"x", 0},
                      {"y", 0},
                      {"width", W},
                      {"height", H},
                      {"opacity", 1},
                      {"visible", visible},
                      {"data", cells(data)}};
}

Dictionary map_json(const ZoneDraft& z) {
    Array layers{tile_layer(1, "GroundLayer", z.ground), tile_layer(2, "OverlayLayer", z.overlay)};
    bool any_combat = false;
    for (int v : z.combat) any_combat = any_combat || v != 0;
    if (any_combat) layers.push_back(tile_layer(3, "CombatZoneLayer", z.combat, false));
    layers.push_back(Dictionary{{"id", 4},
                                {"name", "Props"},
                                {"type", "objectgroup"},
                                {"x", 0},
                                {"y", 0},
                                {"opacity", 1},
                                {"visible", true},
                                {"draworder", "index"},
                                {"objects", z.objects}});
    return Dictionary{
        {"type", "map"},
        {"version", "1.8"},
        {"tiledversion", "1.8.2"},
        {"orientation", "orthogonal"},
        {"renderorder", "right-down"},
        {"infinite", false},
        {"width", W},
        {"height", H},
        {"tilewidth", TS},
        {"tileheight", TS},
        {"nextlayerid", 5},
        {"nextobjectid", z.next_id},
        {"properties", Array{property("root_name", "string", String(z.root))}},
        {"tilesets",
         Array{Dictionary{{"firstgid", 1}, {"source", "../tilesets/placeholder.tsj"}},
               Dictionary{{"firstgid", COMBAT_FIRST_GID}, {"source", "../tilesets/combat_rules.tsj"}}}},
        {"layers", layers}};
}

bool write_text(const fs::path& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        std::fprintf(stderr, "make_placeholder_world: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool write_png(const fs::path& path, const Image& img) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (!img.save_png(path.string())) {
        std::fprintf(stderr, "make_placeholder_world: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

ZoneDraft build_zone(std::string_view zone_id, std::string_view scene, uint32_t seed) {
    ZoneDraft z;
    z.id = std::string(zone_id);
    z.root = std::string(scene.substr(scene.rfind('/') + 1));
    z.underground = WorldMap::is_underground(zone_id);
    if (z.underground) {
        lay_cave(z);
        add_rocks(z, seed + 1, 14, "iron_rock", "assets/placeholder/iron_rock.png");
        add_rocks(z, seed + 2, 10, "coal_rock", "assets/placeholder/coal_rock.png");
        Lcg r{seed};
        for (int i = 0; i < 8; ++i)
            add_light(z, str_format("Torch%d", i + 1), r.range(10, W - 10) * TS, r.range(10, H - 10) * TS,
                      1.3, 0.3);
        return z;
    }
    lay_overworld(z, seed);
    if (zone_id == "town") lay_town(z);
    if (zone_id == "testgrounds") {
        // The east half is a free-for-all, its middle a player-versus-player ring.
        paint(z, z.combat, 100, 10, 50, 100, 0);
        paint(z, z.combat, 115, 40, 20, 20, 1);
        for (int i = 0; i < 3; ++i)
            z.object(str_format("GoblinCamp%d", i + 1), "EnemySpawn", (110 + i * 12) * TS + 16, 90 * TS,
                     Array{property("enemy_type", "string", "goblin")});
    }
    const char* kinds[] = {"tree", "oak_tree", "maple_tree", "wispelm_tree"};
    add_trees(z, seed + 3, zone_id == "town" ? 14 : 22, kinds[seed % 4]);
    if (zone_id == "town") lay_town_grove(z);
    add_rocks(z, seed + 4, 6, "copper_rock", "assets/placeholder/copper_rock.png");
    if (zone_id == "town") add_town_shallows(z);
    add_sign(z, 83, 60, "You are in " + z.root.substr(0, z.root.size() - 4) + ".");
    return z;
}

// Each zone's own villager, so every zone has someone to talk to (names are unique world-wide).
void add_zone_villager(ZoneDraft& z, int index) {
    if (z.id == "town") return;
    static const char* NAMES[] = {"Hollis", "Brannoc", "Ysolde", "Peregrin", "Wenna",
                                  "Tamsin", "Corwen",  "Elowen", "Jory"};
    static const char* APPEARANCES[] = {"male/skin2/cloth1", "female/skin1/cloth3", "male/skin1/cloth2",
                                        "female/skin2/cloth2-1"};
    const int x = 84 + index % 3, y = 67;
    add_npc(z, NAMES[index % 9], "villager", APPEARANCES[index % 4], x, y, index % 2 == 0, "villager");
}

std::string collision_json(const ZoneDraft& z) {
    std::vector<int> blocking;
    for (int id : BLOCKING_TILES) blocking.push_back(id + 1);
    return PlaceholderCollision::json(z.ground, W, blocking, z.resources, z.stations);
}

}  // namespace

bool PlaceholderWorld::write(const std::string& dir) {
    const fs::path root(dir);
    if (!write_png(root / "client/world/tilesets/placeholder.png", tileset_image())) return false;
    if (!write_png(root / "client/world/tilesets/combat_rules.png", combat_image())) return false;
    if (!write_text(root / TILESET_FILE, Json::stringify(Variant(tileset_json()), true))) return false;
    if (!write_text(root / COMBAT_FILE, Json::stringify(Variant(combat_tileset_json()), true))) return false;
    for (const auto& [path, img] : prop_images())
        if (!write_png(root / path, img)) return false;
    if (!write_png(root / "assets/placeholder/dial_strip.png", dial_strip_image())) return false;
    for (const auto& [path, img] : waterside_images())
        if (!write_png(root / path, img)) return false;
    for (const auto& [path, img] : PlaceholderWillIcons::images())
        if (!write_png(root / path, img)) return false;
    for (const auto& [path, img] : PlaceholderInterfaceIcons::images())
        if (!write_png(root / path, img)) return false;
    const PlaceholderSceneArt::Contents figures = PlaceholderSceneArt::contents();
    for (const auto& [path, img] : figures.images)
        if (!write_png(root / path, img)) return false;
    for (const auto& [path, text] : figures.files)
        if (!write_text(root / path, text)) return false;
    for (const auto& [path, bytes] : PlaceholderAudio::files())
        if (bytes.empty() || !write_text(root / path, bytes)) return false;
    int index = 0;
    for (const ZoneScenePath& zs : ZONE_SCENE_PATHS) {
        ZoneDraft z = build_zone(zs.zone_id, zs.scene, 1000u + static_cast<uint32_t>(index) * 7919u);
        add_zone_villager(z, index++);
        if (!write_text(root / (std::string(zs.scene) + ".tmj"), Json::stringify(Variant(map_json(z)))))
            return false;
        const std::string id = z.id;
        if (!write_text(root / ("data/resources_" + id + ".json"),
                        Json::stringify(Variant(z.resources), true)))
            return false;
        if (!write_text(root / ("data/stations_" + id + ".json"), Json::stringify(Variant(z.stations), true)))
            return false;
        if (!write_text(root / ("server/data/collision/" + id + ".json"), collision_json(z))) return false;
        if (!z.farm_patches.empty() && !write_text(root / ("data/farm_patches_" + id + ".json"),
                                                   Json::stringify(Variant(z.farm_patches), true)))
            return false;
    }
    return true;
}
