#include "rt/web/WebViewHost.h"

#include "rt/app/Application.h"
#include "rt/app/detail/Native.h"
#include "rt/web/detail/GtkHost.h"

#include <gtest/gtest.h>

namespace {

using rt::web::WebViewHost;

TEST(WebViewHostAttach, PumpsOnEveryFrameUntilCancelled)
{
    rt::app::Options options;
    options.headless = true;
    options.width = 360;
    options.height = 640;
    rt::app::Application application(options);
    WebViewHost& host = WebViewHost::instance();

    rt::app::Subscription attached = host.attach(application);
    EXPECT_EQ(rt::web::detail::GtkHost::instance().parentWindow(), rt::app::detail::Native::window(application));
    int ran = 0;
    host.post([&] { ++ran; });
    application.step(16);
    EXPECT_EQ(ran, 1);

    attached.cancel();
    EXPECT_EQ(rt::web::detail::GtkHost::instance().parentWindow(), nullptr);
    host.post([&] { ++ran; });
    application.step(16);
    EXPECT_EQ(ran, 1);
    host.pump();   // leave nothing queued for other tests
}

}
