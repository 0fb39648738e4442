#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

typedef struct _GtkWidget GtkWidget;

// Drives real web views in tests the way the game's frame loop and a player's finger would.
class RealWebViews {
public:
    // Pumps the web-view host until the condition holds; false when the limit passes first.
    static bool pumpUntil(const std::function<bool()>& condition,
                          std::chrono::milliseconds limit = std::chrono::seconds(10));
    static void pumpFor(std::chrono::milliseconds time);
    // The page widget of the last shown top-level view, or none.
    static GtkWidget* shownPage();
    // A press and release of the first button at a point of the page, as a finger's tap arrives.
    static void tap(GtkWidget* page, double x, double y);
    // The same tap inside every shown view.
    static void tapShownViews(double x, double y);
    // Where the shown top-level views stand on the screen.
    struct Placed {
        int x = 0, y = 0, width = 0, height = 0;
    };
    static std::vector<Placed> shownWindows();
    // The page's colour at a point as 0xRRGGBB; all bits set when it cannot be read.
    static std::uint32_t pixelAt(GtkWidget* page, int x, int y);
};
