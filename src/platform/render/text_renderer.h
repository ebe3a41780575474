// Text through SDL_ttf: a default font and a fallback chain (symbols and emoji the default
// lacks come from the next font that has them), measuring, and a cache of rendered strings.
// Strings are rendered white and coloured when drawn, so colour is not part of the cache key;
// an outlined string also keeps one image of outline and glyphs in the colours last asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/vector2i.h"
#include "platform/render/texture.h"

class TextRenderer {
public:
    struct Rendered {
        std::shared_ptr<Texture> fill;     // the glyphs (null headless or for empty text)
        std::shared_ptr<Texture> outline;  // null without an outline
        Vector2i size;                     // of the fill, in pixels
        int outline_px = 0;                // the outline image is larger by this on every side
        uint64_t last_used = 0;
        // Outlined strings: the coverage of both images (one byte a pixel), and the one image
        // of both made from them (`outlined`).
        std::vector<uint8_t> fill_mask, outline_mask;
        mutable std::shared_ptr<Texture> both;
        mutable Color both_fill, both_outline;
        mutable uint64_t both_used = 0;  // the last frame it was drawn
    };

    // Bit flags, drawn by slanting and emboldening the chain's fonts.
    enum Style { STYLE_NORMAL = 0, STYLE_BOLD = 1, STYLE_ITALIC = 2 };

    // What one line may take: text past either limit is cut at a character and ends in "…", so
    // no string (a server's, say) can make a texture of gigabytes or stall a frame. Measuring
    // gives the size of what is drawn.
    static constexpr size_t MAX_LINE_BYTES = 2048;
    static constexpr int MAX_LINE_WIDTH = 4096;

    // Font files, first the default; missing files are logged once and skipped.
    static void set_font_chain(std::vector<std::string> full_paths);
    static const std::vector<std::string>& font_chain();
    static std::vector<std::string> default_font_chain();

    // Width and line height of one line of text.
    static Vector2i measure(std::string_view text, int font_size, int style = STYLE_NORMAL);
    static int line_height(int font_size);
    // Which font of the chain draws the code point (-1 when none has it).
    static int font_index_for(char32_t code_point, int font_size);
    // The cached rendering of one line; never null.
    static const Rendered& render(std::string_view text, int font_size, int outline_px = 0,
                                  int style = STYLE_NORMAL);

    // The outline with the glyphs over it as one image in the given colours, kept with the
    // string: one plain copy draws what the two coloured copies of fill and outline draw, and a
    // coloured copy is several times slower on the software renderer. Null headless, without an
    // outline, for colours outside 0..1, or while the image in other colours is still drawn
    // (it was drawn this frame or the last): a second colouring of the string, or colours that
    // change every frame, draw as two copies rather than remaking the image at every draw.
    static const Texture* outlined(const Rendered& rendered, Color fill, Color outline);

    // Frame counter for eviction of strings not drawn for a while.
    static void next_frame();
    static size_t cached_count();
    // Pixel bytes of the kept strings; kept near a few MiB once strings age out.
    static size_t cached_bytes();
    // Fonts open across every size: the chain's first for each, a fallback once a glyph needed it.
    static size_t open_font_count();
    // A size whose fonts no new string needed for this many frames of the loop closes them (their
    // glyph caches and tables go too) and opens them again for the next one. Strings already
    // drawn keep their images, so a still screen needs no font open at all.
    static constexpr uint64_t FONT_IDLE_FRAMES = 600;
    // Once a frame of the loop, drawn or skipped; true when it closed any.
    static bool close_idle_fonts();
    // Closes every font and forgets rendered strings.
    static void shutdown();
};
