// Text: the fallback chain covers the game's symbols, measuring, the string cache, and outlined
// text drawn as one image.
#include "platform/render/text_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/render/label_2d.h"
#include "render_fixture.h"
#include "support/log_capture.h"

TEST(TextRenderer, EverySymbolTheGameShowsHasAFont) {
    const char32_t symbols[] = {U'×', U'—', U'…', U'←', U'✓', U'•', U'⚔', U'💀', U'🔒'};
    for (char32_t cp : symbols)
        EXPECT_GE(TextRenderer::font_index_for(cp, 16), 0) << static_cast<uint32_t>(cp);
    EXPECT_EQ(TextRenderer::font_index_for(U'A', 16), 0);  // the default font first
    EXPECT_EQ(TextRenderer::font_index_for(U'💀', 16), 1);  // emoji come from the fallback
}

TEST(TextRenderer, AFallbackFontOpensOnlyWhenAGlyphNeedsIt) {
    TextRenderer::shutdown();
    const Vector2i before = TextRenderer::measure("Bonez", 17);
    TextRenderer::measure("Bonez", 19);
    EXPECT_EQ(TextRenderer::open_font_count(), 2u);  // the first font at two sizes
    EXPECT_EQ(TextRenderer::font_index_for(U'💀', 17), 1);
    EXPECT_EQ(TextRenderer::open_font_count(), 3u);
    // The box is laid on the deepest ascent of the whole chain, open or not.
    EXPECT_EQ(TextRenderer::measure("Bonex", 17).y, before.y);
    EXPECT_GT(TextRenderer::measure("Bones 💀", 17).x, before.x);
    EXPECT_EQ(TextRenderer::open_font_count(), 3u);
}

TEST(TextRenderer, AFontIdleForAWhileIsClosedAndOpensAgainForTheNextString) {
    Offscreen off({64, 32});
    ASSERT_TRUE(off.ok);
    TextRenderer::shutdown();
    const Vector2i measured = TextRenderer::measure("Idle words", 21);
    const TextRenderer::Rendered& drawn = TextRenderer::render("Idle words", 21);
    ASSERT_TRUE(drawn.fill);
    const Texture* image = drawn.fill.get();
    for (uint64_t i = 0; i < TextRenderer::FONT_IDLE_FRAMES; ++i)
        EXPECT_FALSE(TextRenderer::close_idle_fonts());
    EXPECT_EQ(TextRenderer::open_font_count(), 1u);
    EXPECT_TRUE(TextRenderer::close_idle_fonts());
    EXPECT_EQ(TextRenderer::open_font_count(), 0u);
    EXPECT_FALSE(TextRenderer::close_idle_fonts());
    // What was measured and drawn needs no font.
    EXPECT_EQ(TextRenderer::measure("Idle words", 21), measured);
    EXPECT_EQ(TextRenderer::render("Idle words", 21).fill.get(), image);
    EXPECT_EQ(TextRenderer::line_height(21), measured.y);
    EXPECT_EQ(TextRenderer::open_font_count(), 0u);
    // A new string opens the font again and measures as it would have.
    EXPECT_EQ(TextRenderer::measure("Idle wordz", 21).y, measured.y);
    EXPECT_EQ(TextRenderer::open_font_count(), 1u);
    EXPECT_EQ(TextRenderer::render("Idle wordz", 21).size, TextRenderer::measure("Idle wordz", 21));
}

// Each size's fonts close the idle span after that size last needed a font, however the uses of
// the sizes interleave, and a font opened again closes again.
TEST(TextRenderer, EachSizeClosesItsIdleSpanAfterItLastNeededAFont) {
    Offscreen off({64, 32});
    ASSERT_TRUE(off.ok);
    TextRenderer::shutdown();
    const uint64_t idle = TextRenderer::FONT_IDLE_FRAMES;
    // Loop frames until one closes a font (at most `limit`), and what is still open then.
    const auto frames_to_close = [](uint64_t limit) {
        for (uint64_t n = 1; n <= limit; ++n)
            if (TextRenderer::close_idle_fonts()) return n;
        return uint64_t{0};
    };
    const auto steps = [](uint64_t n) {
        for (uint64_t i = 0; i < n; ++i) EXPECT_FALSE(TextRenderer::close_idle_fonts());
    };
    TextRenderer::measure("first", 21);
    steps(100);
    TextRenderer::measure("second", 23);
    steps(50);
    TextRenderer::measure("second again", 23);  // size 23 used 50 frames after it opened
    EXPECT_EQ(TextRenderer::open_font_count(), 2u);
    EXPECT_EQ(frames_to_close(idle * 2), idle + 1 - 150);
    EXPECT_EQ(TextRenderer::open_font_count(), 1u);
    EXPECT_EQ(frames_to_close(idle * 2), 150u);
    EXPECT_EQ(TextRenderer::open_font_count(), 0u);
    steps(idle * 2);
    // Opened again by a new string, size 21 keeps its font the whole span once more.
    TextRenderer::measure("third", 21);
    EXPECT_EQ(TextRenderer::open_font_count(), 1u);
    EXPECT_EQ(frames_to_close(idle * 2), idle + 1);
    EXPECT_EQ(TextRenderer::open_font_count(), 0u);
}

TEST(TextRenderer, MeasuresWidthGrowingWithTextAndSize) {
    const Vector2i a = TextRenderer::measure("Goblin", 16);
    const Vector2i b = TextRenderer::measure("Goblin scout", 16);
    const Vector2i c = TextRenderer::measure("Goblin", 32);
    EXPECT_GT(a.x, 0);
    EXPECT_GT(b.x, a.x);
    EXPECT_GT(c.x, a.x);
    EXPECT_GT(c.y, a.y);
    EXPECT_EQ(TextRenderer::measure("", 16).x, 0);
    // A symbol from the fallback font adds width rather than a box of nothing.
    EXPECT_GT(TextRenderer::measure("Bones 💀", 16).x, TextRenderer::measure("Bones ", 16).x);
}

TEST(TextRenderer, BoldAndItalicAreFontsOfTheirOwn) {
    const int plain = TextRenderer::measure("Bold words", 16).x;
    EXPECT_GT(TextRenderer::measure("Bold words", 16, TextRenderer::STYLE_BOLD).x, plain);
    EXPECT_GT(
        TextRenderer::measure("Bold words", 16, TextRenderer::STYLE_BOLD | TextRenderer::STYLE_ITALIC).x,
        plain);
    EXPECT_EQ(TextRenderer::measure("Bold words", 16, TextRenderer::STYLE_NORMAL).x, plain);
}

TEST(TextRenderer, FallbackGlyphsDrawPixels) {
    Offscreen off({64, 32});
    ASSERT_TRUE(off.ok);
    TextRenderer::Rendered r = TextRenderer::render("💀", 24);
    ASSERT_TRUE(r.fill);
    EXPECT_GT(r.size.x, 4);
}

TEST(TextRenderer, AStringMeasuresTheSameBeforeAndAfterItIsDrawn) {
    // Layout measures text before the first frame draws it; a size that changed with the first
    // drawing would shift the layout a frame later.
    Offscreen off({32, 32});
    ASSERT_TRUE(off.ok);
    for (const char* text : {"Goblin", "Bones 💀", "Locked 🔒 ⚔", "×3 — ✓ …"}) {
        const Vector2i before = TextRenderer::measure(text, 16);
        const Vector2i drawn = TextRenderer::render(text, 16).size;
        EXPECT_EQ(before, drawn) << text;
        EXPECT_EQ(TextRenderer::measure(text, 16), drawn) << text;
    }
}

TEST(TextRenderer, RenderedStringsAreCached) {
    Offscreen off({32, 32});
    ASSERT_TRUE(off.ok);
    const auto& first = TextRenderer::render("Cached × 3", 14, 2);
    const Texture* fill = first.fill.get();
    const auto& again = TextRenderer::render("Cached × 3", 14, 2);
    EXPECT_EQ(again.fill.get(), fill);
    EXPECT_TRUE(again.outline);
    EXPECT_GT(again.outline->get_width(), again.fill->get_width());
}

// A string drawn again from the same storage is found by where its bytes lie; whatever changed
// there, or in the cache, it gets what a look-up of its text gets.
TEST(TextRenderer, TextDrawnAgainFromTheSameStorageGetsWhatItsTextIsCachedAs) {
    Offscreen off({32, 32});
    ASSERT_TRUE(off.ok);
    TextRenderer::shutdown();
    std::string label = "Alpha";
    const TextRenderer::Rendered* first = &TextRenderer::render(label, 16);
    EXPECT_EQ(&TextRenderer::render(label, 16), first);
    EXPECT_EQ(&TextRenderer::render(std::string("Alpha"), 16), first);
    // Other bytes in the same place, of the same length.
    label[0] = 'W';
    const TextRenderer::Rendered& changed = TextRenderer::render(label, 16);
    EXPECT_NE(&changed, first);
    EXPECT_EQ(&changed, &TextRenderer::render(std::string("Wlpha"), 16));
    EXPECT_GT(changed.size.x, first->size.x);
    // The same bytes at another size, or with an outline the kept one lacks.
    EXPECT_NE(&TextRenderer::render(label, 22), &changed);
    EXPECT_EQ(TextRenderer::render(label, 16, 2).outline_px, 2);
    EXPECT_TRUE(TextRenderer::render(label, 16, 2).outline);
    EXPECT_EQ(&TextRenderer::render(label, 16), &TextRenderer::render(std::string("Wlpha"), 16));
    // Strings evicted meanwhile (a stream of fresh ones over the count limit) are rendered anew.
    for (int i = 0; i < 2200; ++i) {
        TextRenderer::render("stream " + std::to_string(i), 10);
        if (i % 100 == 0) TextRenderer::next_frame();
    }
    for (int i = 0; i < 200; ++i) TextRenderer::next_frame();
    TextRenderer::render("one more", 10);
    const TextRenderer::Rendered& after = TextRenderer::render(label, 16);
    EXPECT_EQ(&after, &TextRenderer::render(std::string("Wlpha"), 16));
    EXPECT_EQ(after.size, TextRenderer::measure("Wlpha", 16));
    ASSERT_TRUE(after.fill);
    EXPECT_EQ(after.fill->get_size(), after.size);
    TextRenderer::shutdown();
    EXPECT_EQ(&TextRenderer::render(label, 16), &TextRenderer::render(std::string("Wlpha"), 16));
}

TEST(TextRenderer, LongStringsSeenOnceAgeOutWithinAPixelBudget) {
    Offscreen off({32, 32});
    ASSERT_TRUE(off.ok);
    // A long session's stream of fresh long lines, one a frame: far fewer than the count limit,
    // but about 200 MiB of pixels if all were kept.
    const std::string tail(150, 'W');
    size_t most = 0;
    for (int i = 0; i < 1500; ++i) {
        TextRenderer::render("line " + std::to_string(i) + " " + tail, 16);
        TextRenderer::next_frame();
        most = std::max(most, TextRenderer::cached_bytes());
    }
    // Only the strings of the last two seconds of frames are held past the budget.
    EXPECT_LE(most, size_t{30} << 20);
    // What was drawn in the last frames is still the same texture.
    const std::string recent = "line 1499 " + tail;
    const Texture* kept = TextRenderer::render(recent, 16).fill.get();
    TextRenderer::next_frame();
    EXPECT_EQ(TextRenderer::render(recent, 16).fill.get(), kept);
    // Once the stream stops, the next string brings the cache back within its few MiB.
    for (int i = 0; i < 200; ++i) TextRenderer::next_frame();
    TextRenderer::render("quiet", 16);
    EXPECT_LE(TextRenderer::cached_bytes(), size_t{4} << 20);
    TextRenderer::shutdown();
    EXPECT_EQ(TextRenderer::cached_bytes(), 0u);
}

TEST(TextRenderer, MissingFontIsLoggedOnceAndTheChainGoesOn) {
    LogCapture logs;
    TextRenderer::set_font_chain({"/nonexistent/font.ttf", TextRenderer::default_font_chain()[0]});
    EXPECT_GT(TextRenderer::measure("still measured", 16).x, 0);
    EXPECT_GT(TextRenderer::measure("again", 20).x, 0);
    EXPECT_EQ(logs.count_containing("[TextRenderer] Font not found: /nonexistent/font.ttf"), 1u);
    TextRenderer::set_font_chain(TextRenderer::default_font_chain());
}

TEST(TextRenderer, OverLongLinesAreCutToWhatATextureCanShow) {
    Offscreen off({32, 32});
    ASSERT_TRUE(off.ok);
    struct Case {
        const char* what;
        std::string text;
        int font_size;
    };
    std::string accents;
    for (int i = 0; i < 600000; ++i) accents += "é";
    const Case cases[] = {
        {"a million characters", std::string(1000000, 'W'), 16},
        {"two-byte characters, cut between them", accents, 16},
        {"within the bytes, too wide at a large size", std::string(1500, 'W'), 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector2i measured = TextRenderer::measure(c.text, c.font_size);
        const TextRenderer::Rendered& r = TextRenderer::render(c.text, c.font_size, 2);
        ASSERT_TRUE(r.fill);
        EXPECT_LE(r.fill->get_size().x, TextRenderer::MAX_LINE_WIDTH);
        EXPECT_LE(r.outline->get_size().x, TextRenderer::MAX_LINE_WIDTH + 4);
        EXPECT_EQ(measured, r.size);
        // The cut shows: it ends in an ellipsis, wider than a few letters.
        EXPECT_GT(r.size.x, TextRenderer::MAX_LINE_WIDTH / 2);
        EXPECT_TRUE(r.fill->get_name().ends_with("…")) << r.fill->get_name().substr(0, 20);
    }
    // Within both limits a line is drawn whole.
    const std::string fits(200, 'W');
    EXPECT_EQ(TextRenderer::render(fits, 16).fill->get_name(), fits);
}

TEST(TextRenderer, WorldLabelShowsAtMostItsLineLimit) {
    Recorder rec({320, 2000});  // tall enough for every line the label may draw
    Node root("Root");
    auto* label = root.add_child(std::make_unique<Label2D>("Name"));
    std::string many;
    for (int i = 0; i < 100000; ++i) many += "x\n";
    for (const auto& [text, lines, last] :
         {std::tuple<std::string, size_t, std::string>{"one\ntwo", 2, "two"},
          {many, Label2D::MAX_LINES, "x…"}}) {
        label->text = text;
        size_t drawn = 0;
        std::string final_line;
        for (const DrawCommand& c : rec.draw(&root)) {
            if (c.kind != DrawCommand::Kind::TEXT) continue;
            ++drawn;
            final_line = c.text;
        }
        EXPECT_EQ(drawn, lines);
        EXPECT_EQ(final_line, last);
        EXPECT_EQ(label->get_text_size().y,
                  TextRenderer::line_height(label->font_size) * static_cast<double>(lines));
    }
}

// A world label keeps what its lines measure between frames: after any change it draws, and
// sizes itself, as a new label with the same fields does.
TEST(TextRenderer, AWorldLabelFollowsEveryChangeOfItsTextSizeAndAlignment) {
    struct Case {
        const char* what;
        std::function<void(Label2D&)> change;
    };
    const Case cases[] = {
        {"nothing", [](Label2D&) {}},
        {"its text, to one as long", [](Label2D& l) { l.text = "Milo"; }},
        {"its text, to two lines", [](Label2D& l) { l.text = "Mara\nthe Trader"; }},
        {"its text, to nothing", [](Label2D& l) { l.text.clear(); }},
        {"its font size", [](Label2D& l) { l.font_size = 22; }},
        {"its alignment, to the right", [](Label2D& l) { l.horizontal_alignment = Label2D::Align::RIGHT; }},
        {"its alignment, to the left and back",
         [](Label2D& l) {
             l.horizontal_alignment = Label2D::Align::LEFT;
             l.text = "Iwan";
         }},
        {"its box", [](Label2D& l) { l.size = Vector2(90, 0); }},
    };
    const auto drawn = [](Recorder& rec, Node& root) {
        std::vector<std::pair<std::string, Rect2>> out;
        for (const DrawCommand& c : rec.draw(&root))
            if (c.kind == DrawCommand::Kind::TEXT) out.emplace_back(c.text, c.rect);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder rec;
        Node root("Root");
        auto* label = root.add_child(std::make_unique<Label2D>("Name"));
        label->text = "Mara";
        label->horizontal_alignment = Label2D::Align::CENTER;
        label->size = Vector2(60, 0);
        ASSERT_EQ(drawn(rec, root).size(), 1u);
        const Vector2 size_before = label->get_text_size();
        c.change(*label);
        const auto after = drawn(rec, root);
        const Vector2 size_after = label->get_text_size();
        Node fresh_root("Root");
        auto* fresh = fresh_root.add_child(std::make_unique<Label2D>("Name"));
        fresh->text = label->text;
        fresh->font_size = label->font_size;
        fresh->horizontal_alignment = label->horizontal_alignment;
        fresh->size = label->size;
        EXPECT_EQ(size_after, fresh->get_text_size());
        EXPECT_EQ(after, drawn(rec, fresh_root));
        if (label->text != "Mara" || label->font_size != 16) {
            EXPECT_NE(size_after, size_before);
        }
    }
}

TEST(TextRenderer, OutlinedTextInOneImageDrawsWhatItsTwoCopiesDraw) {
    Offscreen off({200, 40});
    ASSERT_TRUE(off.ok);
    struct Case {
        const char* text;
        Color fill, outline;
        Color modulate;  // the canvas's own, no transparency
    };
    const Case cases[] = {
        {"Walker 1001", Color(1, 1, 1, 1), Color(0, 0, 0, 1), Color(1, 1, 1, 1)},
        {"Goblin (level 8)", Color(1.0f, 0.86f, 0.35f, 1), Color(0.4f, 0.05f, 0.05f, 0.5f),
         Color(1, 1, 1, 1)},
        {"Faded fill", Color(0.3f, 0.9f, 0.6f, 0.6f), Color(0, 0, 0, 1), Color(0.5f, 0.6f, 1.0f, 1)},
    };
    const Vector2 at(7.0, 9.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextRenderer::Rendered& r = TextRenderer::render(c.text, 13, 2);
        ASSERT_TRUE(r.fill && r.outline);
        off.canvas.set_modulate(c.modulate);
        off.window.begin_frame(Color(0.2f, 0.5f, 0.3f, 1));
        off.canvas.draw_string(at, c.text, 13, c.fill, 2, c.outline);
        const Image one = off.window.capture_frame();
        ASSERT_NE(TextRenderer::outlined(r, c.fill, c.outline), nullptr) << "drawn as one image";

        off.window.begin_frame(Color(0.2f, 0.5f, 0.3f, 1));
        const Vector2 size(r.size.x, r.size.y);
        const Vector2 outline_size(r.outline->get_width(), r.outline->get_height());
        off.canvas.draw_texture_rect(r.outline.get(), Rect2(at - (outline_size - size) * 0.5, outline_size),
                                     c.outline);
        off.canvas.draw_texture_rect(r.fill.get(), Rect2(at, size), c.fill);
        const Image two = off.window.capture_frame();
        off.canvas.set_modulate(Color());

        // Two blends round twice: a few units apart at most.
        int differing = 0, inked = 0;
        for (int y = 0; y < one.get_height(); ++y)
            for (int x = 0; x < one.get_width(); ++x) {
                differing += !near_color(one.get_pixel(x, y), two.get_pixel(x, y), 3);
                inked += !near_color(two.get_pixel(x, y), Color(0.2f, 0.5f, 0.3f, 1), 2);
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(inked, 50) << "the text drew";
    }
}

TEST(TextRenderer, TheOutlinedImageKeepsItsColoursWhileTheyAreDrawn) {
    Offscreen off({32, 32});
    ASSERT_TRUE(off.ok);
    const TextRenderer::Rendered& r = TextRenderer::render("Two colourings", 13, 2);
    const Color white(1, 1, 1, 1), black(0, 0, 0, 1), red(1, 0, 0, 1);
    const size_t before = TextRenderer::cached_bytes();
    const Texture* first = TextRenderer::outlined(r, white, black);
    ASSERT_NE(first, nullptr);
    // The one image counts against the cache's pixel budget like the string's own images.
    EXPECT_EQ(TextRenderer::cached_bytes(), before + static_cast<size_t>(first->get_width()) *
                                                         static_cast<size_t>(first->get_height()) * 4);
    // Another colouring while the first is drawn: two copies, the image stays.
    EXPECT_EQ(TextRenderer::outlined(r, red, black), nullptr);
    TextRenderer::next_frame();
    EXPECT_EQ(TextRenderer::outlined(r, white, black), first);
    EXPECT_EQ(TextRenderer::outlined(r, red, black), nullptr);
    // Once the first colours went undrawn for a frame, the next colouring takes the image.
    TextRenderer::next_frame();
    TextRenderer::next_frame();
    EXPECT_NE(TextRenderer::outlined(r, red, black), nullptr);
    EXPECT_EQ(TextRenderer::outlined(r, Color(2, 1, 1, 1), black), nullptr) << "overbright";
    EXPECT_EQ(TextRenderer::outlined(TextRenderer::render("No outline", 13), white, black), nullptr);
}
