/*
 * Drives a headless application from tests by injecting input and stepping frames on a manual
 * clock. Nearly all input calls inject one event and then step once, and the gestures are built
 * from those calls, so the application has handled the input when the call returns. The window and
 * screenshot functions go past the application to its SDL window and renderer.
 */
#include "support/Harness.h"

#include "rt/app/detail/Native.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

namespace testsupport {

namespace {

// Code points, which the input method counts its cursor in.
int codePoints(const std::string& utf8) {
    int n = 0;
    // Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 only continue a
    // character: \"é\" is C3 A9 and counts once.
    for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

rt::app::Options headlessOptions(int width, int height, std::string language, double dpi) {
    rt::app::Options options;
    options.width = width;
    options.height = height;
    options.headless = true;
    options.language = std::move(language);
    options.dpi = dpi;
    return options;
}

}

Harness::Harness(int width, int height, std::string language, double dpi)
    : _app(std::make_unique<rt::app::Application>(headlessOptions(width, height, std::move(language), dpi))) {
    // The clock is a member with its own initializer, so it already exists when this body runs,
    // although it is declared after the application.
    _app->setClock(_clock);
}

void Harness::step(int elapsedMs, int frames) {
    // The elapsed time is given to each frame, not shared among them: 16 ms and 3 frames make
    // three steps of 16 ms.
    for (int i = 0; i < frames; ++i) _app->step(elapsedMs);
}

void Harness::touch(int id, rt::app::TouchPhase phase, float x, float y) {
    _app->injectTouch({id, phase, x, y});
    step();
}

void Harness::touchBegin(int id, float x, float y) { touch(id, rt::app::TouchPhase::Began, x, y); }
void Harness::touchMove(int id, float x, float y) { touch(id, rt::app::TouchPhase::Moved, x, y); }
void Harness::touchEnd(int id, float x, float y) { touch(id, rt::app::TouchPhase::Ended, x, y); }

void Harness::tap(float x, float y) {
    touchBegin(0, x, y);
    touchEnd(0, x, y);
}

void Harness::drag(Point from, Point to, int steps) {
    touchBegin(0, from.x, from.y);
    // Counting from 1 leaves out the start point, where the finger already is, and ends exactly on
    // the target: with 8 steps t runs from 0.125 to 1. With 0 steps there are no moves, and the
    // touch just ends at the target.
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        touchMove(0, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    }
    touchEnd(0, to.x, to.y);
}

void Harness::key(int code, int modifiers) {
    _app->injectKey(code, modifiers);
    step();
}

void Harness::type(const std::string& utf8) {
    _app->injectTextInput(utf8);
    step();
}

void Harness::compose(const std::string& utf8, int cursor, int selectionLength) {
    // A negative cursor means the end of the composition, counted in code points and not bytes.
    _app->injectTextEditing({utf8, cursor < 0 ? codePoints(utf8) : cursor, selectionLength});
    step();
}

void Harness::back() { key(rt::app::KeyEvent::KEY_BACK); }

void Harness::activate() {
    _app->injectActivate();
    step();
}

void Harness::deactivate() {
    _app->injectDeactivate();
    step();
}

void Harness::resize(int width, int height) {
    _app->injectResize(width, height);
    step();
}

void Harness::moveWindow(int x, int y) {
    SDL_SetWindowPosition(rt::app::detail::Native::window(*_app), x, y);
    step();
}

Harness::Point Harness::windowPosition() const {
    int x = 0, y = 0;
    SDL_GetWindowPosition(rt::app::detail::Native::window(*_app), &x, &y);
    return {float(x), float(y)};
}

// The software renderer draws into the window surface, which keeps the presented frame, so it
// can be read back after present.
rt::draw::BitmapData Harness::screenshot() const {
    int width = 0, height = 0;
    // Asks the renderer for its size, so the picture follows a resize instead of the size given at
    // construction.
    SDL_GetRendererOutputSize(rt::app::detail::Native::renderer(*_app), &width, &height);
    rt::draw::BitmapData shot(width, height, false);
    if (SDL_RenderReadPixels(rt::app::detail::Native::renderer(*_app), nullptr, SDL_PIXELFORMAT_ARGB8888, shot.pixels(), width * 4) != 0)
        throw std::runtime_error(std::string("cannot read the screen: ") + SDL_GetError());
    uint32_t* pixels = shot.pixels();
    // Sets the alpha byte of each ARGB pixel to 255 and leaves its colour as it was read.
    for (int i = 0; i < width * height; ++i) pixels[i] |= 0xFF000000u;   // the screen is opaque
    return shot;
}

void Harness::saveScreenshot(const std::filesystem::path& path) const {
    auto shot = screenshot();
    // The surface borrows the pixels of shot instead of copying them, so shot is declared first
    // and is destroyed after it.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(shot.pixels(), shot.width(), shot.height(), 32, shot.width() * 4,
                                           SDL_PIXELFORMAT_ARGB8888),
        &SDL_FreeSurface);
    // The surface is tested first, so a null one is never handed to the PNG writer.
    if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0)
        throw std::runtime_error("cannot write the screenshot " + path.string() + ": " + SDL_GetError());
}

}
