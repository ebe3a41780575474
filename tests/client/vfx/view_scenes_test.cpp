// Every view scene the client creates by path builds the class with the child names the game
// reaches them by.
#include <gtest/gtest.h>

#include <functional>

#include "client/entities/energy_axe.h"
#include "client/entities/energy_orb.h"
#include "client/entities/fireball_projectile.h"
#include "client/entities/ground_item.h"
#include "client/entities/smoke_puff.h"
#include "client/entities/spell_projectile.h"
#include "client/entities/tutorial_wisp.h"
#include "client/guardian/guardian_visual.h"
#include "client/vfx/click_marker.h"
#include "client/vfx/enemy_beam.h"
#include "client/vfx/eye_orb.h"
#include "client/vfx/item_popup.h"
#include "client/vfx/sprite_outline.h"
#include "client/vfx/wisp_orb.h"
#include "platform/core/scene_registry.h"

namespace {

// Puts a table of scene types through the scene registry: a type registers itself, the registry
// builds a node from the path alone, and the node is checked for its class and listed children.
// The scene template erases the type into two callables, so unrelated classes fit in one array.
// Registration must come before instantiation, and the path is unregistered before the next row.
struct SceneCase {
    const char* path;
    std::function<void()> register_scene;
    std::function<bool(Node*)> is_class;
    std::vector<const char*> children;
};

template <typename T>
SceneCase scene(std::vector<const char*> children) {
    // The cast also accepts a class derived from T.
    return {T::SCENE, [] { T::register_scene(); }, [](Node* n) { return dynamic_cast<T*>(n) != nullptr; },
            std::move(children)};
}

}  // namespace

TEST(ViewScenes, EachPathBuildsItsClassWithItsNamedChildren) {
    const SceneCase cases[] = {
        scene<TutorialWisp>({"Orb", "Orb/Trail", "Orb/Body/Core", "Orb/Body/Motes"}),
        scene<GroundItem>({"Icon", "Label", "ClickArea"}),
        scene<EnergyOrb>({"GlowLight", "Particles"}),
        scene<SpellProjectile>({}),
        scene<FireballProjectile>(
            {"CastFlash", "Core", "InnerCore", "EmberTrail", "ImpactFlash", "ImpactEmbers", "GlowLight"}),
        scene<EnergyAxe>({"Sprite"}),
        scene<SmokePuff>({}),
        scene<GuardianVisual>({"Orb", "Orb/Trail", "Orb/Body"}),
        scene<EnemyBeam>({"Line", "Impact"}),
        scene<EyeOrb>({"Sprite"}),
        scene<ItemPopup>({"Icon", "Label"}),
        scene<ClickMarker>({}),
        scene<SpriteOutline>({}),
    };
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.path);
        c.register_scene();
        auto node = SceneRegistry::instantiate(c.path);
        // Stops on null, because the checks below dereference the node.
        ASSERT_TRUE(node);
        EXPECT_TRUE(c.is_class(node.get()));
        // Orb/Body/Core is a path from the built node, so the nesting counts as well as the name.
        for (const char* child : c.children) EXPECT_NE(node->get_node_or_null(child), nullptr) << child;
        SceneRegistry::unregister_scene(c.path);
    }
    // The loop reads SCENE itself and would not notice a changed path, so this one is pinned as a
    // literal.
    EXPECT_EQ(std::string(GuardianVisual::SCENE), "client/guardian/Guardian");
}
