// The placeholder town's people as a newcomer meets them: no two names drawn over each other,
// wherever their wandering takes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "client/entities/talk_npc.h"
#include "placeholder_world.h"
#include "platform/core/content_files.h"
#include "platform/render/text_renderer.h"
#include "render/render_fixture.h"

namespace {

// Where a name may be drawn: its figure's home, how far the figure strays from it, the name's size.
struct Name {
    std::string text;
    Vector2 home;
    double reach = 0.0;
    Vector2 size;
};

Name name_at(const std::string& text, Vector2 home, double reach) {
    // As the figures' name labels draw it: 13 px, with a 2 px outline all round.
    const Vector2i m = TextRenderer::measure(text, 13);
    return {text, home, reach, Vector2(m.x + 4.0, m.y + 4.0)};
}

// Whether two names can cover a common pixel when each figure stands anywhere in its reach.
bool can_overlap(const Name& a, const Name& b) {
    const double gap_x = std::abs(a.home.x - b.home.x) - a.reach - b.reach;
    const double gap_y = std::abs(a.home.y - b.home.y) - a.reach - b.reach;
    return gap_x < (a.size.x + b.size.x) * 0.5 && gap_y < (a.size.y + b.size.y) * 0.5;
}

}  // namespace

TEST(PlaceholderTown, NoTwoNamesOnThePlazaRunIntoEachOtherAsTheirFiguresWander) {
    TempContent content;
    ASSERT_TRUE(PlaceholderWorld::write(content.dir()));
    const Variant map = ContentFiles::read_json("client/world/zones/TownZone.tmj").value;
    ASSERT_TRUE(map.is_dict());
    std::vector<Name> names;
    for (const Variant& layer : map.as_dict().get_array("layers"))
        for (const Variant& o : layer.as_dict().get_array("objects")) {
            const Dictionary& object = o.as_dict();
            if (object.get_string("type", "") != "TalkNpc") continue;
            std::string label;
            bool wanders = false;
            double radius = TalkNpc().wander_radius;
            for (const Variant& p : object.get_array("properties")) {
                const Dictionary& prop = p.as_dict();
                const std::string key = prop.get_string("name", "");
                if (key == "label_text") label = prop.get_string("value", "");
                if (key == "wanders") wanders = prop.get_bool("value", false);
                if (key == "wander_radius") radius = static_cast<double>(prop.get_int("value", 0));
            }
            const Vector2 at(object.get_float("x", 0.0), object.get_float("y", 0.0));
            names.push_back(name_at(label, at, wanders ? radius * TalkNpc::TILE_PX : 0.0));
        }
    ASSERT_GE(names.size(), 5u);
    // A newcomer resting on the start tile, under the stand-in's name for them.
    const Variant stations = ContentFiles::read_json("data/stations_town.json").value;
    for (const Variant& row : stations.as_array())
        if (row.as_dict().get_string("type", "") == "arrival")
            names.push_back(name_at("Wanderer",
                                    Vector2(row.as_dict().get_int("x", 0) * 32.0 + 16.0,
                                            (row.as_dict().get_int("y", 0) + 1) * 32.0),
                                    0.0));
    ASSERT_EQ(names.back().text, "Wanderer");
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j)
            EXPECT_FALSE(can_overlap(names[i], names[j])) << names[i].text << " and " << names[j].text;
}
