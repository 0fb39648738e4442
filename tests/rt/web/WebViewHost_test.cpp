/*
 * Checks that the shared host makes views through a replaceable factory and runs posted tasks only
 * when pumped.
 */
#include "rt/web/WebViewHost.h"

#include "rt/web/FakeWebView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using rt::web::FakeWebView;
using rt::web::WebViewHost;

TEST(WebViewHost, FactoryDecidesWhatViewsAreMade)
{
    WebViewHost& host = WebViewHost::instance();
    auto fake = std::make_shared<FakeWebView>();
    // The host outlives this test, so the previous factory is kept and put back at the end.
    const WebViewHost::Factory previous = host.setFactory([fake] { return fake; });
    EXPECT_EQ(host.createWebView(), fake);
    host.setFactory(previous);
}

TEST(WebViewHost, PostedTasksRunAtTheNextPumpInOrder)
{
    WebViewHost& host = WebViewHost::instance();
    std::vector<int> ran;
    host.post([&] {
        ran.push_back(1);
        host.post([&] { ran.push_back(3); });   // posted while pumping: waits for the next pump
    });
    host.post([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    host.pump();
    // Task 1 posts task 3 while this pump is running, yet only the two tasks queued beforehand
    // run.
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    host.pump();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

}
