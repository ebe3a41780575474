// What controls draw, read from a headless recording: clipping by scroll areas, long logs
// drawing only what is in view, and secret fields never drawing their text.
#include "platform/core/log.h"
#include "platform/render/canvas.h"
#include "platform/render/canvas_layer.h"
#include "platform/render/canvas_renderer.h"
#include "platform/ui/label.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/rich_text_label.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/vbox_container.h"
#include "support/draw_recording.h"
#include "ui_fixture.h"

namespace {
// Renders the scene into a list of draw commands and checks which strings were drawn, with no
// pixels involved. draw() records the whole tree and texts() keeps its text commands in drawing
// order, so the first and last entries can be matched to the top and bottom of a list. Call
// frame() after changing a control and before draw(), so that the recording reflects the new
// layout.
class DrawingTest : public UiTest {
protected:
    std::vector<DrawCommand> draw() { return record_draws(tree.get_root(), {1280, 720}); }
    static std::vector<String> texts(const std::vector<DrawCommand>& cmds) {
        std::vector<String> out;
        for (const auto& c : cmds)
            if (c.kind == DrawCommand::Kind::TEXT) out.push_back(c.text);
        return out;
    }
};
}  // namespace

TEST_F(DrawingTest, ScrollAreaDrawsOnlyTheRowsInsideItsWindow) {
    auto* layer = make<CanvasLayer>("Hud");
    auto* scroll = child<ScrollContainer>(layer, "Scroll");
    scroll->set_offsets(0, 0, 200, 60);
    auto* list = child<VBoxContainer>(scroll, "List");
    list->separation = 0;
    for (int i = 0; i < 10; ++i) child<Label>(list, "Row", str_format("row %d", i));
    frame();
    // Rows are 20 px tall, so exactly three fill the 60 px window.
    EXPECT_EQ(texts(draw()), (std::vector<String>{"row 0", "row 1", "row 2"}));
    scroll->set_v_scroll(50);
    frame();
    // The window now covers 50 to 110 of the content. Rows 2 (40 to 60) and 5 (100 to 120) are cut
    // by its edges but still drawn.
    EXPECT_EQ(texts(draw()), (std::vector<String>{"row 2", "row 3", "row 4", "row 5"}));
}

TEST_F(DrawingTest, LongLogDrawsItsVisibleLinesOnly) {
    auto* layer = make<CanvasLayer>("Chat");
    auto* log = child<RichTextLabel>(layer, "Log");
    log->set_offsets(0, 0, 400, 100);
    log->scroll_following = true;
    frame();
    for (int i = 0; i < 1000; ++i) log->append_line(str_format("[b]Ann[/b]: %d", i));
    frame();
    const auto shown = texts(draw());
    // Five 20 px lines, each a bold name and the message.
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown.back(), ": 999");
    EXPECT_EQ(shown[1], ": 995");
}

TEST_F(DrawingTest, SecretFieldDrawsBulletsOnly) {
    auto* layer = make<CanvasLayer>("Login");
    auto* field = child<LineEdit>(layer, "PasswordField");
    field->secret = true;
    field->set_offsets(0, 0, 200, 30);
    field->set_text("hunter2");
    frame();
    const auto shown = texts(draw());
    // The size check comes first because the next lines read shown[0].
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].find("hunter2"), String::npos);
    EXPECT_EQ(shown[0], field->get_display_text());
}
