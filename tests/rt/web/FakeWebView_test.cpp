/*
 * Checks the web view that tests use in place of a real one. It records what its owner asks for
 * and goes to a page only when a test calls navigate, so the tests play both the owner and the
 * page. A navigation passes the address rules first, then the onLocationChanging handler, and only
 * then changes the location and reports the change and the completion.
 */
#include "rt/web/FakeWebView.h"

#include "rt/fs/FileUrl.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using rt::web::FakeWebView;
using rt::web::Viewport;

TEST(FakeWebView, RecordsLoadsViewportsAndReloads)
{
    FakeWebView view;
    view.setViewport({0, 0, 320, 50});
    view.setViewport({10, 20, 640, 100});
    view.loadUrl("https://example.invalid/a");
    view.loadFile("/tmp/ads/gmcm.html");
    view.reload();

    EXPECT_EQ(view.viewport(), (Viewport{10, 20, 640, 100}));
    EXPECT_EQ(view.viewports(), (std::vector<Viewport>{{0, 0, 320, 50}, {10, 20, 640, 100}}));
    EXPECT_EQ(view.loads(), (std::vector<std::string>{"https://example.invalid/a", "file:///tmp/ads/gmcm.html"}));
    EXPECT_EQ(view.reloads(), 1);
    EXPECT_EQ(view.location(), "") << "a load alone does not navigate";
}

TEST(FakeWebView, LoadFileGivesTheFileAddressOfAnAbsolutePath)
{
    FakeWebView view;
    view.loadFile("relative page.html");
    // A relative path is made absolute against the current directory, and its space becomes %20 in
    // the address.
    EXPECT_EQ(view.loads().at(0), rt::fs::FileUrl::fromPath(std::filesystem::absolute("relative page.html")));
    EXPECT_NE(view.loads().at(0).find("relative%20page.html"), std::string::npos);
}

TEST(FakeWebView, EmptyAddressesAreRefused)
{
    FakeWebView view;
    EXPECT_THROW(view.loadUrl(""), std::runtime_error);
    EXPECT_THROW(view.loadFile(""), std::runtime_error);
    // A refused load must leave no trace in the record.
    EXPECT_TRUE(view.loads().empty());
}

TEST(FakeWebView, NavigationGoesAheadUnlessTheOwnerCancels)
{
    FakeWebView view;
    std::vector<std::string> events;
    view.onLocationChanging([&](const std::string& url, bool& cancel) {
        events.push_back("changing " + url);
        // The handler answers through the reference, so here web links over https are stopped and
        // the local page goes ahead.
        cancel = url.starts_with("https:");
    });
    view.onLocationChange([&](const std::string& url) { events.push_back("change " + url); });
    view.onComplete([&] { events.push_back("complete"); });

    // Makes this file the owner's own page; without the load, navigating to a file address would
    // be refused.
    view.loadUrl("file:///tmp/page.html");
    EXPECT_TRUE(view.navigate("file:///tmp/page.html"));
    EXPECT_FALSE(view.navigate("https://example.invalid/"));

    EXPECT_EQ(view.location(), "file:///tmp/page.html");
    // The cancelled navigation leaves only its "changing" entry.
    EXPECT_EQ(events, (std::vector<std::string>{"changing file:///tmp/page.html", "change file:///tmp/page.html",
                                                "complete", "changing https://example.invalid/"}));
}

TEST(FakeWebView, HandlerThatClosesTheViewEndsTheNavigation)
{
    auto view = std::make_shared<FakeWebView>();
    int changes = 0;
    // A second pointer to the same view: the handler drops this one, while the first keeps the
    // object alive for the checks below.
    std::shared_ptr<FakeWebView> owner = view;
    view->onLocationChange([&](const std::string&) { ++changes; });
    // Leaves the cancel flag alone, so closing the view must be enough to end the navigation.
    view->onLocationChanging([&](const std::string&, bool&) {
        owner->close();
        owner.reset();   // the owner lets go of the view inside its own handler
    });

    EXPECT_FALSE(view->navigate("http://example.invalid/page.html?closewin"));
    EXPECT_TRUE(view->closed());
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(view->navigate("http://example.invalid/other.html")) << "a closed view goes nowhere";
}

TEST(FakeWebView, OnlyTheWebAndTheOwnersOwnFileMayOpen)
{
    FakeWebView view;
    std::vector<std::string> announced;
    view.onLocationChanging([&](const std::string& url, bool&) { announced.push_back(url); });
    view.loadUrl("file:///tmp/page.html");
    // Web schemes match in either case, but the owner's file must match exactly, which is why the
    // address with FILE in capitals is refused while the one with HTTPS in capitals opens.
    const std::pair<const char*, bool> cases[] = {
        {"file:///tmp/page.html", true},   {"FILE:///tmp/page.html", false}, {"file:///tmp/other.html", false},
        {"http://example.invalid/", true}, {"HTTPS://example.invalid/", true}, {"data:text/html,hi", false},
        {"javascript:alert(1)", false},    {"about:blank", false},           {"intent://x", false},
        {"httpx://example.invalid/", false}, {"http", false},
    };
    for (const auto& [url, opens] : cases) EXPECT_EQ(view.navigate(url), opens) << url;
    // Refused addresses do not reach the handler at all.
    EXPECT_EQ(announced, (std::vector<std::string>{"file:///tmp/page.html", "http://example.invalid/",
                                                   "HTTPS://example.invalid/"}));
}

TEST(FakeWebView, HandlersAreReplacedAndRemoved)
{
    FakeWebView view;
    std::vector<std::string> errors;
    view.onError([&](const std::string& message) { errors.push_back("first " + message); });
    view.onError([&](const std::string& message) { errors.push_back("second " + message); });
    view.fail("a");
    // An empty function removes the handler, so the next failure is reported to nobody.
    view.onError({});
    view.fail("b");
    EXPECT_EQ(errors, std::vector<std::string>{"second a"});
}

}
