// Layout of anchors, boxes, grids, margins and centring, and shrinking to content.
#include "platform/ui/box_container.h"
#include "platform/ui/center_container.h"
#include "platform/ui/grid_container.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/margin_container.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/rich_text_label.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/theme.h"
#include "platform/ui/vbox_container.h"
#include "ui_fixture.h"

namespace {
// The parent owns the new control through the unique_ptr; the returned pointer is only borrowed
// and is good while the parent keeps the child. With nothing but a minimum size set, the rect a
// test reads back comes from the container's own rules.
Control* sized(Node* parent, Vector2 min, const char* name = "Box") {
    auto* c = parent->add_child(std::make_unique<Control>(name));
    c->set_custom_minimum_size(min);
    return c;
}

// Compares the rect relative to the parent, not to the screen. The name and the actual rect are
// printed because a failure is reported at the line in this helper, whichever test called it.
void expect_rect(const Control* c, Rect2 r) {
    EXPECT_EQ(c->get_rect(), r) << c->get_name() << " at " << c->get_position().to_string() << " size "
                                << c->get_size().to_string();
}
}  // namespace

using LayoutTest = UiTest;

TEST_F(LayoutTest, AnchorsFollowTheScreenAndItsResizing) {
    auto* full = make<Control>("Full");
    full->set_anchors_preset(Control::Preset::FULL_RECT);
    auto* corner = make<Control>("Corner");
    corner->set_anchors_preset(Control::Preset::BOTTOM_RIGHT);
    // Offsets count from the anchored corner, so negative values reach inwards. At 1280x720 the
    // edges are 1280 - 100 = 1180, 720 - 50 = 670, 1270 and 710, which gives 90x40; after the
    // resize only the position changes.
    corner->set_offsets(-100, -50, -10, -10);
    auto* centred = make<Control>("Centre");
    centred->set_custom_minimum_size({200, 100});
    centred->set_anchors_and_offsets_preset(Control::Preset::CENTER);
    frame();
    expect_rect(full, {0, 0, 1280, 720});
    expect_rect(corner, {1180, 670, 90, 40});
    expect_rect(centred, {540, 310, 200, 100});

    gui->set_viewport_size({800, 600});
    frame();
    expect_rect(full, {0, 0, 800, 600});
    expect_rect(corner, {700, 550, 90, 40});
    expect_rect(centred, {300, 250, 200, 100});
}

// Setting offsets only marks the layout as pending, and frame() carries it out. That is why the
// tests here run a frame between changing a control and checking its rect.
TEST_F(LayoutTest, LayoutIsDeferredToTheEndOfTheFrame) {
    auto* c = make<Control>("C");
    // Clears what creating the control left pending, so that the flag checked below can only come
    // from set_offsets.
    frame();
    c->set_offsets(10, 20, 110, 70);
    EXPECT_TRUE(c->is_layout_pending());
    frame();
    EXPECT_FALSE(c->is_layout_pending());
    expect_rect(c, {10, 20, 100, 50});
}

TEST_F(LayoutTest, VBoxStacksChildrenAndSharesExtraRoomByRatio) {
    auto* box = make<VBoxContainer>("V");
    box->set_offsets(0, 0, 200, 400);
    box->separation = 10;
    auto* a = sized(box, {50, 40}, "A");
    auto* b = sized(box, {80, 60}, "B");
    b->size_flags_vertical = Control::SIZE_EXPAND_FILL;
    auto* c = sized(box, {30, 20}, "C");
    c->size_flags_vertical = Control::SIZE_EXPAND_FILL;
    c->size_flags_stretch_ratio = 3.0;
    // On the cross axis the others fill the 200 px, while this one keeps its 30 and is centred:
    // (200 - 30) / 2 = 85.
    c->size_flags_horizontal = Control::SIZE_SHRINK_CENTER;
    frame();
    // 400 - 20 (gaps) - 40 = 340 stretch shared 1:3 -> 85 (under B's 60? no) and 255.
    expect_rect(a, {0, 0, 200, 40});
    expect_rect(b, {0, 50, 200, 85});
    expect_rect(c, {85, 145, 30, 255});
    // The minimum is the widest child by the sum of heights and gaps, 40 + 60 + 20 + 2 * 10 = 140.
    // Neither the stretch ratio nor the 200x400 given to the box enters into it.
    EXPECT_EQ(box->get_combined_minimum_size(), Vector2(80, 140));
}

TEST_F(LayoutTest, AnExpanderBelowItsMinimumKeepsItAndTheRestIsReshared) {
    auto* box = make<HBoxContainer>("H");
    // The default gap of 4 would come off the shared width; without it the two expanders divide
    // exactly 300.
    box->separation = 0;
    box->set_offsets(0, 0, 300, 50);
    auto* big = sized(box, {200, 10}, "Big");
    big->size_flags_horizontal = Control::SIZE_EXPAND_FILL;
    auto* small = sized(box, {10, 10}, "Small");
    small->size_flags_horizontal = Control::SIZE_EXPAND_FILL;
    frame();
    // An even split (150 each) would squeeze Big below 200: Big keeps 200, Small takes 100.
    expect_rect(big, {0, 0, 200, 50});
    expect_rect(small, {200, 0, 100, 50});
}

TEST_F(LayoutTest, BoxAlignmentAndHiddenChildren) {
    auto* box = make<HBoxContainer>("H");
    box->separation = 5;
    // Spare room goes before the first child. With the middle one hidden the content is 20 + 5 +
    // 20 = 45, so A starts at 55; a hidden child takes neither its width nor a gap. Once shown,
    // the content is 20 + 5 + 30 + 5 + 20 = 80 and A starts at 20.
    box->alignment = BoxContainer::Alignment::END;
    box->set_offsets(0, 0, 100, 20);
    auto* a = sized(box, {20, 10}, "A");
    auto* hidden = sized(box, {30, 10}, "Hidden");
    hidden->hide();
    auto* b = sized(box, {20, 10}, "B");
    frame();
    expect_rect(a, {55, 0, 20, 20});
    expect_rect(b, {80, 0, 20, 20});
    hidden->show();
    frame();
    expect_rect(a, {20, 0, 20, 20});
    expect_rect(hidden, {45, 0, 30, 20});
}

TEST_F(LayoutTest, GridColumnsTakeTheirWidestCellAndRowsTheirTallest) {
    auto* grid = make<GridContainer>("G");
    grid->set_columns(3);
    grid->h_separation = 4;
    grid->v_separation = 2;
    std::vector<Control*> cells;
    // Cells fill row by row, so with three columns the fourth lies under the first and the last
    // row is one short. Column 0 is max(10, 15) = 15 and row 1 is max(8, 30) = 30.
    const Vector2 mins[] = {{10, 10}, {30, 5}, {20, 20}, {15, 8}, {5, 30}};
    for (const Vector2& m : mins) cells.push_back(sized(grid, m, "Cell"));
    frame();
    // Columns 15, 30, 20; rows 20, 30.
    EXPECT_EQ(grid->get_combined_minimum_size(), Vector2(15 + 30 + 20 + 8, 20 + 30 + 2));
    expect_rect(cells[0], {0, 0, 15, 20});
    // x is the first column plus one gap, 15 + 4 = 19; the third column follows at 19 + 30 + 4 =
    // 53.
    expect_rect(cells[1], {19, 0, 30, 20});
    expect_rect(cells[2], {53, 0, 20, 20});
    expect_rect(cells[3], {0, 22, 15, 30});
    expect_rect(cells[4], {19, 22, 30, 30});
}

TEST_F(LayoutTest, GridExpandingColumnTakesTheRest) {
    auto* grid = make<GridContainer>("G");
    grid->set_columns(2);
    grid->h_separation = 0;
    grid->set_offsets(0, 0, 200, 100);
    auto* a = sized(grid, {50, 10}, "A");
    auto* b = sized(grid, {50, 10}, "B");
    b->size_flags_horizontal = Control::SIZE_EXPAND_FILL;
    frame();
    // Only the column expands. No cell asks to expand vertically, so the row stays 10 tall in a
    // grid of 100.
    expect_rect(a, {0, 0, 50, 10});
    expect_rect(b, {50, 0, 150, 10});
}

TEST_F(LayoutTest, MarginPanelAndCentreContainers) {
    auto* margin = make<MarginContainer>("M");
    margin->margin_left = 5;
    margin->margin_top = 6;
    margin->margin_right = 7;
    margin->margin_bottom = 8;
    margin->set_offsets(0, 0, 100, 100);
    auto* inner = sized(margin, {10, 10}, "Inner");

    auto* centre = make<CenterContainer>("C");
    centre->set_offsets(200, 0, 300, 100);
    auto* middle = sized(centre, {40, 20}, "Middle");
    frame();
    // The margin container stretches its child over what the margins leave, 100 - 5 - 7 = 88 by
    // 100 - 6 - 8 = 86. The centring one leaves the child at its minimum and halves the rest, (100
    // - 40) / 2 = 30.
    expect_rect(inner, {5, 6, 88, 86});
    expect_rect(middle, {30, 40, 40, 20});
    EXPECT_EQ(margin->get_combined_minimum_size(), Vector2(22, 24));
}

TEST_F(LayoutTest, NestedContainersGrowToTheirContent) {
    auto* panel = make<PanelContainer>("Panel");
    auto* vbox = child<VBoxContainer>(panel, "VBox");
    child<Label>(vbox, "Title", "Inventory");  // 9 chars -> 72 x 20
    auto* row = child<HBoxContainer>(vbox, "Row");
    sized(row, {40, 30}, "A");
    sized(row, {40, 30}, "B");
    frame();
    // Panel margins 8 on each side; the row is 40 + 4 + 40 wide; the column 20 + 4 + 30 tall.
    EXPECT_EQ(panel->get_size(), Vector2(84 + 16, 54 + 16));
    // Relative to the column: below the 20 px title and a gap of 4. The panel's margin shows only
    // in the column's own position.
    EXPECT_EQ(row->get_position(), Vector2(0, 24));
    EXPECT_EQ(vbox->get_global_position(), Vector2(8, 8));
}

TEST_F(LayoutTest, ShrinkToContent) {
    auto* panel = make<PanelContainer>("Panel");
    // Left equals right and top equals bottom, so the offsets give a point with no area and the
    // size comes wholly from the content's minimum.
    panel->set_offsets(100, 100, 100, 100);
    auto* label = child<Label>(panel, "Text", "A fairly long line of text");
    frame();
    EXPECT_EQ(panel->get_size(), Vector2(26 * 8 + 16, 20 + 16));
    // A panel sized only by its content follows it back down.
    label->set_text("Short");
    frame();
    EXPECT_EQ(panel->get_rect(), Rect2(100, 100, 5 * 8 + 16, 20 + 16));
    // One given a larger size keeps it until it is shrunk to its content.
    panel->set_size({400, 300});
    frame();
    EXPECT_EQ(panel->get_size(), Vector2(400, 300));
    // Drops the size given by set_size but keeps the position; the content's minimum decides again
    // at the next frame.
    panel->reset_size();
    frame();
    EXPECT_EQ(panel->get_rect(), Rect2(100, 100, 5 * 8 + 16, 20 + 16));
}

TEST_F(LayoutTest, WrappedLabelTakesItsHeightFromTheWidthItIsGiven) {
    auto* box = make<VBoxContainer>("V");
    // The height is given as zero, so the rows can only be placed from the label's wrapped height:
    // two lines of 20, then a gap of 4, puts the next child at 44.
    box->set_offsets(0, 0, 80, 0);
    auto* label = child<Label>(box, "L", "one two three four");
    label->set_autowrap(true);
    auto* below = sized(box, {10, 10}, "Below");
    frame();
    // 80 px hold ten characters: "one two", "three four".
    EXPECT_EQ(label->get_line_count(), 2);
    EXPECT_EQ(label->get_size(), Vector2(80, 40));
    EXPECT_EQ(below->get_position(), Vector2(0, 44));
}

// A server's name or chat line of a megabyte shows as much as can be read, then "…".
TEST_F(LayoutTest, HugeTextIsLaidOutOnlyAsFarAsItCanBeShown) {
    const String huge(1000000, 'W');
    const size_t limit = TextLayout::MAX_PARAGRAPH_CHARS;
    // Joins the fragments with nothing between them, so line breaks and spaces dropped at a line's
    // end leave no trace in the result.
    auto shown = [](const TextLayout::Paragraph& p) {
        String all;
        for (const auto& f : p.fragments) all += f.text;
        return all;
    };
    auto* box = make<VBoxContainer>("V");
    box->set_offsets(0, 0, 400, 0);
    auto* plain = child<Label>(box, "Plain", huge);
    // Kept in a box of its own: the unwrapped label's minimum width is its whole line, which would
    // widen a shared box beyond the 400 px that the line count below relies on.
    auto* narrow = make<VBoxContainer>("Narrow");
    narrow->set_offsets(0, 0, 400, 0);
    auto* wrapped = child<Label>(narrow, "Wrapped", "Name: " + huge);
    wrapped->set_autowrap(true);
    auto* log = child<RichTextLabel>(box, "Log");
    log->add_text("first line");
    log->append_line("[b]" + huge + "[/b]");
    frame();
    EXPECT_EQ(plain->get_text().size(), huge.size());  // the text itself is kept whole
    // Compared whole, not printed: a failure would print kilobytes of W.
    EXPECT_TRUE(shown(plain->get_layout()) == String(limit, 'W') + "…");
    EXPECT_EQ(plain->get_layout().line_count, 1);
    // The space at the end of the first line takes no room.
    EXPECT_TRUE(shown(wrapped->get_layout()) == "Name:" + String(limit - 6, 'W') + "…");
    // "Name:" on its own line, then 50 characters a line at 400 px.
    EXPECT_EQ(wrapped->get_line_count(), 1 + static_cast<int>((limit - 6 + 1 + 49) / 50));
    const auto placed = log->get_placed_paragraphs();
    // Stops the test here if the count is wrong, since the lines below index both paragraphs.
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(shown(*placed[0].layout), "first line");
    EXPECT_TRUE(shown(*placed[1].layout) == String(limit, 'W') + "…");
    EXPECT_TRUE(placed[1].layout->fragments.front().style.bold);
}

TEST_F(LayoutTest, ScrollContentHeightIsTheContentsMinimum) {
    auto* scroll = make<ScrollContainer>("Scroll");
    scroll->set_offsets(0, 0, 100, 100);
    auto* list = child<VBoxContainer>(scroll, "List");
    for (int i = 0; i < 10; ++i) sized(list, {10, 30}, "Row");
    frame();
    // Ten rows with nine default gaps of 4 make 336, so a view of 100 can scroll by 236.
    EXPECT_EQ(scroll->get_content_height(), 10 * 30 + 9 * 4);
    EXPECT_EQ(scroll->get_max_v_scroll(), 336 - 100);
    // The rows stop short of the bar, so nothing at their right edge lies under it.
    const double bar = Theme::get().scroll_bar_width + ScrollContainer::BAR_GAP;
    EXPECT_EQ(list->get_size(), Vector2(100 - bar, 336));
    // Scrolled axes ask for no room of their own.
    EXPECT_EQ(scroll->get_combined_minimum_size(), Vector2(10, 0));
    // Rows that fit draw no bar and take the whole width.
    scroll->set_offsets(0, 0, 100, 400);
    frame();
    // The content needs only 336, but the list is stretched to the full 400 of the view.
    EXPECT_EQ(list->get_size(), Vector2(100, 400));
}
