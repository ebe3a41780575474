// The markup subset: allowed tags, nesting, literal text for everything else, escaping.
#include "platform/ui/markup.h"

#include <gtest/gtest.h>

namespace {
// Checks Markup from the outside by comparing complete results. Parsing gives a list of runs, each
// a piece of text with one TextStyle, and the table compares whole lists, so where the text is
// split counts as much as its style. Expected styles are built by applying small one-field
// functions to a default TextStyle. The later tests tie parse to escape_markup and to_plain, then
// feed raw bytes to scrub_control_characters.
TextStyle bold() {
    TextStyle s;
    s.bold = true;
    return s;
}

struct Case {
    const char* name;
    const char* markup;
    std::vector<TextRun> runs;
};

// Applies the edits in order to a default style, so a later edit of the same field wins: with({b,
// i}) is bold and italic, the rest default.
TextStyle with(std::initializer_list<void (*)(TextStyle&)> edits) {
    TextStyle s;
    for (auto e : edits) e(s);
    return s;
}
void b(TextStyle& s) {
    s.bold = true;
}
void i(TextStyle& s) {
    s.italic = true;
}
void st(TextStyle& s) {
    s.strike = true;
}
void center(TextStyle& s) {
    s.center = true;
}
void red(TextStyle& s) {
    // No leading hash here, while the markup needs one: [color=ff0000] is expected to stay text.
    s.color = Color::from_html("ff0000");
}
void gold(TextStyle& s) {
    s.color = Color::from_html("c9b48c");
}
void size11(TextStyle& s) {
    s.font_size = 11;
}
}  // namespace

TEST(MarkupTest, ParsesTheAllowedTagsAndKeepsEverythingElseLiteral) {
    const TextStyle plain;
    // Closing a tag ends that tag alone, even out of order: after [b]a[i]b[/b] the c is still
    // italic. A refused tag joins the text around it, so a[/b]c is one run, not three, and tags
    // with nothing between them leave no run.
    const std::vector<Case> cases = {
        {"plain", "hello", {{"hello", plain}}},
        {"bold", "[b]Ann[/b]: hi", {{"Ann", bold()}, {": hi", plain}}},
        {"italic and strike", "[i]a[/i][s]b[/s]", {{"a", with({i})}, {"b", with({st})}}},
        {"colour", "[color=#ff0000]x[/color]y", {{"x", with({red})}, {"y", plain}}},
        {"upper-case hex", "[color=#FF0000]x[/color]", {{"x", with({red})}}},
        {"centre", "[center]done[/center]", {{"done", with({center})}}},
        {"font size", "[font_size=11]tip[/font_size]", {{"tip", with({size11})}}},
        {"nested", "[s][color=#c9b48c]old[/color][/s]", {{"old", with({st, gold})}}},
        {"inner colour wins",
         "[color=#c9b48c]a[color=#ff0000]b[/color]c[/color]",
         {{"a", with({gold})}, {"b", with({red})}, {"c", with({gold})}}},
        {"crossed closing", "[b]a[i]b[/b]c[/i]", {{"a", with({b})}, {"b", with({b, i})}, {"c", with({i})}}},
        {"unclosed runs to the end", "[b]bold", {{"bold", bold()}}},
        {"lb", "[lb]b]", {{"[b]", plain}}},
        {"unknown tag", "[url=x]link[/url]", {{"[url=x]link[/url]", plain}}},
        {"image tag stays text", "[img]res://a.png[/img]", {{"[img]res://a.png[/img]", plain}}},
        {"upper-case tag", "[B]x[/B]", {{"[B]x[/B]", plain}}},
        {"stray closing", "a[/b]c", {{"a[/b]c", plain}}},
        {"unmatched open bracket", "a [b c", {{"a [b c", plain}}},
        {"bracket before tag", "[[b]x[/b]", {{"[", plain}, {"x", bold()}}},
        {"lone closing bracket", "a]b", {{"a]b", plain}}},
        {"short colour", "[color=#fff]x", {{"[color=#fff]x", plain}}},
        {"named colour", "[color=red]x", {{"[color=red]x", plain}}},
        {"colour without hash", "[color=ff0000]x", {{"[color=ff0000]x", plain}}},
        {"bad hex", "[color=#gg0000]x", {{"[color=#gg0000]x", plain}}},
        {"size zero", "[font_size=0]x", {{"[font_size=0]x", plain}}},
        {"size too big", "[font_size=999]x", {{"[font_size=999]x", plain}}},
        {"size not a number", "[font_size=1e2]x", {{"[font_size=1e2]x", plain}}},
        {"size signed", "[font_size=+5]x", {{"[font_size=+5]x", plain}}},
        {"line breaks kept", "[b]a\nb[/b]", {{"a\nb", bold()}}},
        {"empty", "", {}},
        {"only tags", "[b][/b]", {}},
    };
    // EXPECT lets the remaining rows run after a mismatch.
    for (const Case& c : cases) EXPECT_EQ(Markup::parse(c.markup), c.runs) << c.name;
}

TEST(MarkupTest, DeepNestingStopsOpeningTags) {
    String deep;
    for (int i = 0; i < 40; ++i) deep += "[i]";
    deep += "x";
    const auto runs = Markup::parse(deep);
    // ASSERT, because the lines below index runs[0].
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].style.italic);
    // Forty tags go in and eight come back as text, so 32 took effect.
    EXPECT_EQ(runs[0].text, "[i][i][i][i][i][i][i][i]x");
}

TEST(MarkupTest, EscapedTextStaysLiteral) {
    // The escape's own spelling is in the list: [lb] must become [lb]lb] to read back as [lb].
    const char* hostile[] = {"[b]not bold[/b]", "[color=#ff0000]red?", "[lb]", "a[", "[[[", "]]", "[/b]"};
    for (const char* text : hostile) {
        const String escaped = Markup::escape_markup(text);
        EXPECT_EQ(Markup::to_plain(escaped), text) << text;
        const auto runs = Markup::parse("[b]Name[/b]: " + escaped);
        // Name is the bold run; the colon and the escaped text share the plain one. A tag that
        // took effect inside the text would add a run or change the second one's style.
        ASSERT_EQ(runs.size(), 2u) << text;
        EXPECT_EQ(runs[1].style, TextStyle()) << text;
    }
    // Only the opening bracket is replaced, since a closing one alone is already text.
    EXPECT_EQ(Markup::escape_markup("a[b]c"), "a[lb]b]c");
}

TEST(MarkupTest, ScrubRemovesControlCharactersAndRepairsBrokenUtf8) {
    struct Scrub {
        // std::string, because one input holds a NUL; its explicit length of 9 keeps the bytes
        // after it.
        std::string in, out;
    };
    // Tab, line feed and carriage return each become a space, other controls vanish, and each
    // undecodable byte becomes one U+FFFD: the cut two-byte sequence gives two.
    const std::vector<Scrub> cases = {
        {"plain", "plain"},
        {"tab\tnew\nline\r", "tab new line "},
        {std::string("nul\0bell\a", 9), "nulbell"},
        {"del\x7f", "del"},
        {"c1 \xc2\x85 next", "c1  next"},
        {"caf\xc3\xa9 \xe2\x9c\x93", "caf\xc3\xa9 \xe2\x9c\x93"},
        {"bad \xff byte", "bad \xef\xbf\xbd byte"},
        {"cut \xe2\x9c", "cut \xef\xbf\xbd\xef\xbf\xbd"},
        {"overlong \xc0\xaf", "overlong \xef\xbf\xbd\xef\xbf\xbd"},
    };
    for (const Scrub& c : cases) EXPECT_EQ(Markup::scrub_control_characters(c.in), c.out) << c.in;
}
