// Shapes rather than art: walk one chevron and run two, auto-retaliate a sword on green or struck
// through on grey, markers a ring that shrinks frame by frame, items a disc in a hue of their own
// with their place in the catalogue counted in pips, so no two look alike; the login screen's
// panorama a night sky over two rows of hills.
#include "placeholder_interface_icons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "client/ui/hud.h"
#include "client/ui/login_backdrop.h"
#include "client/vfx/click_marker.h"
#include "placeholder_colour.h"
#include "shared/item_db.h"

namespace {

using Paint = std::function<bool(double x, double y)>;

// Pixels of `img` whose centre `on` takes, in `ink`.
void paint(Image& img, Color ink, const Paint& on) {
    for (int y = 0; y < img.get_height(); ++y)
        for (int x = 0; x < img.get_width(); ++x)
            if (on(x + 0.5, y + 0.5)) img.set_pixel(x, y, ink);
}

// A chevron pointing right with its tip at x = tip, in a 24 px square.
bool chevron(double x, double y, double tip) {
    const double dy = std::abs(y - 12.0);
    const double d = tip - x - dy;
    return d >= 0.0 && d <= 4.0 && dy <= 8.0;
}

Image hud_icon(Color field, const Paint& glyph, Color ink) {
    constexpr int S = PlaceholderInterfaceIcons::HUD_SIZE;
    Image img(S, S, Color(0, 0, 0, 0));
    paint(img, field, [](double x, double y) { return std::hypot(x - 12.0, y - 12.0) <= 11.5; });
    paint(img, ink, glyph);
    return img;
}

bool sword(double x, double y) {
    // A blade from bottom left to top right, with a cross guard.
    const double along = (x - y) / std::sqrt(2.0), across = (x + y - 24.0) / std::sqrt(2.0);
    const bool blade = std::abs(along) <= 1.6 && across >= -8.0 && across <= 5.0;
    const bool guard = std::abs(across - 3.0) <= 1.2 && std::abs(along) <= 4.5;
    return blade || guard;
}

Image marker_sheet(Color ink) {
    constexpr int S = PlaceholderInterfaceIcons::MARKER_SIZE;
    constexpr int N = PlaceholderInterfaceIcons::MARKER_FRAMES;
    Image img(S * N, S, Color(0, 0, 0, 0));
    for (int f = 0; f < N; ++f) {
        const double outer = 7.5 - f * 1.5, inner = outer - 2.0;
        for (int y = 0; y < S; ++y)
            for (int x = 0; x < S; ++x) {
                const double r = std::hypot(x + 0.5 - S / 2.0, y + 0.5 - S / 2.0);
                if (r <= outer && r >= inner) img.set_pixel(f * S + x, y, ink);
            }
    }
    return img;
}

Image item_icon(int index, int type) {
    constexpr int S = PlaceholderInterfaceIcons::ITEM_SIZE;
    Image img(S, S, Color(0, 0, 0, 0));
    const Color rim(0.1f, 0.08f, 0.06f);
    const Color body = PlaceholderColour::hsv(0.11 + index * 0.618034, 0.65, 0.92);
    const Color mark = PlaceholderColour::hsv(0.11 + type * 0.21, 0.5, 0.45);
    paint(img, rim, [](double x, double y) { return std::hypot(x - 16.0, y - 15.0) <= 13.0; });
    paint(img, body, [](double x, double y) { return std::hypot(x - 16.0, y - 15.0) <= 11.0; });
    // The item's kind as a band across the disc, its place in the catalogue as pips below it.
    paint(img, mark,
          [](double x, double y) { return std::abs(y - 15.0) <= 2.0 && std::abs(x - 16.0) <= 9.0; });
    for (int i = 0; i < index % 5 + 1; ++i)
        paint(img, rim,
              [i](double x, double y) { return x >= 5 + i * 5 && x < 8 + i * 5 && y >= 29 && y < 32; });
    for (int i = 0; i < (index / 5) % 6; ++i)
        paint(img, rim, [i](double x, double y) { return x >= 29 && y >= 2 + i * 4 && y < 4 + i * 4; });
    return img;
}

// A night sky fading to the horizon, scattered stars, far hills and near ones: wider than a
// screen, as the login screen drifts it from side to side.
Image panorama() {
    constexpr int W = PlaceholderInterfaceIcons::PANORAMA_WIDTH,
                  H = PlaceholderInterfaceIcons::PANORAMA_HEIGHT;
    Image img(W, H);
    const Color zenith(0.03f, 0.04f, 0.12f), horizon(0.16f, 0.22f, 0.36f);
    const Color far_hills(0.07f, 0.10f, 0.16f), near_hills(0.03f, 0.05f, 0.07f);
    for (int y = 0; y < H; ++y) {
        const float t = static_cast<float>(y) / H;
        const Color sky = zenith.lerp(horizon, t * t);
        for (int x = 0; x < W; ++x) img.set_pixel(x, y, sky);
    }
    // Stars from a fixed hash, so every world written looks the same.
    uint32_t state = 0x2545F491u;
    for (int i = 0; i < 700; ++i) {
        state = state * 1664525u + 1013904223u;
        const int x = static_cast<int>(state % W);
        state = state * 1664525u + 1013904223u;
        const int y = static_cast<int>(state % (H * 3 / 5));
        const float glow = 0.45f + 0.5f * static_cast<float>((state >> 8) % 100) / 100.0f;
        img.set_pixel(x, y, Color(glow, glow, glow * 0.95f + 0.05f));
    }
    for (int x = 0; x < W; ++x) {
        const double u = static_cast<double>(x) / W * 6.283185307179586;
        const int far_top =
            static_cast<int>(H * (0.66 + 0.05 * std::sin(u * 3.0) + 0.03 * std::sin(u * 7.0 + 1.0)));
        const int near_top =
            static_cast<int>(H * (0.80 + 0.04 * std::sin(u * 2.0 + 2.0) + 0.02 * std::sin(u * 11.0)));
        for (int y = std::max(0, far_top); y < H; ++y)
            img.set_pixel(x, y, y >= near_top ? near_hills : far_hills);
    }
    return img;
}

}  // namespace

std::vector<std::pair<std::string, Image>> PlaceholderInterfaceIcons::images() {
    std::vector<std::pair<std::string, Image>> out;
    const Color white(0.97f, 0.97f, 0.95f);
    out.emplace_back(
        std::string(HUD::WALK_ICON),
        hud_icon(
            Color(0.25f, 0.5f, 0.3f), [](double x, double y) { return chevron(x, y, 17.0); }, white));
    out.emplace_back(
        std::string(HUD::RUN_ICON),
        hud_icon(
            Color(0.8f, 0.45f, 0.15f),
            [](double x, double y) { return chevron(x, y, 13.0) || chevron(x, y, 20.0); }, white));
    out.emplace_back(std::string(HUD::AUTO_ON_ICON), hud_icon(Color(0.2f, 0.55f, 0.25f), sword, white));
    out.emplace_back(std::string(HUD::AUTO_OFF_ICON),
                     hud_icon(
                         Color(0.35f, 0.35f, 0.37f),
                         [](double x, double y) {
                             const bool strike = std::abs(x - y) <= 1.5 && std::hypot(x - 12, y - 12) <= 10;
                             return sword(x, y) || strike;
                         },
                         Color(0.85f, 0.3f, 0.25f)));
    out.emplace_back(std::string(LoginBackdrop::PANORAMA_PATH), panorama());
    out.emplace_back(ClickMarker::WALK_SHEET, marker_sheet(Color(1.0f, 0.9f, 0.2f)));
    out.emplace_back(ClickMarker::ACTION_SHEET, marker_sheet(Color(1.0f, 0.3f, 0.2f)));
    int index = 0;
    for (const ItemDefinition& row : ItemDB::ITEMS)
        out.emplace_back(ItemDB::icon_path(row.id), item_icon(index++, row.type));
    return out;
}
