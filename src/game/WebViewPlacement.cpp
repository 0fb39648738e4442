/*
 * Pure arithmetic from screen and viewport rectangles to the places and zooms of web views, with
 * no state of its own; only screenDpi asks the running application. The zooms never fall below 1,
 * so small screens do not shrink anything.
 */
#include "game/WebViewPlacement.h"

#include <algorithm>
#include <cmath>

#include "game/GameScreen.h"
#include "rt/app/Application.h"

namespace {

// Halves go towards the larger value: 2.5 gives 3 and -2.5 gives -2.
int nearest(double value) { return int(std::floor(value + 0.5)); }

}

rt::gpu::Point WebViewPlacement::marginZoom(const rt::gpu::Rectangle& screen) {
    return {std::max(1.0, screen.width / 320), std::max(1.0, screen.height / 480)};
}

rt::web::Viewport WebViewPlacement::inset(const rt::gpu::Rectangle& viewport, int mgnl, int mgnt, int mgnr, int mgnb,
                                          const rt::gpu::Point& zoom) {
    // Each margin is rounded by itself before the sums, so position and size stay whole pixels.
    const int left = nearest(mgnl * zoom.x);
    const int top = nearest(mgnt * zoom.y);
    const int right = nearest(mgnr * zoom.x);
    const int bottom = nearest(mgnb * zoom.y);
    rt::web::Viewport placed = viewportOf(viewport);
    placed.x += left;
    placed.y += top;
    placed.width -= left + right;
    placed.height -= top + bottom;
    return placed;
}

double WebViewPlacement::portalDpi(double screenDpi, const rt::gpu::Rectangle& screen) {
    // A 320 DPI screen with a short side of 620 yields 160.
    return screenDpi / std::max(1.0, std::min(screen.width, screen.height) / 310);
}

rt::gpu::Rectangle WebViewPlacement::iconStrip(const rt::gpu::Rectangle& screen, double dy) {
    const bool portrait = screen.width < screen.height;
    // The reference sides swap in landscape. On 640 by 960 with dy 380 the zoom is 2, so the strip
    // starts at 760 - 180 = 580.
    const double z = portrait ? std::min(std::max(1.0, screen.width / 320), std::max(1.0, screen.height / 480))
                              : std::min(std::max(1.0, screen.width / 480), std::max(1.0, screen.height / 320));
    return {screen.x, screen.y + dy * z - ICON_BANNER_HEIGHT * z, screen.width, ICON_BANNER_HEIGHT * z};
}

double WebViewPlacement::pageZoom(const rt::gpu::Rectangle& rc) {
    return std::max(1.0, std::min(std::trunc(rc.width) / 320, std::trunc(rc.height) / 90));
}

rt::web::Viewport WebViewPlacement::viewportOf(const rt::gpu::Rectangle& rc) {
    return {nearest(rc.x), nearest(rc.y), nearest(rc.width), nearest(rc.height)};
}

double WebViewPlacement::screenDpi() {
    const rt::app::Application* stage = GameScreen::nativeStage();
    return stage ? stage->dpi() : 160;
}
