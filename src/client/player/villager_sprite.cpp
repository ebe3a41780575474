// Sheets come from the texture cache by the paths the shared appearance table forms; the
// figure is drawn from rectangles and discs so a look is recognisable without any art.
#include "client/player/villager_sprite.h"

#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "client/player/texture_image_sizes.h"
#include "platform/render/canvas.h"
#include "platform/render/sprite_frames.h"
#include "platform/render/texture_cache.h"
#include "shared/villager_appearance.h"

namespace {

constexpr std::array<std::pair<std::string_view, Color>, 2> SKIN_TINTS = {{
    {"skin1", Color(0.96f, 0.80f, 0.66f)},
    {"skin2", Color(0.55f, 0.37f, 0.24f)},
}};
constexpr std::array<std::pair<std::string_view, Color>, 5> OUTFIT_TINTS = {{
    {"base", Color(0.86f, 0.82f, 0.72f)},
    {"cloth1", Color(0.22f, 0.42f, 0.80f)},
    {"cloth2-1", Color(0.78f, 0.30f, 0.58f)},
    {"cloth2", Color(0.26f, 0.62f, 0.32f)},
    {"cloth3", Color(0.85f, 0.42f, 0.16f)},
}};
constexpr Color OUTLINE(0.08f, 0.06f, 0.05f, 1.0f);
constexpr Color HAIR(0.30f, 0.18f, 0.10f, 1.0f);
constexpr Color LEGS(0.22f, 0.18f, 0.16f, 1.0f);

// Keys are compared whole, so "cloth2-1" and "cloth2" stay apart. An unknown key takes the first
// entry, so the order of a table matters: an unknown outfit gets the "base" colour.
template <size_t N>
Color tint_of(const std::array<std::pair<std::string_view, Color>, N>& table, std::string_view key) {
    for (const auto& [name, color] : table) {
        if (name == key) return color;
    }
    return table[0].second;
}

}  // namespace

VillagerSprite::VillagerSprite(String name) : AnimatedSprite2D(std::move(name)) {}

Color VillagerSprite::skin_color(std::string_view skin) {
    return tint_of(SKIN_TINTS, skin);
}

Color VillagerSprite::outfit_color(std::string_view outfit) {
    return tint_of(OUTFIT_TINTS, outfit);
}

void VillagerSprite::set_appearance(std::string_view appearance_id) {
    _appearance = VillagerAppearance::sanitized(appearance_id);
    // The key holds the whole id because gender, skin and outfit each change the picture; two
    // looks under one key would share a drawing.
    _figure_key = "villager figure " + _appearance;
    const std::string_view id = _appearance;
    // The id is cut at its two slashes. For "female/skin2/cloth1" they stand at 6 and 12, which
    // gives "female", then 5 characters from 7 ("skin2"), then the rest from 13 ("cloth1").
    const size_t first = id.find('/');
    const size_t second = id.find('/', first + 1);
    _female = id.substr(0, first) == "female";
    _skin = skin_color(id.substr(first + 1, second - first - 1));
    _outfit = outfit_color(id.substr(second + 1));

    const VillagerFrames built = VillagerAppearance::build_frames(_appearance, TextureImageSizes());
    auto frames = std::make_shared<SpriteFrames>();
    for (const VillagerAnimation& anim : built.animations) {
        frames->add_animation(anim.name);
        frames->set_animation_loop(anim.name, anim.loops);
        frames->set_animation_speed(anim.name, anim.fps);
        const auto sheet = TextureCache::get(anim.sheet_path);
        for (const Rect2i& cell : anim.frames) {
            frames->add_frame(anim.name, sheet, 1.0, -1,
                              Rect2(cell.position.x, cell.position.y, cell.size.x, cell.size.y));
        }
    }
    // Playback stops before the set is swapped and starts again only if the new set has "idle".
    stop();
    set_sprite_frames(frames);
    if (frames->has_animation("idle")) play("idle");
}

bool VillagerSprite::is_placeholder() const {
    const SpriteFrames::Animation* shown_animation = shown();
    return !shown_animation || shown_animation->frames.empty();
}

Rect2 VillagerSprite::figure_box() const {
    if (!is_placeholder()) return Rect2();
    // Scale may be negative for a mirrored sprite, so the size takes its absolute value while the
    // centre keeps the sign. Scale 2 with no offset gives a 56 by 112 box starting at (-28, -56).
    const Vector2 size(FIGURE_WIDTH * std::abs(scale.x), FIGURE_HEIGHT * std::abs(scale.y));
    const Vector2 centre(offset.x * scale.x, offset.y * scale.y);
    return Rect2(centre - size * 0.5, size);
}

void VillagerSprite::_draw(Canvas& canvas) {
    if (is_placeholder()) {
        // The figure is the same for every villager of one look, so it is drawn once and copied.
        const Rect2 bounds(offset.x - FIGURE_WIDTH / 2.0 - 3.0, -FIGURE_HEIGHT / 2.0 + offset.y - 1.0,
                           FIGURE_WIDTH + 6.0, FIGURE_HEIGHT + 2.0);
        // The bounds are 34 by 58 because the arms reach 16 to either side of the centre (22 / 2 +
        // 5), past half the figure's width of 14. A part drawn farther out needs wider bounds.
        canvas.draw_cached(_figure_key, bounds, [this](Canvas& c) { draw_figure(c); });
        return;
    }
    AnimatedSprite2D::_draw(canvas);
}

// Head, hair, torso and legs, outlined so the figure stands out on any background.
void VillagerSprite::draw_figure(Canvas& canvas) const {
    const double top = -FIGURE_HEIGHT / 2.0 + offset.y;
    const double cx = offset.x;
    const double head_r = 8.0;
    const Vector2 head(cx, top + head_r + 1.0);
    const double torso_top = top + 2.0 * head_r + 2.0;
    const double torso_w = _female ? 20.0 : 22.0;
    const double torso_h = _female ? 22.0 : 19.0;
    const double legs_top = torso_top + torso_h;
    // The legs take what the torso leaves, so both builds end on one foot line. With no offset the
    // torso starts at -10; the legs then run from 9 to 28, or from 12 to 28 for the female figure.
    const double legs_h = top + FIGURE_HEIGHT - legs_top;

    if (_female) {
        // Long hair falls behind the head and shoulders.
        canvas.draw_rect(Rect2(cx - head_r - 3.0, head.y - 2.0, 2.0 * head_r + 6.0, head_r + 14.0), HAIR);
    }
    canvas.draw_rect(Rect2(cx - 9.0, legs_top, 7.0, legs_h), LEGS);
    canvas.draw_rect(Rect2(cx + 2.0, legs_top, 7.0, legs_h), LEGS);
    // Parts are painted back to front: each outline is its shape grown by 1 on every side, so it
    // has to come before the fill.
    canvas.draw_rect(Rect2(cx - torso_w / 2.0 - 1.0, torso_top - 1.0, torso_w + 2.0, torso_h + 2.0), OUTLINE);
    canvas.draw_rect(Rect2(cx - torso_w / 2.0, torso_top, torso_w, torso_h), _outfit);
    // Arms in the skin tone at the torso's sides.
    canvas.draw_rect(Rect2(cx - torso_w / 2.0 - 5.0, torso_top + 2.0, 4.0, 14.0), _skin);
    canvas.draw_rect(Rect2(cx + torso_w / 2.0 + 1.0, torso_top + 2.0, 4.0, 14.0), _skin);
    canvas.draw_circle(head, head_r + 1.0, OUTLINE);
    canvas.draw_circle(head, head_r, _skin);
    // Hair on top of the head.
    canvas.draw_rect(Rect2(cx - head_r, head.y - head_r, 2.0 * head_r, 4.0), HAIR);
}
