// Greedy word wrap over tokens (runs of spaces or of other characters) measured one by one.
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/render/canvas.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/utf8.h"

namespace {
// Turns styled runs into positioned fragments and draws them. layout splits the runs at line
// breaks, lays out each paragraph on its own and stacks the results. layout_paragraph cuts
// overlong input, splits it into tokens and feeds them to a LineBuilder, which gathers one line at
// a time; end_line then settles the line's height and width and hands its fragments to the output.
// Positions stay left-aligned, and draw adds the offset, so one layout can be drawn with different
// alignments.
int flags_of(const TextStyle& s) {
    return (s.bold ? 1 : 0) | (s.italic ? 2 : 0);
}

// Reads the length from the lead byte: 0xE2 gives 3. A byte that cannot lead a character counts as
// 1, so the loop that breaks words always moves on.
size_t utf8_len(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

// `run` is an index into the runs. A token never spans two of them, so a word whose style changes
// midway is two tokens and can be wrapped between them.
struct Token {
    String text;
    size_t run;
    bool space;
};

// Holds the line being filled, with x as its width so far and y as its top. The runs and the
// output are references and must outlive it.
struct LineBuilder {
    const std::vector<TextRun>& runs;
    int base;
    double wrap;
    TextLayout::Paragraph& out;
    std::vector<TextLayout::Fragment> line;
    double x = 0.0;
    double y = 0.0;
    bool centered = false;

    int size_of(size_t run) const {
        const int s = runs[run].style.font_size;
        return s > 0 ? s : base;
    }

    void add(const String& text, size_t run, double width) {
        const TextStyle& style = runs[run].style;
        // Neighbours of one style become a single fragment, so a line in one style is drawn with
        // one call however many tokens it had.
        if (!line.empty() && line.back().style == style) {
            line.back().text += text;
            line.back().width += width;
        } else {
            TextLayout::Fragment f;
            f.text = text;
            f.style = style;
            f.font_size = size_of(run);
            f.x = x;
            f.width = width;
            line.push_back(std::move(f));
        }
        x += width;
    }

    void end_line() {
        // Spaces at the end of a wrapped line take no room.
        while (!line.empty()) {
            // Fragments made only of spaces are removed whole, then the spaces at the end of the
            // last one left are measured and taken off. x shrinks along with them, so they do not
            // upset right or centre alignment.
            auto& last = line.back();
            const size_t keep = last.text.find_last_not_of(' ');
            if (keep == String::npos) {
                x -= last.width;
                line.pop_back();
                continue;
            }
            if (keep + 1 < last.text.size()) {
                const double w = TextMetrics::get().text_width(last.text.substr(keep + 1), last.font_size,
                                                               flags_of(last.style));
                last.text.resize(keep + 1);
                last.width -= w;
                x -= w;
            }
            break;
        }
        // Starting from the base size gives a line without fragments its height, and keeps small
        // text from making a line lower than normal.
        double h = TextMetrics::get().line_height(base);
        for (const auto& f : line) h = std::max(h, TextMetrics::get().line_height(f.font_size));
        for (auto& f : line) {
            f.y = y;
            f.line_height = h;
            // The full width is known only now, which is why fragments wait in `line` until it
            // ends.
            f.line_width = x;
            f.centered = centered;
            out.fragments.push_back(std::move(f));
        }
        out.width = std::max(out.width, x);
        line.clear();
        x = 0.0;
        y += h;
        ++out.line_count;
    }
};
}  // namespace

std::vector<std::vector<TextRun>> TextLayout::split_paragraphs(const std::vector<TextRun>& runs) {
    // Starts with one paragraph, so empty input still gives one. "a\n" gives two, the second
    // without runs.
    std::vector<std::vector<TextRun>> out(1);
    for (const TextRun& r : runs) {
        size_t start = 0;
        while (true) {
            const size_t nl = r.text.find('\n', start);
            const String piece = r.text.substr(start, nl == String::npos ? String::npos : nl - start);
            if (!piece.empty()) out.back().push_back({piece, r.style});
            if (nl == String::npos) break;
            out.emplace_back();
            start = nl + 1;
        }
    }
    return out;
}

namespace {
// The runs cut to MAX_PARAGRAPH_CHARS characters with "…" after the last one kept; null when
// they are within it.
std::optional<std::vector<TextRun>> cut_to_limit(const std::vector<TextRun>& runs) {
    // Counts down across the runs: after one of 4000 characters 96 are left, so a following run of
    // 200 keeps 96 and gets the "…" in its own style. Later runs are dropped.
    size_t left = TextLayout::MAX_PARAGRAPH_CHARS;
    for (size_t i = 0; i < runs.size(); ++i) {
        const size_t n = Utf8::count(runs[i].text);
        if (n <= left) {
            left -= n;
            continue;
        }
        std::vector<TextRun> cut(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        Utf8::truncate(cut.back().text, left);
        cut.back().text += "…";
        return cut;
    }
    return std::nullopt;
}
}  // namespace

TextLayout::Paragraph TextLayout::layout_paragraph(const std::vector<TextRun>& all_runs, int base_font_size,
                                                   double wrap_width) {
    const std::optional<std::vector<TextRun>> cut = cut_to_limit(all_runs);
    // Bound to the cut copy or straight to the input, so text within the limit is not copied.
    // `cut` must live as long as the builder does.
    const std::vector<TextRun>& runs = cut ? *cut : all_runs;
    Paragraph out;
    LineBuilder b{runs, base_font_size, wrap_width, out, {}, 0.0, 0.0, false};
    // One centred run centres the whole paragraph.
    for (const TextRun& r : runs)
        if (r.style.center) b.centered = true;
    const TextMetrics& m = TextMetrics::get();

    std::vector<Token> tokens;
    for (size_t ri = 0; ri < runs.size(); ++ri) {
        const String& t = runs[ri].text;
        size_t i = 0;
        while (i < t.size()) {
            const bool space = t[i] == ' ';
            size_t j = i;
            while (j < t.size() && (t[j] == ' ') == space) ++j;
            tokens.push_back({t.substr(i, j - i), ri, space});
            i = j;
        }
    }

    for (const Token& tok : tokens) {
        const int size = b.size_of(tok.run);
        const int flags = flags_of(runs[tok.run].style);
        const double w = m.text_width(tok.text, size, flags);
        // The small allowance keeps rounding in the summed widths from wrapping a token that fits
        // exactly.
        if (wrap_width <= 0.0 || b.x + w <= wrap_width + 1e-6) {
            b.add(tok.text, tok.run, w);
            continue;
        }
        if (tok.space) {
            // The break falls here; the spaces vanish into it.
            b.end_line();
            continue;
        }
        // The word moves down whole: at a wrap width of 100 with 80 used, a word of 30 starts the
        // next line at x 0.
        if (!b.line.empty()) b.end_line();
        if (w <= wrap_width + 1e-6) {
            b.add(tok.text, tok.run, w);
            continue;
        }
        // Wider than a whole line: break between characters.
        size_t i = 0;
        while (i < tok.text.size()) {
            // Capped at the bytes left, so a character cut short at the end is taken as it is.
            const size_t n = std::min(utf8_len(static_cast<unsigned char>(tok.text[i])), tok.text.size() - i);
            const String ch = tok.text.substr(i, n);
            const double cw = m.text_width(ch, size, flags);
            // The check on x puts at least one character on each line; without it, one wider than
            // the wrap width would first end an empty line.
            if (b.x > 0.0 && b.x + cw > wrap_width + 1e-6) b.end_line();
            b.add(ch, tok.run, cw);
            i += n;
        }
    }
    // Flushes the last line, and gives a paragraph without tokens its one empty line.
    b.end_line();
    out.height = b.y;
    return out;
}

TextLayout::Paragraph TextLayout::layout(const std::vector<TextRun>& runs, int base_font_size,
                                         double wrap_width) {
    Paragraph all;
    for (const auto& para : split_paragraphs(runs)) {
        Paragraph p = layout_paragraph(para, base_font_size, wrap_width);
        for (auto& f : p.fragments) {
            // From the paragraph's top to the whole text's: after a first paragraph 20 high, the
            // second one's fragments move down by 20.
            f.y += all.height;
            all.fragments.push_back(std::move(f));
        }
        all.width = std::max(all.width, p.width);
        all.height += p.height;
        all.line_count += p.line_count;
    }
    return all;
}

double TextLayout::align_offset(const Fragment& f, double box_width, int alignment) {
    // A centred paragraph overrides the caller's alignment. The offset comes from the whole line's
    // width, so its fragments shift together: a line of 151 in a box of 200 moves by floor(24.5) =
    // 24. A line wider than the box gets a negative offset when centred or right-aligned.
    const int a = f.centered ? 1 : alignment;
    if (a == 1) return std::floor((box_width - f.line_width) * 0.5);
    if (a == 2) return box_width - f.line_width;
    return 0.0;
}

void TextLayout::draw(Canvas& canvas, const Paragraph& p, Vector2 origin, double box_width, int alignment,
                      Color default_color, int outline_px, Color outline_color) {
    const TextMetrics& m = TextMetrics::get();
    for (const Fragment& f : p.fragments) {
        const Color color = f.style.color ? *f.style.color : default_color;
        const double own = m.line_height(f.font_size);
        // Smaller text on a line with larger text sits on the line's bottom.
        const Vector2 at(origin.x + align_offset(f, box_width, alignment) + f.x,
                         origin.y + f.y + f.line_height - own);
        canvas.draw_string(at, f.text, f.font_size, color, outline_px, outline_color, flags_of(f.style));
        if (f.style.strike) {
            const double y = std::floor(at.y + own * 0.55);
            // The stroke grows with the font but is at least 1 thick: size 10 gives 1 and size 24
            // gives 2.
            canvas.draw_rect(Rect2(at.x, y, f.width, std::max(1.0, std::floor(f.font_size / 12.0))), color);
        }
    }
}
