/*
 * Runs the GTK web view with real windows and pages, so most tests need an X display and are
 * skipped without one. Events arrive while the host is pumped: a test starts a load, waits with
 * pumpUntil for what must happen, and often pumps a while longer to catch what must not. The
 * fixture's handler records each announced address and asks cancelIf whether to stop it, which by
 * default stops web addresses. Pages come from the test data, from a server on this machine, or
 * from a scratch folder.
 */
#include "rt/web/detail/gtk/GtkWebView.h"

#include "rt/fs/FileUrl.h"
#include "rt/web/WebViewHost.h"
#include "rt/web/detail/gtk/GtkHost.h"
#include "support/FakeHttpServer.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <fstream>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using rt::web::WebViewHost;
using rt::web::detail::GtkHost;
using rt::web::detail::GtkWebView;

// Pumps the host until the condition holds or the time is up.
bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the first pump, so one that already holds returns true
    // without handling any event.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        WebViewHost::instance().pump();
        // The short sleep gives other threads and processes time to work and keeps the loop from
        // spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void pumpFor(std::chrono::milliseconds time)
{
    // The condition cannot hold, so this pumps until the time is up; the false result means
    // nothing here.
    pumpUntil([] { return false; }, time);
}

std::string pageUrl(const std::string& name)
{
    return rt::fs::FileUrl::fromPath(testpaths::sourceData("web/" + name));
}

std::vector<GtkWindow*> shownViewWindows()
{
    std::vector<GtkWindow*> shown;
    GList* windows = gtk_window_list_toplevels();
    // Hidden windows stay in GTK's list of toplevels, so visibility has to be checked for each.
    for (GList* item = windows; item; item = item->next) {
        if (gtk_widget_get_visible(GTK_WIDGET(item->data)))
            shown.push_back(GTK_WINDOW(item->data));
    }
    // Only the list belongs to the caller; the windows in it do not and must not be released.
    g_list_free(windows);
    return shown;
}

std::pair<int, int> positionOf(GtkWindow* window)
{
    std::pair<int, int> position;
    // The position is in screen coordinates, so it can be compared with the game window's position
    // plus the viewport's offset.
    gtk_window_get_position(window, &position.first, &position.second);
    return position;
}

// Presses and releases the mouse at the top-left of every shown view, as the user would: pages may
// open new windows only on a user's gesture.
void tapTopLeftOfShownViews()
{
    for (GtkWindow* window : shownViewWindows()) {
        GtkWidget* page = gtk_bin_get_child(GTK_BIN(window));
        // A click needs both events, in this order.
        for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
            GdkEvent* event = gdk_event_new(type);
            // gdk_event_free drops a reference to the event's window, so the event needs one of
            // its own; without it the widget's reference would be lost.
            event->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(page)));
            event->button.x = 10;
            event->button.y = 10;
            event->button.button = 1;
            event->button.time = GDK_CURRENT_TIME;
            // A new event has no device, so it is given the seat's pointer to pass for one from
            // the mouse.
            gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
            // Hands the event straight to the widget, so neither the real pointer nor the focus
            // has to be over the view.
            gtk_widget_event(page, event);
            gdk_event_free(event);
        }
    }
}

bool isWeb(const std::string& url)
{
    // Searching back from position 0 can match only at the start, so this is a prefix test, and it
    // covers https too.
    return url.rfind("http", 0) == 0;
}

class GtkWebViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Checked before the host is asked for anything. After a skip the test body does not run
        // but TearDown does, with view still null.
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
        if (!WebViewHost::instance().available())
            GTEST_SKIP() << WebViewHost::instance().failure();
        view = std::make_shared<GtkWebView>();
        view->setViewport({0, 0, 320, 200});
        view->onError([this](const std::string& message) { errors.push_back(message); });
        // Web addresses leave the view, as the game's owners do with them, unless a test says otherwise.
        view->onLocationChanging([this](const std::string& url, bool& cancel) {
            announced.push_back(url);
            // Read anew for each address, so a test may replace cancelIf after SetUp has run.
            cancel = cancelIf(url);
        });
    }

    void TearDown() override
    {
        view.reset();
        WebViewHost::instance().pump();   // the released window goes
    }

    bool announcedWeb() const
    {
        return std::any_of(announced.begin(), announced.end(), isWeb);
    }

    std::shared_ptr<GtkWebView> view;
    std::function<bool(const std::string&)> cancelIf = isWeb;
    std::vector<std::string> announced;
    std::vector<std::string> errors;
};

TEST_F(GtkWebViewTest, LinkFromLocalPageIsAnnouncedAndCancelled)
{
    int completed = 0;
    view->onComplete([&] { ++completed; });
    view->loadFile(testpaths::sourceData("web/link.html"));

    ASSERT_TRUE(pumpUntil([&] { return announcedWeb(); })) << "the link was never announced";
    // Leaves time for a second announcement or a load that was not stopped, which the checks below
    // would then see.
    pumpFor(std::chrono::milliseconds(300));

    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[0], pageUrl("link.html"));   // the first load is announced too
    EXPECT_EQ(announced[1], "https://example.invalid/elsewhere");
    EXPECT_EQ(view->location(), pageUrl("link.html"));
    // Only the local page completes; the cancelled link must not count as a load.
    EXPECT_EQ(completed, 1);
    // The message is evaluated only if the check fails, and then there is a first error to show.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(GtkWebViewTest, LocalPageCannotReadOtherLocalFiles)
{
    view->loadFile(testpaths::sourceData("web/xhr.html"));

    ASSERT_TRUE(pumpUntil([&] { return announcedWeb(); })) << "the page never reported";
    // The page tells its result in the address it tries to open, so the announcement carries the
    // answer and the navigation itself can be cancelled.
    EXPECT_EQ(announced.back(), "https://report.invalid/xhr?result=blocked");
}

TEST_F(GtkWebViewTest, FrameLoadsOfAPageAreNotAnnounced)
{
    int completed = 0;
    view->onComplete([&] { ++completed; });
    view->loadFile(testpaths::sourceData("web/frame.html"));

    ASSERT_TRUE(pumpUntil([&] { return completed > 0; }));
    pumpFor(std::chrono::milliseconds(300));
    // A load in the frame would show up as a second entry.
    EXPECT_EQ(announced, std::vector<std::string>{pageUrl("frame.html")});
}

// Pages on loopback for the navigations that need a reply.
class GtkWebViewServedTest : public GtkWebViewTest {
protected:
    void SetUp() override
    {
        GtkWebViewTest::SetUp();
        // The skip in the base class returns only from its own SetUp, so this one has to look for
        // it and stop as well.
        if (IsSkipped())
            return;
        // Builds a handler that answers with fixed HTML. It keeps only the pointer to the text, so
        // callers must pass something that lives as long as the server, as the string literals
        // below do.
        auto page = [](const char* text) {
            return [text](const httplib::Request&, httplib::Response& res) { res.set_content(text, "text/html"); };
        };
        server.server().Get("/away", page("<p>away</p>"));
        server.server().Get("/second", page("<p>second</p>"));
        server.server().Get("/target", page("<p>target</p>"));
        server.server().Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/target"); });
        // The routes are in place before the server starts to answer.
        server.start();
    }

    testsupport::FakeHttpServer server;
};

TEST_F(GtkWebViewServedTest, NewWindowOpensInTheSameViewAnnouncedOnce)
{
    // Nothing is cancelled here, so the view can really arrive at the second page.
    cancelIf = [](const std::string&) { return false; };
    int completed = 0;
    view->onComplete([&] { ++completed; });
    // The query tells the page which address to open.
    const std::string own = pageUrl("blank.html") + "?to=" + server.url("/second");
    view->loadUrl(own);
    // The page has to be loaded before it is tapped, or there would be nothing to receive the
    // click.
    ASSERT_TRUE(pumpUntil([&] { return completed > 0; }));
    pumpFor(std::chrono::milliseconds(200));
    tapTopLeftOfShownViews();

    ASSERT_TRUE(pumpUntil([&] { return view->location() == server.url("/second"); }));
    pumpFor(std::chrono::milliseconds(300));
    // The new window becomes a navigation of the same view, and the handler must not hear of it
    // twice.
    EXPECT_EQ(announced, (std::vector<std::string>{own, server.url("/second")}));
}

TEST_F(GtkWebViewServedTest, ScriptLoadOfTheMainFrameIsAnnouncedAndCancelled)
{
    // The server's address starts with http, so the default cancelIf stops it although it could be
    // reached.
    const std::string own = pageUrl("script.html") + "?to=" + server.url("/away");
    view->loadUrl(own);

    ASSERT_TRUE(pumpUntil([&] { return announcedWeb(); })) << "the script's load was never announced";
    pumpFor(std::chrono::milliseconds(300));
    EXPECT_EQ(announced, (std::vector<std::string>{own, server.url("/away")}));
    // The location keeps the owner's address, query included.
    EXPECT_EQ(view->location(), own);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(GtkWebViewServedTest, RedirectOfTheMainFrameIsAnnouncedAndCancelled)
{
    // Lets the first request through, since the redirect exists only once the server has answered,
    // and stops just the address it leads to.
    cancelIf = [](const std::string& url) { return url.ends_with("/target"); };
    int completed = 0;
    view->onComplete([&] { ++completed; });
    view->loadUrl(server.url("/redirect"));

    ASSERT_TRUE(pumpUntil([&] { return announced.size() >= 2; })) << "the redirect was never announced";
    pumpFor(std::chrono::milliseconds(300));
    EXPECT_EQ(announced, (std::vector<std::string>{server.url("/redirect"), server.url("/target")}));
    EXPECT_NE(view->location(), server.url("/target"));
    // A load stopped at its redirect must not be reported as complete.
    EXPECT_EQ(completed, 0);
}

TEST_F(GtkWebViewTest, PageCannotOpenOtherLocalFiles)
{
    // Neither by script nor in a new window: only the page the owner loaded is a local file.
    cancelIf = [](const std::string&) { return false; };
    int completed = 0;
    view->onComplete([&] { ++completed; });
    // A relative target resolves beside script.html, so the script asks for another file in the
    // same folder.
    const std::string own = pageUrl("script.html") + "?to=second.html";
    view->loadUrl(own);
    ASSERT_TRUE(pumpUntil([&] { return completed > 0; }));
    pumpFor(std::chrono::milliseconds(500));
    EXPECT_EQ(view->location(), own);

    view->loadFile(testpaths::sourceData("web/blank.html"));
    // The count goes on from the first page, so the second load is complete when it passes 1.
    ASSERT_TRUE(pumpUntil([&] { return completed > 1; }));
    pumpFor(std::chrono::milliseconds(200));
    tapTopLeftOfShownViews();
    pumpFor(std::chrono::milliseconds(500));
    EXPECT_EQ(view->location(), pageUrl("blank.html"));
    // Only the owner's two loads were announced: the page's attempts are refused without asking
    // the handler, which would have let them through.
    EXPECT_EQ(announced, (std::vector<std::string>{own, pageUrl("blank.html")}));
}

TEST_F(GtkWebViewTest, OwnLoadOfAnotherSchemeIsAnError)
{
    view->loadUrl("ftp://example.invalid/file");
    ASSERT_TRUE(pumpUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(errors.front(), "refused address: ftp://example.invalid/file");
    // The scheme is refused before the handler is asked, so the owner hears of it only as an
    // error.
    EXPECT_TRUE(announced.empty());
}

TEST_F(GtkWebViewTest, ViewFollowsTheGameWindow)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* game = SDL_CreateWindow("game", 100, 50, 360, 640, 0);
    ASSERT_NE(game, nullptr) << SDL_GetError();
    WebViewHost& host = WebViewHost::instance();
    GtkHost::instance().setParentWindow(game);
    view->setViewport({10, 20, 320, 50});

    ASSERT_EQ(shownViewWindows().size(), 1u);
    GtkWindow* window = shownViewWindows().front();
    // The view belongs at the game window's position plus the viewport's offset: 100 + 10 and 50 +
    // 20. The move may take the X server some time, hence the wait.
    EXPECT_TRUE(pumpUntil([&] { return positionOf(window) == std::pair{110, 70}; }, std::chrono::seconds(2)));

    // The viewport is not set again, so the host itself has to notice the move while it is pumped:
    // 200 + 10 and 80 + 20.
    SDL_SetWindowPosition(game, 200, 80);
    EXPECT_TRUE(pumpUntil([&] { return positionOf(window) == std::pair{210, 100}; }, std::chrono::seconds(2)));

    SDL_HideWindow(game);
    // One pump must be enough to take over the game window's visibility, and the same holds for
    // showing it below.
    host.pump();
    EXPECT_TRUE(shownViewWindows().empty()) << "a hidden game hides its views";
    SDL_ShowWindow(game);
    host.pump();
    EXPECT_EQ(shownViewWindows().size(), 1u);

    // The host has to let go of the window before SDL destroys it, or it would go on following a
    // window that no longer exists.
    GtkHost::instance().setParentWindow(nullptr);
    SDL_DestroyWindow(game);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A window manager moves the frame it put around the game window; the game window itself stays
// where it is inside the frame and hears nothing of the move.
TEST_F(GtkWebViewTest, ViewFollowsTheGameWindowMovedInsideAFrame)
{
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);   // a real X window to put in a frame
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    // Reset before the result is checked, because a failed ASSERT leaves the test at once and the
    // hint would then still hold for later tests.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    ASSERT_EQ(started, 0) << SDL_GetError();
    SDL_Window* game = SDL_CreateWindow("game", 100, 50, 360, 640, 0);
    ASSERT_NE(game, nullptr) << SDL_GetError();
    SDL_SysWMinfo info;
    // SDL fills in the window information only if the caller has set the version it was built
    // with.
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(game, &info) && info.subsystem == SDL_SYSWM_X11);
    Display* display = info.info.x11.display;
    // Plays the part of the window manager's frame, at the same place as the game window, which
    // then sits at 0,0 inside it.
    const Window frame = XCreateSimpleWindow(display, DefaultRootWindow(display), 100, 50, 360, 640, 0, 0, 0);
    XMapWindow(display, frame);
    XReparentWindow(display, info.info.x11.window, frame, 0, 0);
    // Waits until the server has carried out the requests, so the game window is in its frame
    // before the host first looks for it.
    XSync(display, False);
    SDL_PumpEvents();
    GtkHost::instance().setParentWindow(game);
    view->setViewport({10, 20, 320, 50});
    ASSERT_EQ(shownViewWindows().size(), 1u);
    GtkWindow* window = shownViewWindows().front();
    EXPECT_TRUE(pumpUntil([&] { return positionOf(window) == std::pair{110, 70}; }, std::chrono::seconds(2)));

    // Only the frame moves; the view should end at 300 + 10 and 200 + 20.
    XMoveWindow(display, frame, 300, 200);
    XSync(display, False);
    const bool followed = pumpUntil(
        [&] {
            // pumpUntil pumps only the host, so SDL's events have to be handled here.
            SDL_PumpEvents();
            return positionOf(window) == std::pair{310, 220};
        },
        std::chrono::seconds(2));
    EXPECT_TRUE(followed) << "the view stayed at " << positionOf(window).first << "," << positionOf(window).second;

    GtkHost::instance().setParentWindow(nullptr);
    // Goes before the frame: destroying an X window destroys its children too, which would take
    // the game window away from under SDL.
    SDL_DestroyWindow(game);
    XDestroyWindow(display, frame);
    // The display connection is SDL's, so the last requests on it must be done before the video
    // subsystem shuts down.
    XSync(display, False);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// An ad page whose network is out of reach draws nothing where it stands: its view stays off the
// screen until the page shows something, and goes again when the page loses it.
TEST_F(GtkWebViewTest, ViewHiddenWhileEmptyShowsOnlyAPageThatShowsSomething)
{
    struct Case {
        const char* name;
        const char* body;
        bool shown;
    };
    // The first three pages load but have nothing to see. The last one writes its text 300 ms
    // later, so the view has to keep watching after the load.
    const Case cases[] = {
        {"a network script out of reach", R"(<script src="https://ads.example.invalid/loader.js"></script>)", false},
        {"a picture that does not load", R"(<img src="missing.png" width="320" height="50">)", false},
        {"text kept out of sight", R"(<div style="display:none">AD</div><div style="visibility:hidden">AD</div>)", false},
        {"text", R"(<a href="https://example.invalid/">AD</a>)", true},
        {"a frame", R"(<iframe src="about:blank" width="320" height="50" style="border:0"></iframe>)", true},
        {"an ad written in later",
         R"(<script>setTimeout(function () { document.body.appendChild(document.createTextNode("AD")); }, 300);</script>)",
         true},
    };
    const std::filesystem::path folder = testpaths::scratchDir("gtk_web_view_empty");
    // Outlives the loop: the last case's view reloads after it and reports its load here.
    int completed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.reset();
        // Lets the old view's window go, so that the checks below count only the new view's.
        pumpFor(std::chrono::milliseconds(50));
        view = std::make_shared<GtkWebView>();
        view->setViewport({0, 0, 320, 50});
        view->setHiddenWhileEmpty(true);
        completed = 0;
        view->onComplete([&] { ++completed; });
        const std::filesystem::path page = folder / "ad.html";
        // The temporary stream closes at the end of this statement, so the page is fully written
        // before it is loaded.
        std::ofstream(page) << "<!DOCTYPE html><html><body style=\"margin:0;background-color:#000\">" << c.body
                            << "</body></html>";
        view->loadFile(page);
        // Nothing has been pumped since the load, so the page cannot have reported anything yet.
        EXPECT_TRUE(shownViewWindows().empty()) << "shown before the page said anything";
        ASSERT_TRUE(pumpUntil([&] { return completed > 0; }));
        // For a page with nothing to see this waits the full 800 ms and returns false, which is
        // then the expected value. The text that comes after 300 ms falls well within the limit.
        EXPECT_EQ(pumpUntil([&] { return !shownViewWindows().empty(); }, std::chrono::milliseconds(800)), c.shown);
        // Hiding the window must not alter the viewport that the owner set.
        EXPECT_EQ(view->viewport(), (rt::web::Viewport{0, 0, 320, 50}));
    }

    // The shown page is replaced by an empty one: the view goes off the screen again.
    std::ofstream(folder / "ad.html") << "<html><body style=\"background-color:#000\"></body></html>";
    view->reload();
    // This proves something only because the last case in the table is a shown one; after a hidden
    // one the condition would hold at once.
    EXPECT_TRUE(pumpUntil([&] { return shownViewWindows().empty(); }, std::chrono::seconds(3)));

    // An ordinary view shows its page however empty.
    view.reset();
    view = std::make_shared<GtkWebView>();
    view->setViewport({0, 0, 320, 50});
    view->loadFile(folder / "ad.html");
    // No pump comes before this check: an ordinary view is on the screen without waiting for its
    // page.
    EXPECT_EQ(shownViewWindows().size(), 1u);
}

TEST_F(GtkWebViewTest, HandlerMayReleaseTheViewItIsCalledFrom)
{
    bool released = false;
    // Without cancelling: the view has to see by itself that it is gone.
    view->onLocationChanging([&](const std::string& url, bool&) {
        // The local page's own load has to pass, since it is the page's link that brings the web
        // address. This handler replaces the fixture's, so nothing is recorded in announced.
        if (!isWeb(url))
            return;
        view->close();
        view.reset();
        released = true;
    });
    view->loadFile(testpaths::sourceData("web/link.html"));

    ASSERT_TRUE(pumpUntil([&] { return released; }));
    // Gives the interrupted navigation time to go on and report an error, if it were going to.
    pumpFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(errors.empty());
}

TEST_F(GtkWebViewTest, ClosedViewIgnoresLoadsAndReportsNothing)
{
    view->close();
    view->loadFile(testpaths::sourceData("web/link.html"));
    // Without pumping, the empty results below would prove nothing, since no event could have
    // arrived.
    pumpFor(std::chrono::milliseconds(300));

    EXPECT_TRUE(view->closed());
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(view->location(), "");
}

// Run in a fresh process so that GTK has not been started yet when the display goes away.
TEST(GtkWebViewWithoutDisplay, ReportsAnErrorInsteadOfShowing)
{
    // The threadsafe style starts the test program anew for the child. A plain fork would copy a
    // GTK that earlier tests had already started with a display.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 only if the error handler ran and the host also says it is not
    // available. The test stands outside the fixture, whose SetUp skips when there is no display.
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            bool failed = false;
            GtkWebView view;
            view.onError([&](const std::string&) { failed = true; });
            view.setViewport({0, 0, 320, 50});
            view.loadUrl("https://example.invalid/");
            WebViewHost::instance().pump();
            std::exit(failed && !WebViewHost::instance().available() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}


// Serves only as an address to recognise; the test breaks no connection, so it is not called.
int programsDisplayLossHandler(Display*)
{
    return 0;
}

// The game's handler for a broken X connection saves the game; GDK's, which GTK puts in as it opens
// its display, would end the process without saving.
TEST(GtkHostTest, StartingGtkKeepsTheProgramsHandlerForALostDisplay)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    XSetIOErrorHandler(&programsDisplayLossHandler);
    ASSERT_TRUE(GtkHost::instance().available()) << GtkHost::instance().failure();
    // Xlib tells the current handler only by returning it when another is set, so this call reads
    // it and at the same time puts back Xlib's default.
    EXPECT_EQ(XSetIOErrorHandler(nullptr), &programsDisplayLossHandler);
}

}
