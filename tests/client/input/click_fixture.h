// The click handler with the client's side faked: every question it asks and every request it
// makes is recorded as text, and a content root of the test's own holds its data files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "client/input/click_handler.h"
#include "client/world/props/decor.h"
#include "platform/core/content_files.h"
#include "platform/core/scene_tree.h"
#include "shared/station_db.h"

namespace fs = std::filesystem;

// Lets tests drive a click handler and read back what it asked for as plain strings. The handler
// looks up enemies and items in the fake's maps and calls its request methods, which append to one
// list in call order; menus arrive through a signal and replace the last menu record. Tests fill
// the maps and write data files first, since each starts with none. The scene tree owns the
// handler, which is given a pointer to the fake.
inline std::string xy(Vector2i t) {
    return std::to_string(t.x) + "," + std::to_string(t.y);
}

struct FakeActions : ClickActions {
    std::vector<std::string> calls;
    std::vector<std::string> markers;  // "walk" / "action" / "action+hostile"
    bool dash = false;
    String spell;
    std::map<int, Vector2i> enemy_tiles;               // id -> tile
    std::map<int, String> enemy_names;                 // id -> label
    std::map<int, std::pair<Vector2i, String>> items;  // id -> tile, item id
    std::map<int, String> item_labels;
    std::map<int, Node*> enemy_nodes;
    std::vector<Node*> outlined;  // the target of each marker (null for none)

    bool is_in_dash_mode() const override { return dash; }
    String get_active_spell() const override { return spell; }
    // Gives the lowest id on the tile, as the map is ordered, or -1 when no enemy stands there:
    // with ids 1 and 2 both on (4, 4) the answer is 1.
    int get_enemy_at_tile(Vector2i tile) const override {
        for (const auto& [id, t] : enemy_tiles)
            if (t == tile) return id;
        return -1;
    }
    std::vector<int> get_enemies_at_point(Vector2) const override { return {}; }
    // The point is ignored: every enemy on the tile counts as clicked, in rising id order, and the
    // menu tests rely on that order.
    std::vector<int> get_enemies_clicked(Vector2i tile, Vector2) const override {
        std::vector<int> ids;
        for (const auto& [id, t] : enemy_tiles)
            if (t == tile) ids.push_back(id);
        return ids;
    }
    Node* enemy_node(int id) const override {
        const auto it = enemy_nodes.find(id);
        return it == enemy_nodes.end() ? nullptr : it->second;
    }
    // An id without a name throws here, so a test whose enemy needs a label must fill the name as
    // well as the tile. Item labels work the same way.
    String enemy_label(int id) const override { return enemy_names.at(id); }
    String enemy_examine(int id) const override { return "examine enemy " + std::to_string(id); }
    int get_ground_item_at_tile(Vector2i tile) const override {
        const auto all = get_ground_items_at_tile(tile);
        return all.empty() ? -1 : all.front();
    }
    std::vector<int> get_ground_items_at_tile(Vector2i tile) const override {
        std::vector<int> ids;
        for (const auto& [id, it] : items)
            if (it.first == tile) ids.push_back(id);
        return ids;
    }
    String ground_item_id(int id) const override { return items.at(id).second; }
    String ground_item_label(int id) const override { return item_labels.at(id); }
    String ground_item_examine(int id) const override { return "examine item " + std::to_string(id); }
    std::vector<String> farm_options(Vector2i) const override { return {"Rake", "Examine"}; }

    void vibrate_tap() override { calls.push_back("tap"); }
    void vibrate_hold() override { calls.push_back("hold"); }
    // Both lists grow by one for each mark, null outlines included, so equal indexes describe the
    // same mark. The hostile flag shows only for an action.
    void show_click(Vector2, bool is_action, Node* outline, bool hostile) override {
        outlined.push_back(outline);
        markers.push_back(!is_action ? "walk" : hostile ? "action+hostile" : "action");
    }
    void request_move(Vector2i t) override { calls.push_back("move " + xy(t)); }
    void request_dash(Vector2i t) override { calls.push_back("dash " + xy(t)); }
    void request_talk(Vector2i t, const String& id) override { calls.push_back("talk " + xy(t) + " " + id); }
    void request_attack(int id) override { calls.push_back("attack " + std::to_string(id)); }
    void request_cast_spell(int id) override { calls.push_back("cast " + std::to_string(id)); }
    // The recipe follows the tile only when there is one: "station 5,5" against "station 5,5
    // flour".
    void request_station(Vector2i t, const String& recipe) override {
        calls.push_back("station " + xy(t) + (recipe.empty() ? "" : " " + std::string(recipe)));
    }
    void request_walk_to_shop(Vector2i t, const String& id) override {
        calls.push_back("shop " + xy(t) + " " + id);
    }
    void request_pickpocket(Node* npc) override {
        calls.push_back("pickpocket " + std::string(npc->get_name()));
    }
    void request_farm(Vector2i t, const String& a) override { calls.push_back("farm " + xy(t) + " " + a); }
    void read_decor(const Decor* decor) override {
        calls.push_back("read " + (decor ? decor->sign_text : ""));
    }
    void show_examine(const String& text) override { calls.push_back("examine " + text); }
    // The space before the method is written whatever the method holds, so expected texts must
    // include it.
    void request_fish(Vector2i t, const String& m) override { calls.push_back("fish " + xy(t) + " " + m); }
    void request_chop(Vector2i t) override { calls.push_back("chop " + xy(t)); }
    void request_mine(Vector2i t) override { calls.push_back("mine " + xy(t)); }
    void request_pick(Vector2i t) override { calls.push_back("pick " + xy(t)); }
    void request_loot(int id) override { calls.push_back("loot " + std::to_string(id)); }

    // The calls after the tap vibration.
    std::vector<std::string> requests() const {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c != "tap" && c != "hold") out.push_back(c);
        return out;
    }
};

// The latest menu the handler asked for. The count goes up with each one, so a repeated identical
// menu can be told from none.
struct Menu {
    Vector2i tile{-1, -1};
    Vector2i action_tile{-1, -1};
    std::vector<String> options;
    int count = 0;
};

// World pixels for the middle of a 32 px tile: (4, 4) gives (144, 144).
inline Vector2 centre_of(Vector2i tile) {
    return Vector2(tile.x * 32 + 16, tile.y * 32 + 16);
}

class ClickHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The content root is global, so the old one is kept for TearDown to put back.
        _old_root = ContentFiles::root();
        // The process id and test name keep tests running at the same time in separate
        // directories.
        _dir = fs::temp_directory_path() / ("click_handler_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir / "data");
        ContentFiles::set_root(_dir.string());
        auto handler = std::make_unique<ClickHandler>();
        handler->set_actions(&fake);
        // Screen and world points are the same here, so a press at centre_of(tile) lands on that
        // tile.
        handler->set_screen_to_world([](Vector2 p) { return p; });
        // The old count is read while the new record is built, before the assignment replaces it.
        handler->context_menu_requested.connect([this](Vector2i t, Vector2i a, const std::vector<String>& o) {
            menu = {t, a, o, menu.count + 1};
        });
        auto root = std::make_unique<Node>("Root");
        // The local variable hides the member of the same name, hence this->. The member only
        // points at the node the tree now owns.
        this->handler = root->add_child(std::move(handler));
        tree.set_current_scene(std::move(root));
    }
    void TearDown() override {
        // The station cache is shared by all tests, so records injected by one would otherwise
        // still answer in the next.
        StationDB::clear_cache();
        ContentFiles::set_root(_old_root);
        fs::remove_all(_dir);
    }
    void write(const std::string& rel, const std::string& text) { std::ofstream(_dir / rel) << text; }
    const fs::path& content_dir() const { return _dir; }
    void press(Vector2 at) { tree.push_input(InputEvent::mouse_button(at, MouseButton::LEFT, true)); }
    void release(Vector2 at) { tree.push_input(InputEvent::mouse_button(at, MouseButton::LEFT, false)); }
    static InputEvent touch(Vector2 at, bool down) {
        InputEvent e;
        e.type = InputEvent::Type::TOUCH;
        e.position = at;
        e.pressed = down;
        return e;
    }

    SceneTree tree;
    FakeActions fake;
    ClickHandler* handler = nullptr;
    Menu menu;
    fs::path _dir;
    std::string _old_root;
};
