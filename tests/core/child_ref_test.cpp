// A kept child look-up must answer what a fresh look-up by name answers after every change.
#include "platform/core/child_ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/node_2d.h"
#include "platform/core/scene_tree.h"

// Keeps one ChildRef through a chain of changes to one parent and, after each change, compares its
// answer with a fresh look-up of the same name. The changes run in list order and each starts from
// the tree the one before left, so an entry cannot be moved or dropped alone. The node taken out
// by one step waits in a shared owner until the next step puts it back.
TEST(ChildRef, FollowsEveryChangeToTheParentsChildren) {
    SceneTree tree;
    Node* parent = tree.get_root()->add_child(std::make_unique<Node>("Parent"));
    Node2D* first = parent->add_child(std::make_unique<Node2D>("Body"));
    ChildRef<Node2D> body("Body");
    ASSERT_EQ(body.get(parent), first);

    // Owns the removed node between two steps, so the same object, at the same address, comes
    // back.
    std::unique_ptr<Node> held;
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"a second child of that name comes after",
         [&] { parent->add_child(std::make_unique<Node2D>("Body")); }},
        {"the second moves in front", [&] { parent->move_child(parent->get_child(-1), 0); }},
        {"the front one is renamed", [&] { parent->get_child(0)->set_name("Other"); }},
        {"the kept one is removed", [&] { held = parent->remove_child(first); }},
        {"it comes back", [&] { parent->add_child_node(std::move(held)); }},
        {"a plain node takes the name first",
         [&] {
             // A plain Node is not a Node2D, so here the name matches a child of the wrong type
             // ahead of the right one.
             parent->add_child(std::make_unique<Node>("Body"));
             parent->move_child(parent->get_child(-1), 0);
         }},
        {"the plain node is freed",
         [&] {
             // queue_free only marks the node; the step, even of zero seconds, frees it at the end
             // of the frame.
             parent->get_child(0)->queue_free();
             tree.step(0.0);
         }},
        {"every child is freed",
         [&] {
             // The marked children stay in the list until the step, so the list does not change
             // under this loop.
             for (const auto& c : parent->get_children()) c->queue_free();
             tree.step(0.0);
         }},
        {"a new one is added", [&] { parent->add_child(std::make_unique<Node2D>("Body")); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        EXPECT_EQ(body.get(parent), parent->get_node_as<Node2D>("Body"));
    }
    // The two look-ups above could agree on null, so the last state, with a fresh Node2D in place,
    // must give a real pointer.
    EXPECT_NE(body.get(parent), nullptr);
}
