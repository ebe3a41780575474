// One offscreen frame each of the inventory and the anvil's crafting window, drawn by the
// software renderer with the real fonts, checked by pixel probes. Set
// CLIENT_ITEM_SCREENSHOT_DIR to a folder to keep the frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "client/ui/character_panel.h"
#include "client/ui/interface_layout.h"
#include "client/ui/inventory_slot.h"
#include "client/ui/shop_panel.h"
#include "client/ui/shop_slot.h"
#include "client/ui/smith_slot.h"
#include "client/ui/smithing_panel.h"
#include "item_panel_fixture.h"
#include "platform/render/canvas_layer.h"
#include "platform/render/text_renderer.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/texture_rect.h"
#include "platform/ui/theme.h"
#include "render/render_fixture.h"

namespace {

// The tolerance is per channel in 8-bit steps, ends included: with 6, 200 matches 206 but not 207.
// Alpha isn't compared.
bool near(Color a, Color b, int tol = 6) {
    return std::abs(a.r8() - b.r8()) <= tol && std::abs(a.g8() - b.g8()) <= tol &&
           std::abs(a.b8() - b.b8()) <= tol;
}

// The colour expected where `top` is drawn at `alpha` over an opaque ground: at 0.4, a channel of
// 0.9 over 0.1 gives 0.36 + 0.06 = 0.42.
Color mix(Color top, Color under, float alpha) {
    return {top.r * alpha + under.r * (1 - alpha), top.g * alpha + under.g * (1 - alpha),
            top.b * alpha + under.b * (1 - alpha), 1.0f};
}

// Coordinates are cut to whole pixels, and the right and bottom edges are left out. A rect with no
// area finds nothing, so an EXPECT_FALSE on one would pass without looking at a pixel.
bool any_pixel(const Image& img, Rect2 r, Color c, int tol) {
    for (int y = static_cast<int>(r.position.y); y < static_cast<int>(r.end().y); ++y)
        for (int x = static_cast<int>(r.position.x); x < static_cast<int>(r.end().x); ++x)
            if (near(img.get_pixel(x, y), c, tol)) return true;
    return false;
}

Color at(const Image& img, Vector2 p) {
    return img.get_pixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

// The width the text takes in the real font, and the room a button leaves it inside its margins.
double width_of(const String& text, int font_size) {
    return TextMetrics::get().text_width(text, font_size);
}
double room_in(const Button* b) {
    return b->get_size().x - Theme::get().button_normal.horizontal_margins();
}

const Color RED_ICON(0.9f, 0.2f, 0.2f, 1.0f);
const Color BLUE_ICON(0.2f, 0.3f, 0.9f, 1.0f);

class ItemPanelScreenshot : public ItemPanelTest {
protected:
    void SetUp() override {
        // Drops the fixed text metrics so that layout measures with the real font; this has to
        // happen before a panel is laid out.
        TextMetrics::set(nullptr);
        // A machine without a font skips rather than fails. Both this exit and the assert leave
        // SetUp before `layer` is set, and GoogleTest then doesn't run the test body, so the
        // bodies can use `layer` unchecked.
        if (TextRenderer::line_height(16) <= 0) GTEST_SKIP() << "no font installed";
        ASSERT_TRUE(shot.ok);
        layer = add(std::make_unique<CanvasLayer>("UI"));
    }
    Image shoot(const char* name) {
        frame();
        Image img = shot.frame(tree.get_root());
        if (const char* dir = std::getenv("CLIENT_ITEM_SCREENSHOT_DIR"))
            img.save_png(std::string(dir) + "/" + name + ".png");
        return img;
    }

    // The tests compute expected places from 1280 and 720 directly, so a change of size here must
    // be made there too.
    Offscreen shot{{1280, 720}};
    CanvasLayer* layer = nullptr;
};

}  // namespace

TEST_F(ItemPanelScreenshot, InventoryShowsIconsNamesSelectionAndSitsOnItsLine) {
    write_icon("bronze_sword", RED_ICON);
    auto* panel = layer->add_child(std::make_unique<CharacterPanel>());
    panel->apply_inventory(inventory({stack("bronze_sword", 1), stack("logs", 3)}));
    panel->open_to("inventory");
    Gui::flush_layouts();
    click(panel->get_slot(1));  // logs become the use source
    const Image img = shoot("inventory");

    const Theme& t = Theme::get();
    InventorySlot* sword = panel->get_slot(0);
    EXPECT_TRUE(near(at(img, sword->get_icon()->get_global_rect().get_center()), RED_ICON));
    const Rect2 logs = panel->get_slot(1)->get_global_rect();
    // The middle of the slot's top edge lies on its border, which takes this colour while the slot
    // is the use source.
    EXPECT_TRUE(near(at(img, {logs.get_center().x, logs.position.y}), Color(0.95f, 0.8f, 0.3f)));
    EXPECT_TRUE(
        any_pixel(img, Rect2(logs.position + Vector2(4, 4), logs.size - Vector2(8, 8)), t.font_color, 40));
    // Slot 20 is past the two stacks given and serves as the counter-check: the inset and
    // tolerance that find text in the logs slot must find none here. The 4 px inset keeps the
    // border out of both searches.
    const Rect2 empty = panel->get_slot(20)->get_global_rect();
    EXPECT_TRUE(near(at(img, empty.position + Vector2(4, 4)), t.button_normal.bg));
    EXPECT_FALSE(
        any_pixel(img, Rect2(empty.position + Vector2(4, 4), empty.size - Vector2(8, 8)), t.font_color, 40));

    // The window's bottom edge 64 px above the screen's, nothing drawn below it.
    const Rect2 p = panel->get_panel()->get_global_rect();
    // 720 - 64 = 656, so the next two probes fall at y = 659 on black and y = 653 on the panel's
    // ground.
    EXPECT_DOUBLE_EQ(p.end().y, 720 - 64);
    EXPECT_TRUE(near(at(img, {p.get_center().x, p.end().y + 3}), Color(0, 0, 0)));
    EXPECT_TRUE(near(at(img, {p.position.x + 3, p.end().y - 3}), t.panel.bg));
    EXPECT_TRUE(any_pixel(img, panel->get_node_as<Label>("Panel/VBox/TitleLabel")->get_global_rect(),
                          t.font_color, 40));
}

TEST_F(ItemPanelScreenshot, AnvilWindowDimsWhatThePlayerCannotMakeYet) {
    write_icon("bronze_sword", RED_ICON);
    write_icon("bronze_battleaxe", BLUE_ICON);
    auto* panel = layer->add_child(std::make_unique<SmithingPanel>());
    // One bar and level 1 are enough for the sword but not for the battleaxe, so one frame shows
    // both looks.
    panel->open("anvil", inventory({stack("bronze_bar", 1)}), Dictionary{{"weaponcraft", 1}});
    Gui::flush_layouts();
    const Image img = shoot("anvil");

    const Theme& t = Theme::get();
    SmithSlot* sword = nullptr;
    SmithSlot* axe = nullptr;
    for (int i = 0; i < panel->get_slot_count(); ++i) {
        if (panel->get_slot(i)->get_recipe_id() == "bronze_sword") sword = panel->get_slot(i);
        if (panel->get_slot(i)->get_recipe_id() == "bronze_battleaxe") axe = panel->get_slot(i);
    }
    ASSERT_TRUE(sword && axe);
    EXPECT_TRUE(near(at(img, sword->get_icon()->get_global_rect().get_center()), RED_ICON));
    // Two bars and level 3 needed: the icon at 40 % over the slot.
    EXPECT_TRUE(near(at(img, axe->get_icon()->get_global_rect().get_center()),
                     mix(BLUE_ICON, t.button_normal.bg, 0.4f)));
    // Green marks a level that is met, red one that isn't. The two differ by about 115 in the red
    // channel (140 against 255), far beyond the tolerance of 40, so one can't pass for the other.
    EXPECT_TRUE(any_pixel(img, sword->get_level_label()->get_global_rect(), Color(0.55f, 0.9f, 0.5f), 40));
    EXPECT_TRUE(any_pixel(img, axe->get_level_label()->get_global_rect(), Color(1.0f, 0.35f, 0.3f), 40));
    EXPECT_FALSE(any_pixel(img, axe->get_level_label()->get_global_rect(), Color(0.55f, 0.9f, 0.5f), 40));
    EXPECT_TRUE(any_pixel(img, panel->get_title()->get_global_rect(), t.font_color, 40));
    // The window is centred in the room the HUD and the chat leave.
    const Rect2 p = panel->get_panel()->get_global_rect();
    // The midpoint of what is left between the two columns: with columns of 200 and 300, say, (200
    // + 1280 - 300) / 2 = 590. Height works alike with the top margin and the bar line, and 1 px
    // is left for rounding.
    EXPECT_NEAR(p.get_center().x, (InterfaceLayout::CHAT_COLUMN + 1280 - InterfaceLayout::RIGHT_COLUMN) / 2,
                1);
    EXPECT_NEAR(p.get_center().y, (InterfaceLayout::TOP_MARGIN + 720 - InterfaceLayout::BAR_LINE) / 2, 1);
}

TEST_F(ItemPanelScreenshot, SlotNamesAndTheShopPromptAreShownWhole) {
    // Every equipment slot names itself in full, however long the worn item's name.
    auto* panel = layer->add_child(std::make_unique<CharacterPanel>());
    panel->apply_equipment(Dictionary{{"weapon", "iron_battleaxe"}});
    panel->open_to("equipment");
    Gui::flush_layouts();
    // What is measured is the slot's own display name, not the worn item's, against the button's
    // width less its margins.
    for (const CharacterPanel::EquipSlot& slot : CharacterPanel::EQUIP_SLOTS) {
        const Button* button = panel->get_equip_button(slot.slot);
        ASSERT_NE(button, nullptr) << slot.slot;
        EXPECT_LE(width_of(String(slot.display), button->get_font_size()), room_in(button))
            << slot.display << " is cut";
    }
    // The shop's idle prompt fits its bar, and a long item name stays inside its own slot rather
    // than running under the next one.
    auto* shop = layer->add_child(std::make_unique<ShopPanel>());
    // Bread comes third because the check at the end reads slot 2 and counts on the shop keeping
    // this order.
    Array items;
    for (const char* id : {"iron_battleaxe", "bronze_platebody", "bread"})
        items.push_back(Dictionary{{"item_id", id}, {"price", 10}, {"stock", 5}});
    shop->show_shop("general_store", items);
    Gui::flush_layouts();
    const Label* prompt = shop->get_action_label();
    EXPECT_EQ(prompt->get_text(), "Select an item");
    EXPECT_LE(width_of(prompt->get_text(), prompt->get_font_size()), prompt->get_size().x)
        << "the prompt is cut";
    // This bounds the label's box, not its text, so a long name may still be cut within it. For
    // bread, below, the text itself is measured, as a short name has to fit.
    for (int i = 0; i < shop->get_slot_count(); ++i) {
        const Rect2 slot = shop->get_slot(i)->get_global_rect();
        const Rect2 name = shop->get_slot(i)->get_name_label()->get_global_rect();
        EXPECT_LE(name.end().x, slot.end().x) << shop->get_slot(i)->get_name_label()->get_text();
    }
    const Label* bread = shop->get_slot(2)->get_name_label();
    EXPECT_LE(width_of(bread->get_text(), bread->get_font_size()), bread->get_size().x)
        << "a short name is whole";
}
