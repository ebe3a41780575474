// SDL events to platform input: buttons renumbered, wheel notches as press/release pairs,
// keys mapped, touches scaled, synthetic mouse events from touches dropped.
#include "platform/render/sdl_event_translator.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {
// Hands SDL events built in memory to the translator and checks the platform events it appends.
// The helper starts from an empty list for each event and fixes the window at 1000 by 500, so a
// test sees exactly what one SDL event produces, including nothing at all, and can work out touch
// positions from that size.
std::vector<InputEvent> run(const SDL_Event& e) {
    std::vector<InputEvent> out;
    SdlEventTranslator::translate(e, {1000, 500}, out);
    return out;
}
}  // namespace

TEST(SdlEventTranslator, MouseButtonsAreRenumbered) {
    struct Case {
        Uint8 sdl;
        MouseButton want;
    };
    for (const Case c :
         {Case{SDL_BUTTON_LEFT, MouseButton::LEFT}, Case{SDL_BUTTON_MIDDLE, MouseButton::MIDDLE},
          Case{SDL_BUTTON_RIGHT, MouseButton::RIGHT}}) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = c.sdl;
        e.button.x = 12;
        e.button.y = 34;
        // SDL reports the second click of a double click as clicks = 2.
        e.button.clicks = 2;
        const auto out = run(e);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].type, InputEvent::Type::MOUSE_BUTTON);
        EXPECT_EQ(out[0].button, c.want);
        EXPECT_TRUE(out[0].pressed);
        EXPECT_TRUE(out[0].double_click);
        EXPECT_EQ(out[0].position, Vector2(12, 34));
    }
    SDL_Event synthetic{};
    synthetic.type = SDL_MOUSEBUTTONDOWN;
    // SDL gives this id to mouse events it makes up from touches. The finger arrives as a touch
    // event too, so letting these through would report one tap twice.
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    synthetic.button.button = SDL_BUTTON_LEFT;
    EXPECT_TRUE(run(synthetic).empty());
}

TEST(SdlEventTranslator, WheelNotchesBecomePressReleasePairs) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // Negative y scrolls down. Two notches give two pairs, four events, with the presses at even
    // indices.
    e.wheel.y = -2;
    const auto out = run(e);
    ASSERT_EQ(out.size(), 4u);
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].button, MouseButton::WHEEL_DOWN);
        EXPECT_EQ(out[i].pressed, i % 2 == 0);
    }
    e.wheel.y = 1;
    // A flipped direction reverses the sign, so y = 1 here counts as -1 and still scrolls down.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_EQ(run(e).at(0).button, MouseButton::WHEEL_DOWN);
}

TEST(SdlEventTranslator, KeysTextAndTouch) {
    struct Case {
        int sdl;
        Key want;
    };
    for (const Case c :
         {Case{SDLK_m, Key::M}, Case{SDLK_7, Key::NUM_7}, Case{SDLK_F6, Key::F6},
          Case{SDLK_ESCAPE, Key::ESCAPE}, Case{SDLK_RSHIFT, Key::SHIFT}, Case{SDLK_CAPSLOCK, Key::UNKNOWN}})
        EXPECT_EQ(SdlEventTranslator::key_from_sdl(c.sdl), c.want) << c.sdl;
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_F6;
    k.key.repeat = 1;
    k.key.keysym.mod = KMOD_LCTRL;
    auto out = run(k);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0].echo);
    EXPECT_TRUE(out[0].ctrl);
    EXPECT_FALSE(out[0].is_key_press(Key::F6));  // a repeat is not a fresh press
    // A key without a mapping yields no event at all, rather than one carrying Key::UNKNOWN.
    k.key.keysym.sym = SDLK_CAPSLOCK;
    EXPECT_TRUE(run(k).empty());

    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // This character takes two bytes in UTF-8, and both must come through as one text event.
    std::strcpy(t.text.text, "é");
    out = run(t);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].text, "é");

    SDL_Event f{};
    f.type = SDL_FINGERMOTION;
    // SDL gives finger coordinates as fractions of the window: 0.5 * 1000 = 500, 0.25 * 500 = 125,
    // and a movement of 0.01 * 1000 = 10. The tolerances absorb float rounding.
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    f.tfinger.dx = 0.01f;
    f.tfinger.fingerId = 3;
    out = run(f);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, InputEvent::Type::TOUCH_DRAG);
    EXPECT_TRUE(out[0].position.is_equal_approx(Vector2(500, 125), 1e-3));
    EXPECT_NEAR(out[0].relative.x, 10.0, 1e-3);
    EXPECT_EQ(out[0].touch_index, 3);

    SDL_Event other{};
    other.type = SDL_WINDOWEVENT;
    EXPECT_TRUE(run(other).empty());
}
