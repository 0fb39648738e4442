/*
 * Works on the process's real GTK windows rather than on handles of its own: each call asks GTK
 * for the current top-level list, so nothing is remembered between calls. Time passes for the
 * views only inside the pumping loop, so a test pumps after a tap before it looks for the effect.
 * Pages are taken as the single child of a visible top-level window, and taps and pixel reads use
 * that page widget's GDK window.
 */
#include "support/RealWebViews.h"

#include <gtk/gtk.h>

#include <thread>

#include "rt/web/WebViewHost.h"

// The condition is tested before the clock, so one that already holds returns true without
// pumping, even with a zero limit.
bool RealWebViews::pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        rt::web::WebViewHost::instance().pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The condition never holds, so the loop runs out the whole limit and its false result means
// nothing here.
void RealWebViews::pumpFor(std::chrono::milliseconds time) { pumpUntil([] { return false; }, time); }

GtkWidget* RealWebViews::shownPage() {
    GtkWidget* page = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
        if (gtk_widget_get_visible(GTK_WIDGET(item->data))) page = gtk_bin_get_child(GTK_BIN(item->data));
    }
    // The list itself belongs to the caller but the widgets in it do not, so only the list is
    // freed.
    g_list_free(windows);
    return page;
}

std::vector<RealWebViews::Placed> RealWebViews::shownWindows() {
    std::vector<Placed> placed;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
        GtkWidget* window = GTK_WIDGET(item->data);
        // A widget has no GDK window until it is realized, and the origin query below needs one.
        if (!gtk_widget_get_visible(window) || !gtk_widget_get_window(window)) continue;
        Placed at;
        gdk_window_get_origin(gtk_widget_get_window(window), &at.x, &at.y);
        at.width = gtk_widget_get_allocated_width(window);
        at.height = gtk_widget_get_allocated_height(window);
        placed.push_back(at);
    }
    g_list_free(windows);
    return placed;
}

void RealWebViews::tap(GtkWidget* page, double x, double y) {
    for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        // Freeing the event drops a reference to its window, so the event must be given one of its
        // own.
        event->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(page)));
        event->button.x = x;
        event->button.y = y;
        event->button.button = 1;
        event->button.time = GDK_CURRENT_TIME;
        gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
        gtk_widget_event(page, event);
        gdk_event_free(event);
    }
}

void RealWebViews::tapShownViews(double x, double y) {
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
        if (gtk_widget_get_visible(GTK_WIDGET(item->data))) tap(gtk_bin_get_child(GTK_BIN(item->data)), x, y);
    }
    g_list_free(windows);
}

std::uint32_t RealWebViews::pixelAt(GtkWidget* page, int x, int y) {
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gtk_widget_get_window(page), x, y, 1, 1);
    // A real colour leaves the top byte zero, for example 0x12, 0x34, 0x56 give 0x123456, so this
    // value cannot be mistaken for one.
    if (!shot) return 0xffffffff;
    const guchar* p = gdk_pixbuf_get_pixels(shot);
    const std::uint32_t rgb = (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    g_object_unref(shot);
    return rgb;
}
