#pragma once
#include "rt/gpu/Point.h"
#include "rt/gpu/Rectangle.h"
#include "rt/web/WebView.h"

// Where the command list's web views go, in device pixels, and the densities their pages are
// told. Sizes are worked out against the 320 by 480 screen the pages were drawn for.
class WebViewPlacement {
public:
    static constexpr double DEFAULT_ICON_BANNER_DY = 380;
    static constexpr double ICON_BANNER_HEIGHT = 90;

    // max(1, W / 320) across and max(1, H / 480) down.
    static rt::gpu::Point marginZoom(const rt::gpu::Rectangle& screen);
    // The viewport with each edge moved inwards by its margin times the zoom, rounded to the
    // nearest pixel (halves up).
    static rt::web::Viewport inset(const rt::gpu::Rectangle& viewport, int mgnl, int mgnt, int mgnr, int mgnb,
                                   const rt::gpu::Point& zoom);
    // The screen's DPI over max(1, the screen's short side / 310).
    static double portalDpi(double screenDpi, const rt::gpu::Rectangle& screen);

    // The full-width strip, 90 reference pixels high, whose lower edge is at dy on the reference screen.
    static rt::gpu::Rectangle iconStrip(const rt::gpu::Rectangle& screen, double dy);
    // max(1, min(w / 320, h / 90)) of the rectangle's whole width and height.
    static double pageZoom(const rt::gpu::Rectangle& rc);
    static rt::web::Viewport viewportOf(const rt::gpu::Rectangle& rc);

    static double screenDpi();   // the device's; 160 before the application runs
};
