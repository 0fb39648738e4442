/*
 * Feeds touches, mouse, finger and key events into a headless application and checks what its
 * listeners receive after a step. Events enter either through the application's inject calls or
 * through SDL's own queue, which also covers the translation from SDL. The fixture gathers touch
 * reports one frame at a time.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "HeadlessApp.h"
#include "rt/app/detail/Native.h"

using rt::app::KeyEvent;
using rt::app::TouchPhase;
using rt::app::TouchPoint;

namespace rt::app {

// Defined in the type's own namespace so that argument-dependent lookup finds it when vectors of
// points are compared; the same holds for PrintTo below.
bool operator==(const TouchPoint& a, const TouchPoint& b) {
    return a.id == b.id && a.phase == b.phase && a.x == b.x && a.y == b.y;
}

void PrintTo(const TouchPoint& p, std::ostream* os) {
    *os << "{" << p.id << ", phase " << static_cast<int>(p.phase) << ", " << p.x << ", " << p.y << "}";
}

}

namespace {

// SDL_Event is a union, so the position must go into the member that matches the type: motion for
// movement, button for presses and releases.
void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

void pushKey(SDL_Keycode sym, SDL_Scancode scancode) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    SDL_PushEvent(&e);
}

}

class Input : public testing::Test, public HeadlessApp {
protected:
    std::vector<TouchPoint> touches;
    // Relies on app from the base class, which is built first. Being declared after touches, the
    // subscription also ends before that list is destroyed.
    rt::app::Subscription sub = app.onTouch([this](const TouchPoint& p) { touches.push_back(p); });

    // Returns just the reports of this one step, as a copy that later frames leave alone.
    std::vector<TouchPoint> frame() {
        touches.clear();
        app.step(16);
        return touches;
    }
};

TEST_F(Input, HeldFingersAreStationaryOnlyInFramesWhereAnotherMoved) {
    app.injectTouch({1, TouchPhase::Began, 10, 10});
    app.injectTouch({2, TouchPhase::Began, 50, 50});
    EXPECT_EQ(frame().size(), 2u);

    EXPECT_TRUE(frame().empty());   // nobody moved: no stationary reports

    app.injectTouch({1, TouchPhase::Moved, 12, 14});
    EXPECT_EQ(frame(), (std::vector<TouchPoint>{{1, TouchPhase::Moved, 12, 14}, {2, TouchPhase::Stationary, 50, 50}}));

    // Reports keep the order of injection, and with one finger lifted and the other moving, no
    // stationary report is added.
    app.injectTouch({2, TouchPhase::Ended, 50, 50});
    app.injectTouch({1, TouchPhase::Moved, 20, 20});
    EXPECT_EQ(frame(), (std::vector<TouchPoint>{{2, TouchPhase::Ended, 50, 50}, {1, TouchPhase::Moved, 20, 20}}));
}

// Five mouse events give three touches, since movement before the press and after the release is
// dropped.
TEST_F(Input, MouseIsFingerZeroAndOnlyWhilePressed) {
    pushMouse(SDL_MOUSEMOTION, 5, 5);   // hovering is not a touch
    pushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    pushMouse(SDL_MOUSEMOTION, 30, 40);
    pushMouse(SDL_MOUSEBUTTONUP, 35, 45);
    pushMouse(SDL_MOUSEMOTION, 60, 60);
    EXPECT_EQ(frame(), (std::vector<TouchPoint>{{0, TouchPhase::Began, 10, 20},
                                                {0, TouchPhase::Moved, 30, 40},
                                                {0, TouchPhase::Ended, 35, 45}}));
}

TEST_F(Input, SdlFingersGetIdsFromOneInStagePixels) {
    pushFinger(SDL_FINGERDOWN, 1001, 0.5f, 0.25f);
    pushFinger(SDL_FINGERDOWN, 1002, 0.0f, 1.0f);
    pushFinger(SDL_FINGERUP, 1001, 0.5f, 0.25f);
    pushFinger(SDL_FINGERMOTION, 1001, 0.9f, 0.9f);   // already lifted: ignored
    pushFinger(SDL_FINGERDOWN, 1003, 0.1f, 0.1f);     // takes the freed id 1
    const auto got = frame();
    ASSERT_EQ(got.size(), 4u);
    // On the 360 x 640 stage, (0.5, 0.25) becomes (180, 160), and a fraction of 1.0 maps to the
    // full 640.
    EXPECT_EQ(got[0], (TouchPoint{1, TouchPhase::Began, 180, 160}));
    EXPECT_EQ(got[1], (TouchPoint{2, TouchPhase::Began, 0, 640}));
    EXPECT_EQ(got[2], (TouchPoint{1, TouchPhase::Ended, 180, 160}));
    EXPECT_EQ(got[3].id, 1);
    EXPECT_EQ(got[3].phase, TouchPhase::Began);
}

// Escape and the platform's back key both arrive as KEY_BACK, while the letter keeps its SDL key
// code.
TEST_F(Input, EscapeAndPlatformBackAreBackOtherKeysKeepTheirCode) {
    std::vector<int> codes;
    auto keys = app.onKeyDown([&](KeyEvent& e) {
        codes.push_back(e.keyCode());
        e.preventDefault();
    });
    pushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    pushKey(SDLK_AC_BACK, SDL_SCANCODE_AC_BACK);
    pushKey(SDLK_a, SDL_SCANCODE_A);
    app.step(16);
    EXPECT_EQ(codes, (std::vector<int>{KeyEvent::KEY_BACK, KeyEvent::KEY_BACK, SDLK_a}));
}

TEST_F(Input, ResizeChangesTheStageAndTellsListenersOnce) {
    std::vector<std::pair<int, int>> sizes;
    auto resized = app.onResize([&](int w, int h) { sizes.emplace_back(w, h); });
    app.injectResize(640, 360);
    app.step(16);
    // The second step would expose a repeated notification.
    app.step(16);
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{640, 360}}));
    EXPECT_EQ(app.stageWidth(), 640);
    EXPECT_EQ(app.stageHeight(), 360);
    int w = 0, h = 0;
    // Asks SDL for the real output size, to show that the drawing surface follows the stage.
    SDL_GetRendererOutputSize(rt::app::detail::Native::renderer(app), &w, &h);
    EXPECT_EQ(std::pair(w, h), std::pair(640, 360));
}
