// The hit-point bar and the name over players and enemies as the software renderer draws them:
// the frame, the red back and the green share at their pixels, no bar without a maximum or
// outside combat when asked for, and the name centred over the figure below the bar.
#include <gtest/gtest.h>

#include <functional>

#include "../ui/panel_fixture.h"
#include "client/entities/goblin.h"
#include "client/player/remote_player.h"
#include "platform/render/label_2d.h"
#include "render/render_fixture.h"
#include "services/settings_manager.h"
#include "shared/world_map.h"

namespace {

constexpr Color CLEAR(0.2f, 0.3f, 0.9f, 1.0f);
constexpr Color FRAME(0.05f, 0.04f, 0.03f, 1.0f);
constexpr Color RED(0.8f, 0.0f, 0.0f, 1.0f);
constexpr Color GREEN(0.0f, 0.8f, 0.0f, 1.0f);
constexpr Vector2i TILE{2, 3};  // centre (80, 112)

// What the probes need of a view: its name label and a way to set its hit points.
struct View {
    Node2D* node = nullptr;
    Label2D* label = nullptr;
    std::function<void(int, int)> set_hp;
    std::function<void()> flag_combat;
};

struct Kind {
    const char* name;
    const char* shown_name;
    std::function<View(Node*)> make;
};

class CombatBarPixels : public PanelTest {
protected:
    CombatBarPixels() { settings = add_settings(); }

    View make(const Kind& kind) { return kind.make(tree.get_root()); }
    Image draw() {
        frame();
        return screen.frame(tree.get_root(), CLEAR);
    }
    // The top row of the bar's red and green, 3 px above the name's top edge.
    static int bar_top(const View& v) {
        return static_cast<int>(v.node->position.y + v.label->position.y) - 3;
    }

    SettingsManager* settings = nullptr;
    Offscreen screen{{160, 160}};
};

template <typename T>
View view_of(T* v) {
    return View{v, v->get_name_label(), [v](int c, int m) { v->update_hp(c, m); }, [v] { v->flag_combat(); }};
}

const std::vector<Kind> KINDS = {
    {"player", "ann",
     [](Node* root) {
         auto* a = root->add_child(std::make_unique<RemotePlayer>());
         a->setup("ann", TILE, 10, 10);
         return view_of(a);
     }},
    {"enemy", "Goblin",
     [](Node* root) {
         auto* g = root->add_child(std::make_unique<Goblin>());
         g->setup(7, TILE, 5, 5);
         return view_of(g);
     }},
};

bool is_text_white(Color c) {
    return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}

}  // namespace

TEST_F(CombatBarPixels, TheGreenShareFrameAndRedBackLieWhereTheBarSays) {
    ASSERT_TRUE(screen.ok);
    settings->hp_bar_combat_only = false;
    struct Case {
        int current, maximum;
        int green_px;  // columns of green from the bar's left edge
    };
    const std::vector<Case> cases = {{10, 10, 32}, {5, 10, 16}, {1, 4, 8}, {0, 10, 0}, {25, 10, 32}};
    for (const Kind& kind : KINDS) {
        for (const Case& c : cases) {
            SCOPED_TRACE(str_format("%s %d/%d", kind.name, c.current, c.maximum));
            View v = make(kind);
            v.set_hp(c.current, c.maximum);
            const Image img = draw();
            const int top = bar_top(v);
            const int left = static_cast<int>(v.node->position.x) - 16;
            const int row = top + 2;
            // The dark frame rims the bar one pixel all round.
            EXPECT_TRUE(near_color(img.get_pixel(left - 1, row), FRAME));
            EXPECT_TRUE(near_color(img.get_pixel(left + 32, row), FRAME));
            EXPECT_TRUE(near_color(img.get_pixel(left + 10, top - 1), FRAME));
            EXPECT_TRUE(near_color(img.get_pixel(left - 1, top + 4), FRAME));
            EXPECT_TRUE(near_color(img.get_pixel(left - 2, row), CLEAR));
            EXPECT_TRUE(near_color(img.get_pixel(left + 10, top - 2), CLEAR));
            // The last green column, the first red one, and the bar's two ends.
            const Color left_end = c.green_px > 0 ? GREEN : RED;
            const Color right_end = c.green_px < 32 ? RED : GREEN;
            EXPECT_TRUE(near_color(img.get_pixel(left, row), left_end));
            EXPECT_TRUE(near_color(img.get_pixel(left + 31, row), right_end));
            // The bar's last row is the name's first, where a tall letter's outline may cover it.
            for (int y = top; y < top + 3; ++y) {
                if (c.green_px > 0) {
                    EXPECT_TRUE(near_color(img.get_pixel(left + c.green_px - 1, y), GREEN));
                }
                if (c.green_px < 32) {
                    EXPECT_TRUE(near_color(img.get_pixel(left + c.green_px, y), RED));
                }
            }
            v.node->queue_free();
        }
    }
}

TEST_F(CombatBarPixels, NoBarWithoutAMaximumOrOutsideCombatWhenOnlyCombatShowsIt) {
    ASSERT_TRUE(screen.ok);
    for (const Kind& kind : KINDS) {
        SCOPED_TRACE(kind.name);
        auto bar_pixel = [&](const View& v) {
            const Image img = draw();
            return img.get_pixel(static_cast<int>(v.node->position.x) - 16, bar_top(v) + 2);
        };
        settings->hp_bar_combat_only = false;
        View v = make(kind);
        v.set_hp(4, 0);
        EXPECT_TRUE(near_color(bar_pixel(v), CLEAR));
        v.set_hp(4, 8);
        EXPECT_TRUE(near_color(bar_pixel(v), GREEN));
        settings->hp_bar_combat_only = true;
        EXPECT_TRUE(near_color(bar_pixel(v), CLEAR));
        v.flag_combat();
        EXPECT_TRUE(near_color(bar_pixel(v), GREEN));
        v.node->queue_free();
        frame();
    }
}

TEST_F(CombatBarPixels, TheNameIsCentredOverTheFigureJustBelowTheBar) {
    ASSERT_TRUE(screen.ok);
    settings->hp_bar_combat_only = false;
    for (const Kind& kind : KINDS) {
        SCOPED_TRACE(kind.name);
        View v = make(kind);
        ASSERT_EQ(v.label->text, kind.shown_name);
        const Image img = draw();
        const int cx = static_cast<int>(v.node->position.x);
        const int label_top = static_cast<int>(v.node->position.y + v.label->position.y);
        int min_x = 1000, max_x = -1, min_y = 1000, max_y = -1, outline = 0;
        for (int y = label_top - 8; y < label_top + 24; ++y) {
            for (int x = cx - 50; x < cx + 50; ++x) {
                const Color c = img.get_pixel(x, y);
                if (is_text_white(c)) {
                    min_x = std::min(min_x, x);
                    max_x = std::max(max_x, x);
                    min_y = std::min(min_y, y);
                    max_y = std::max(max_y, y);
                } else if (c.r < 0.1f && c.g < 0.1f && c.b < 0.1f) {
                    ++outline;
                }
            }
        }
        ASSERT_GE(max_x, 0) << "no name drawn";
        EXPECT_NEAR((min_x + max_x) / 2.0, cx, 2.0);
        EXPECT_GT(max_x - min_x, 10);
        // Below the bar's bottom rim, within one line of 13 px text.
        EXPECT_GE(min_y, label_top);
        EXPECT_LT(max_y, label_top + 20);
        EXPECT_GT(outline, 20);  // the dark outline that keeps it readable on any ground
        // A hidden label leaves no text.
        v.label->hide();
        const Image hidden = draw();
        for (int y = min_y; y <= max_y; ++y)
            for (int x = min_x; x <= max_x; ++x) ASSERT_FALSE(is_text_white(hidden.get_pixel(x, y)));
        v.node->queue_free();
        frame();
    }
}
