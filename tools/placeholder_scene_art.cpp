// Enemy frames: the body in the scene's own hue, the eyes looking along the facing, and the stem
// shown by the pose (legs that step, a strike that reaches out, a flash, a slump, a ring); a
// corner mark counts the frame, so no two frames of a sheet are alike.
#include "placeholder_scene_art.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string_view>

#include "client/client.h"
#include "client/entities/energy_axe.h"
#include "client/entities/fireball_projectile.h"
#include "client/entities/goblin.h"
#include "client/entities/smoke_puff.h"
#include "client/entities/spell_projectile.h"
#include "client/vfx/eye_orb.h"
#include "client/world/zone_names.h"
#include "placeholder_colour.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "shared/villager_appearance.h"

namespace {

// Much of the enemy drawing uses literal pixel positions inside a 40 px cell, such as the body's
// centre at y 24 and the legs from y 32, so a new size means moving those numbers too.
constexpr int EF = PlaceholderSceneArt::ENEMY_FRAME;
constexpr int VF = PlaceholderSceneArt::VILLAGER_FRAME;
// Columns per facing in an enemy sheet: the longest animation's frames.
constexpr int MAX_FRAMES = 4;

// One animation of a sheet, which takes one row. For enemies the name is also what enemy_frame
// compares to choose the pose, and `frames` must not exceed MAX_FRAMES, or a facing would run into
// the next one's columns.
struct Stem {
    std::string_view name;
    int frames;
    double fps;
    bool loop;
};
// These come first in each enemy's list of stems, so they hold rows 0 to 4. enemy_frame counts on
// that: a row past the end of this table gets a ring.
constexpr Stem BASE_STEMS[] = {
    {"idle", 2, 3.0, true},  {"walk", 4, 8.0, true},   {"attack", 4, 8.0, false},
    {"hurt", 2, 8.0, false}, {"death", 4, 6.0, false},
};
constexpr Stem BEAM_STEMS[] = {
    {"beam_start", 3, 8.0, false}, {"beam", 2, 8.0, true}, {"beam_end", 3, 8.0, false}};
constexpr Stem SPIN_STEMS[] = {{"spin_start", 2, 8.0, false},
                               {"spin", 4, 12.0, true},
                               {"spin_fx", 3, 8.0, false},
                               {"spin_end", 2, 8.0, false}};
constexpr Stem BURST_STEMS[] = {
    {"burst_start", 3, 8.0, false}, {"burst", 2, 8.0, true}, {"burst_end", 2, 8.0, false}};

// How each scene's sheet differs from the plain four-facing kind.
struct EnemyLook {
    // The bare scene name without its folder, matched exactly and with case.
    std::string_view scene;
    // Eight facings instead of four, which doubles the sheet's width from 640 to 1280 px.
    bool eight = false;
    // Changes nothing in the picture; it is only passed on to the scene file as `rise_on_spawn`.
    bool rises = false;
    bool beam = false;
    bool spin = false;
    bool burst = false;
};
constexpr EnemyLook LOOKS[] = {
    {.scene = "GoblinRaider", .spin = true},
    {.scene = "CaveBat", .eight = true},
    {.scene = "VorluneAcolyte", .eight = true, .rises = true, .burst = true},
    {.scene = "BurrowWorm", .rises = true},
    {.scene = "Watcher", .eight = true, .beam = true, .burst = true},
};

// A scene that LOOKS does not list gets four facings and the base stems alone. The result holds a
// view of the text, not a copy, so it must not outlive `scene`.
EnemyLook look_of(std::string_view scene) {
    for (const EnemyLook& l : LOOKS)
        if (l.scene == scene) return l;
    return EnemyLook{.scene = scene};
}

Color shade_dark(Color c) {
    return Color(c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, c.a);
}

// Blends all four channels, alpha too: t = 0 gives `a`, t = 1 gives `b`. Nothing clamps t, so
// callers keep it between the two.
Color mix(Color a, Color b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

// Takes image coordinates, so callers add the cell's origin themselves. Clipping is to the image's
// edges and not to a cell's: x0 = -1 with w = 3 paints columns 0 and 1.
void rect(Image& img, int x0, int y0, int w, int h, Color c) {
    for (int y = std::max(0, y0); y < std::min(img.get_height(), y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(img.get_width(), x0 + w); ++x) img.set_pixel(x, y, c);
}

// Clipped to the cell at (ox, oy) of size `cell`, so nothing bleeds into a neighbouring frame.
void ellipse(Image& img, int ox, int oy, int cell, double cx, double cy, double rx, double ry, Color c) {
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
            // Offsets of the pixel's centre, scaled so that the ellipse becomes a unit circle. The
            // radii are divisors and must stay above zero; the flattest dying body still has 4.
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) img.set_pixel(ox + x, oy + y, c);
        }
}

// A broken ring, clipped to its cell as ellipse is. The circle is cut into twelve sectors of 30
// degrees and every third is left blank; raising `gap` by one moves the blanks back one sector, so
// passing the frame number makes the ring turn.
void ring(Image& img, int ox, int oy, int cell, double cx, double cy, double r0, double r1, int gap,
          Color c) {
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double r = std::sqrt(dx * dx + dy * dy);
            // Adding pi brings the angle into 0 to 2 pi, hence sectors 0 to 11. An angle of
            // exactly pi gives 12, which leaves the same remainder by 3 as sector 0, so the ring
            // has no seam there.
            const int sector =
                static_cast<int>((std::atan2(dy, dx) + std::numbers::pi) / (std::numbers::pi / 6.0));
            if (r >= r0 && r <= r1 && (sector + gap) % 3 != 0) img.set_pixel(ox + x, oy + y, c);
        }
}

// Unit vector for a facing's index, from right and then clockwise on screen, as y grows downwards.
// Four-facing sheets step by quarter turns: index 1 becomes eighth 2, an angle of pi / 2, and so
// (0, 1), down. The order has to match the facing names that add_enemy pairs with the same index.
Vector2 facing_dir(bool eight, int index) {
    const int eighth = eight ? index : index * 2;
    const double a = eighth * std::numbers::pi / 4.0;
    return Vector2(std::cos(a), std::sin(a));
}

// Paints one cell from back to front: legs, dark outline, body, eyes, strike, ring, corner mark.
// Later shapes cover earlier ones, so the order matters. `stem_index` is the stem's row in this
// scene's sheet and sets the hues of ring and mark.
void enemy_frame(Image& img, int ox, int oy, Color body, const Stem& stem, int stem_index, Vector2 dir,
                 int frame) {
    const std::string_view s = stem.name;
    // Centre and radius are relative to the cell. ellipse and ring add the origin themselves,
    // while each rect call has to add ox and oy.
    double cx = EF / 2.0, cy = 24.0, ry = 10.0;
    Color c = body;
    if (s == "idle") cy += frame % 2;
    if (s == "walk") {
        // On odd frames the body lifts by a pixel and the long and short legs change sides. The
        // legs start at y 32, behind the body painted after them, so it hides their tops.
        cy -= frame % 2;
        const int a = frame % 2 == 0 ? 6 : 2, b = frame % 2 == 0 ? 2 : 6;
        rect(img, ox + 13, oy + 32, 4, a, shade_dark(body));
        rect(img, ox + 23, oy + 32, 4, b, shade_dark(body));
    }
    // The first frame flashes towards white, the second towards red, both by 70 percent.
    if (s == "hurt") c = mix(body, frame == 0 ? Color(1, 1, 1) : Color(1, 0.15f, 0.15f), 0.7f);
    if (s == "death") {
        // The radius shrinks by as much as the centre sinks, so the lower edge stays at y 34 and
        // the body flattens onto the ground: frame 0 has centre 24 and radius 10, frame 3 centre
        // 30 and radius 4.
        ry = 10.0 - frame * 2.0;
        cy += frame * 2.0;
        c = mix(body, Color(0.15f, 0.12f, 0.1f), 0.2f * frame);
    }
    // One pixel larger than the body on each side and painted before it, so only a dark rim
    // remains visible.
    ellipse(img, ox, oy, EF, cx, cy, 12.0, ry + 1.0, Color(0.08f, 0.06f, 0.05f));
    ellipse(img, ox, oy, EF, cx, cy, 11.0, ry, c);
    // The eyes look along the facing; a dying body has them shut.
    const Vector2 side(-dir.y, dir.x);
    // The eyes sit 5 px forward along the facing, 2 px above the body's centre and 3.5 px to
    // either side of that line. cy already includes the pose's shift, so they follow the bob and
    // the slump.
    const Vector2 centre = Vector2(cx, cy - 2.0) + dir * 5.0;
    for (const double k : {-3.5, 3.5}) {
        const Vector2 e = centre + side * k;
        const Color white = s == "death" ? shade_dark(c) : Color(1, 1, 1);
        ellipse(img, ox, oy, EF, e.x, e.y, 2.2, 2.2, white);
        if (s != "death") ellipse(img, ox, oy, EF, e.x + dir.x, e.y + dir.y, 1.0, 1.0, Color(0, 0, 0));
    }
    if (s == "attack") {
        // A strike reaching further out each frame.
        const double reach = 2.0 + frame * 2.4;
        // Starts 9 px from the centre, still over the body, and stamps a 3 px square every half
        // pixel, so the line has no gaps. Frame 0 reaches 2 px from there, frame 3 reaches 9.2.
        for (double t = 9.0; t < 9.0 + reach; t += 0.5) {
            const Vector2 p = Vector2(cx, cy) + dir * t;
            rect(img, ox + static_cast<int>(p.x) - 1, oy + static_cast<int>(p.y) - 1, 3, 3,
                 Color(1.0f, 0.95f, 0.5f));
        }
    }
    // Only the stems added for beam, spin or burst get a ring. Its hue follows the row, not the
    // name: `burst_start` is row 5 for VorluneAcolyte but row 8 for Watcher, whose beam stems come
    // before it.
    if (stem_index >= static_cast<int>(std::size(BASE_STEMS)))
        ring(img, ox, oy, EF, cx, cy, 14.0, 16.5, frame, PlaceholderColour::hsv(0.13 * stem_index, 0.8, 1.0));
    // The corner mark: the stem's hue, one pip per frame number.
    const Color mark = PlaceholderColour::hsv(0.61803 * stem_index, 0.9, 0.95);
    // Pips are 2 px wide with a 1 px gap. Frame 0 already shows one, and frame 3 has them at x 1,
    // 4, 7 and 10.
    for (int i = 0; i <= frame; ++i) rect(img, ox + 1 + i * 3, oy + 1, 2, 2, mark);
}

// Puts a space before each capital but the first character: "CaveBat" becomes "Cave Bat". The cast
// is needed because std::isupper is undefined for negative char values.
String title_of(std::string_view scene) {
    String out;
    for (const char ch : scene) {
        if (std::isupper(static_cast<unsigned char>(ch)) && !out.empty()) out += ' ';
        out += ch;
    }
    return out;
}

// Row and column count cells, not pixels; `column` is where the animation's first frame lies.
Dictionary anim(int row, int column, int frames, double fps, bool loop) {
    return Dictionary{{"row", row}, {"column", column}, {"frames", frames}, {"fps", fps}, {"loop", loop}};
}

// An empty display name leaves its key out altogether, which is how the effects' scene files are
// written.
String scene_file(const String& display_name, bool rises, const String& sheet, int fw, int fh, Vector2 offset,
                  const Dictionary& animations) {
    Dictionary d;
    if (!display_name.empty()) d["display_name"] = display_name;
    d["rise_on_spawn"] = rises;
    d["sheet"] = sheet;
    d["frame_size"] = Array{fw, fh};
    d["offset"] = Array{offset.x, offset.y};
    d["animations"] = animations;
    return Json::stringify(Variant(d), true);
}

// One sheet and scene file per enemy scene.
void add_enemy(std::string_view scene_path, int index, std::vector<std::pair<std::string, Image>>& images,
               std::vector<std::pair<std::string, std::string>>& files) {
    // Without a slash rfind returns npos, and npos + 1 wraps to 0, so the whole path serves as the
    // name.
    const std::string_view scene = scene_path.substr(scene_path.rfind('/') + 1);
    const EnemyLook look = look_of(scene);
    // A stem's position in this list is its row in the sheet, both for drawing and in the scene
    // file, so the order of these inserts fixes the layout. Watcher ends up with 5 + 3 + 3 = 11
    // rows.
    std::vector<Stem> stems(std::begin(BASE_STEMS), std::end(BASE_STEMS));
    if (look.beam) stems.insert(stems.end(), std::begin(BEAM_STEMS), std::end(BEAM_STEMS));
    if (look.spin) stems.insert(stems.end(), std::begin(SPIN_STEMS), std::end(SPIN_STEMS));
    if (look.burst) stems.insert(stems.end(), std::begin(BURST_STEMS), std::end(BURST_STEMS));
    const int facings = look.eight ? 8 : 4;
    static constexpr std::string_view FOUR[] = {"right", "down", "left", "up"};
    const Color body = PlaceholderColour::hsv(0.08 + index * 0.618034, 0.55, 0.8);
    // Each facing is given MAX_FRAMES columns even where a stem has fewer frames; the cells left
    // over are simply not painted.
    Image sheet(facings * MAX_FRAMES * EF, static_cast<int>(stems.size()) * EF);
    Dictionary animations;
    for (size_t r = 0; r < stems.size(); ++r) {
        for (int f = 0; f < facings; ++f) {
            const std::string_view facing =
                look.eight ? Goblin::EIGHT_FACINGS[static_cast<size_t>(f)] : FOUR[f];
            // Facing f starts at column f * MAX_FRAMES. Frame 2 of `walk` facing down (f = 1, row
            // 1) is in column 6, at pixel (240, 40).
            for (int k = 0; k < stems[r].frames; ++k)
                enemy_frame(sheet, (f * MAX_FRAMES + k) * EF, static_cast<int>(r) * EF, body, stems[r],
                            static_cast<int>(r), facing_dir(look.eight, f), k);
            // The key joins stem and facing, as in "walk_down", which here gets row 1 and column
            // 4. It must use the same row and column arithmetic as the drawing loop above.
            animations[String(stems[r].name) + "_" + String(facing)] =
                anim(static_cast<int>(r), f * MAX_FRAMES, stems[r].frames, stems[r].fps, stems[r].loop);
        }
    }
    // Built from the bare name alone, so two scenes with the same name in different folders would
    // share one sheet path. The scene file below keeps the full path.
    const String sheet_path = "assets/enemies/" + ZoneNames::snake_case(scene) + ".png";
    images.emplace_back(sheet_path, std::move(sheet));
    // The feet stand just below the tile's centre, as the stand-in figure's do.
    files.emplace_back(String(scene_path) + ".json", scene_file(title_of(scene), look.rises, sheet_path, EF,
                                                                EF, Vector2(0, -14), animations));
}

// A villager or Sable: head, body in the outfit's colour, legs that step while walking.
void figure_frame(Image& img, int ox, Color skin, Color cloth, Color hair, bool long_hair,
                  std::string_view anim_name, int frame) {
    // The two legs take this shift with opposite signs, so they swing between close together (x 21
    // and 23) and apart (x 15 and 29).
    const int step = anim_name == "walk" ? (frame % 2 == 0 ? 3 : -3) : 0;
    const int bob = anim_name == "idle" ? frame % 2 : 0;
    // The legs ignore `bob`, so the feet stay planted while an idle figure's upper body moves.
    rect(img, ox + 18 + step, 38, 5, 9, shade_dark(cloth));
    rect(img, ox + 26 - step, 38, 5, 9, shade_dark(cloth));
    rect(img, ox + 15, 21 + bob, 18, 18, cloth);
    // Long hair goes between body and head: it falls over the shoulders, and the face is painted
    // on top of it. The fringe comes after the head for the same reason.
    if (long_hair) rect(img, ox + 15, 6 + bob, 18, 18, hair);
    ellipse(img, ox, 0, VF, 24, 13 + bob, 7.5, 7.5, skin);
    rect(img, ox + 17, 5 + bob, 14, 4, hair);
    // The tint reads back what has been painted and skips pixels that are at most half opaque, so
    // the background is not coloured. It has to run after the figure and before the pips, which
    // keep the plain cloth colour.
    if (anim_name == "hurt") {
        const float a = frame == 0 ? 0.7f : 0.35f;
        for (int y = 0; y < VF; ++y)
            for (int x = 0; x < VF; ++x) {
                const Color p = img.get_pixel(ox + x, y);
                if (p.a > 0.5f) img.set_pixel(ox + x, y, mix(p, Color(1, 0.2f, 0.2f), a));
            }
    }
    for (int i = 0; i <= frame; ++i) rect(img, ox + 1 + i * 3, 1, 2, 2, cloth);
}

// Sets both the width of a strip and the frame count in Sable's scene file, so the two cannot
// drift apart. Names other than walk and idle get 3.
int villager_frames(std::string_view anim_name) {
    return anim_name == "walk" ? 6 : anim_name == "idle" ? 4 : 3;
}

Image figure_strip(std::string_view anim_name, Color skin, Color cloth, Color hair, bool long_hair) {
    const int n = villager_frames(anim_name);
    Image strip(n * VF, VF);
    for (int k = 0; k < n; ++k) figure_frame(strip, k * VF, skin, cloth, hair, long_hair, anim_name, k);
    return strip;
}

// Whole names are compared, so "cloth2-1" is not taken for "cloth2". An outfit not named here
// falls back to a greyish brown.
Color outfit_colour(std::string_view outfit) {
    if (outfit == "cloth1") return Color(0.25f, 0.4f, 0.8f);
    if (outfit == "cloth2") return Color(0.3f, 0.65f, 0.3f);
    if (outfit == "cloth2-1") return Color(0.6f, 0.35f, 0.75f);
    if (outfit == "cloth3") return Color(0.75f, 0.25f, 0.22f);
    return Color(0.6f, 0.58f, 0.55f);
}

void add_villagers(std::vector<std::pair<std::string, Image>>& images) {
    for (const std::string& id : VillagerAppearance::all_ids()) {
        // An id reads gender/skin/outfit and needs both slashes. For "male/skin1/cloth2-1" a is 4
        // and b is 10, which gives "male", "skin1" and "cloth2-1".
        const size_t a = id.find('/'), b = id.find('/', a + 1);
        const std::string gender = id.substr(0, a), skin = id.substr(a + 1, b - a - 1),
                          outfit = id.substr(b + 1);
        // Two-way choices: whatever is not "skin1" gets the darker skin, and whatever is not
        // "male" the fair hair.
        const Color skin_c = skin == "skin1" ? Color(0.95f, 0.78f, 0.62f) : Color(0.55f, 0.37f, 0.25f);
        const Color hair = gender == "male" ? Color(0.35f, 0.22f, 0.12f) : Color(0.8f, 0.6f, 0.25f);
        for (const VillagerAppearance::Anim& an : VillagerAppearance::ANIMS) {
            const std::string path = str_format(
                "%s/%s/%s/villager-%s-%s.png", std::string(VillagerAppearance::SHEET_FOLDER).c_str(),
                gender.c_str(), skin.c_str(), outfit.c_str(), std::string(an.name).c_str());
            images.emplace_back(
                path, figure_strip(an.name, skin_c, outfit_colour(outfit), hair, gender == "female"));
        }
    }
}

void add_sable(std::vector<std::pair<std::string, Image>>& images,
               std::vector<std::pair<std::string, std::string>>& files) {
    const Color skin(0.9f, 0.88f, 0.92f), cloak(0.22f, 0.12f, 0.32f), hair(0.85f, 0.85f, 0.9f);
    // Six columns because `walk` is the longer animation; `idle` fills four of them and leaves the
    // last two unpainted.
    Image sheet(6 * VF, 2 * VF);
    Dictionary animations;
    int row = 0;
    for (const auto& [name, fps] : {std::pair<std::string_view, double>{"idle", 6.0}, {"walk", 10.0}}) {
        const Image strip = figure_strip(name, skin, cloak, hair, true);
        // figure_strip returns a single row, so each strip is copied into its own row of the
        // sheet. `row` also goes into the animation entry, and the two must agree.
        for (int y = 0; y < VF; ++y)
            for (int x = 0; x < strip.get_width(); ++x)
                sheet.set_pixel(x, row * VF + y, strip.get_pixel(x, y));
        animations[String(name)] = anim(row, 0, villager_frames(name), fps, true);
        ++row;
    }
    images.emplace_back("assets/entities/sable.png", std::move(sheet));
    files.emplace_back(
        String(Client::SABLE_SCENE) + ".json",
        scene_file("Sable", false, "assets/entities/sable.png", VF, VF, Vector2(0, -VF / 2), animations));
}

// A small sheet of one animation per name, each frame drawn by `draw(img, ox, frame)`.
template <typename Draw>
void add_effect(const String& scene, const String& sheet_path, int size, std::initializer_list<Stem> anims,
                Draw draw, std::vector<std::pair<std::string, Image>>& images,
                std::vector<std::pair<std::string, std::string>>& files) {
    // Unlike the enemy sheets, the width follows the longest animation given, and there are no
    // facings, so each animation starts at column 0.
    int columns = 0;
    for (const Stem& a : anims) columns = std::max(columns, a.frames);
    Image sheet(columns * size, static_cast<int>(anims.size()) * size);
    Dictionary animations;
    int row = 0;
    for (const Stem& a : anims) {
        // The callback receives the sheet, the cell's pixel origin, the row and the frame. The row
        // is the animation's place in `anims`, which lets one callback draw several of them
        // differently.
        for (int k = 0; k < a.frames; ++k) draw(sheet, k * size, row * size, row, k);
        animations[String(a.name)] = anim(row, 0, a.frames, a.fps, a.loop);
        ++row;
    }
    images.emplace_back(sheet_path, std::move(sheet));
    files.emplace_back(scene + ".json", scene_file("", false, sheet_path, size, size, Vector2(), animations));
}

void add_effects(std::vector<std::pair<std::string, Image>>& images,
                 std::vector<std::pair<std::string, std::string>>& files) {
    // The axe: a haft and a glowing blade.
    add_effect(
        EnergyAxe::SCENE, "assets/entities/energy_axe.png", 32, {{"spin", 1, 1.0, true}},
        [](Image& img, int ox, int oy, int, int) {
            for (int i = 4; i < 28; ++i) rect(img, ox + i, oy + i, 3, 3, Color(0.45f, 0.3f, 0.15f));
            ellipse(img, ox, oy, 32, 9, 9, 8, 6, Color(0.45f, 0.95f, 1.0f));
            ellipse(img, ox, oy, 32, 9, 9, 5, 3.5, Color(0.9f, 1.0f, 1.0f));
        },
        images, files);
    struct Bolt {
        String scene;
        const char* file;
        Color colour;
    };
    // The enemy projectiles are picked by their position in Client::ENEMY_PROJECTILES, so
    // reordering that table would give these pictures to other scenes.
    const Bolt bolts[] = {
        {SpellProjectile::SCENE, "spell_projectile", Color(0.55f, 0.8f, 1.0f)},
        {String(Client::ENEMY_PROJECTILES[0].second), "shot_projectile", Color(0.7f, 0.7f, 0.65f)},
        {String(Client::ENEMY_PROJECTILES[1].second), "bubble_projectile", Color(0.4f, 0.9f, 0.9f)},
        {String(Client::ENEMY_PROJECTILES[2].second), "eye_projectile", Color(0.85f, 0.3f, 0.85f)}};
    for (const Bolt& b : bolts) {
        const Color c = b.colour;
        add_effect(
            b.scene, str_format("assets/vfx/%s.png", b.file), 16, {{"fly", 3, 12.0, true}},
            [c](Image& img, int ox, int oy, int, int k) {
                // The outer disc shrinks from 6.5 to 5.5 to 4.5 px over the three frames around a
                // lighter core of constant size, so the bolt seems to pulse.
                ellipse(img, ox, oy, 16, 8, 8, 6.5 - k, 6.5 - k, mix(c, Color(0, 0, 0), 0.3f));
                ellipse(img, ox, oy, 16, 8, 8, 3.5, 3.5, mix(c, Color(1, 1, 1), 0.5f));
            },
            images, files);
    }
    // The fireball's parts, each a disc of its own colour: a pale flash, an orange core, a white
    // heart, a red burst.
    add_effect(
        FireballProjectile::SCENE, "assets/entities/fireball.png", 32,
        {{"CastFlash", 1, 1.0, true},
         {"Core", 1, 1.0, true},
         {"InnerCore", 1, 1.0, true},
         {"ImpactFlash", 1, 1.0, true}},
        [](Image& img, int ox, int oy, int row, int) {
            // Indexed by row, so the colours must stay in the order of the four names listed
            // above.
            const Color colours[] = {Color(1, 0.85f, 0.5f, 0.8f), Color(1, 0.5f, 0.1f), Color(1, 1, 0.85f),
                                     Color(1, 0.3f, 0.15f, 0.85f)};
            const Color c = colours[row];
            ellipse(img, ox, oy, 32, 16, 16, 15, 15, Color(c.r, c.g, c.b, c.a * 0.45f));
            ellipse(img, ox, oy, 32, 16, 16, 10, 10, c);
        },
        images, files);
    add_effect(
        EyeOrb::SCENE, "assets/vfx/eye_orb.png", 20,
        {{"spawn", 3, 12.0, false}, {"loop", 3, 10.0, true}, {"impact", 3, 12.0, false}},
        [](Image& img, int ox, int oy, int row, int k) {
            // Radii by frame: the spawn grows 4, 6, 8; the loop goes 8, 7, 8; the impact shrinks
            // 9, 6.5, 4 while its alpha drops 0.8, 0.6, 0.4.
            const double r = row == 0 ? 4.0 + k * 2.0 : row == 1 ? 8.0 - (k % 2) : 9.0 - k * 2.5;
            ellipse(img, ox, oy, 20, 10, 10, r, r,
                    Color(0.85f, 0.3f, 0.85f, row == 2 ? 0.8f - k * 0.2f : 1.0f));
            ellipse(img, ox, oy, 20, 10, 10, std::max(1.0, r / 3.0), std::max(1.0, r / 3.0), Color(1, 1, 1));
        },
        images, files);
    // The beam's textures: a bright core in a glow whose bands run along it, a step further each
    // frame; the fade's thin out to nothing.
    for (int i = 0; i < 4; ++i) {
        for (const bool fade : {false, true}) {
            // These bands are added as images only, with no scene file beside them.
            Image band(32, 12);
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 32; ++x) {
                    // Distance from the middle line, which lies between rows 5 and 6, so the band
                    // is symmetric. Rows 4 to 7 fall below 0.3 and form the bright core.
                    const double edge = std::abs(y - 5.5) / 6.0;
                    // One full wave spans 32 px, the width of the image, so copies laid end to end
                    // join without a seam. Each frame shifts it by 8 px, a quarter wave, and after
                    // four frames it is back at the start.
                    const double wave = 0.75 + 0.25 * std::sin((x + i * 8) * std::numbers::pi / 16.0);
                    // The fade frames scale the alpha by 1, 0.75, 0.5 and 0.25.
                    const double a =
                        std::clamp((1.0 - edge) * wave * (fade ? 1.0 - i * 0.25 : 1.0), 0.0, 1.0);
                    const Color c = edge < 0.3 ? Color(1, 0.9f, 1) : Color(0.9f, 0.3f, 0.85f);
                    band.set_pixel(x, y, Color(c.r, c.g, c.b, static_cast<float>(a)));
                }
            images.emplace_back(
                str_format(fade ? "assets/vfx/beam_fade_%d.png" : "assets/vfx/beam_%d.png", i),
                std::move(band));
        }
    }
    add_effect(
        SmokePuff::SCENE, "assets/vfx/smoke_puff.png", 12, {{"puff", 1, 1.0, true}},
        [](Image& img, int ox, int oy, int, int) {
            ellipse(img, ox, oy, 12, 6, 6, 5.5, 5.5, Color(1, 1, 1, 0.55f));
            ellipse(img, ox, oy, 12, 6, 6, 3.5, 3.5, Color(1, 1, 1, 0.9f));
        },
        images, files);
}

}  // namespace

PlaceholderSceneArt::Contents PlaceholderSceneArt::contents() {
    Contents out;
    int index = 0;
    // The index sets each body's hue, so a scene inserted early in the list recolours those after
    // it.
    for (const String& scene : Client::enemy_scenes()) add_enemy(scene, index++, out.images, out.files);
    add_villagers(out.images);
    add_sable(out.images, out.files);
    add_effects(out.images, out.files);
    return out;
}
