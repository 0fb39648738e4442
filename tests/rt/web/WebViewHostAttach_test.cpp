/*
 * Checks what attaching the shared web view host to an application does: each application step
 * then pumps the host's posted tasks, and the application's window becomes the parent for native
 * views until the subscription is cancelled. The host is one instance for the whole process, so
 * each test cancels its subscription before it ends. Both tests expect native views not yet
 * started, and the second one starts them, so it has to run last.
 */
#include "rt/web/WebViewHost.h"

#include "rt/app/Application.h"
#include "rt/app/detail/Native.h"
#include "rt/web/detail/WebBackendLoader.h"
#include "rt/web/detail/gtk/GtkHost.h"

#include <gtest/gtest.h>

namespace {

using rt::web::WebViewHost;

rt::app::Options headless()
{
    rt::app::Options options;
    options.headless = true;
    options.width = 360;
    options.height = 640;
    return options;
}

TEST(WebViewHostAttach, PumpsOnEveryFrameUntilCancelled)
{
    rt::app::Application application(headless());
    WebViewHost& host = WebViewHost::instance();

    rt::app::Subscription attached = host.attach(application);
    EXPECT_EQ(rt::web::detail::WebBackendLoader::instance().parentWindow(), rt::app::detail::Native::window(application));
    int ran = 0;
    host.post([&] { ++ran; });
    application.step(16);
    EXPECT_EQ(ran, 1);

    attached.cancel();
    EXPECT_EQ(rt::web::detail::WebBackendLoader::instance().parentWindow(), nullptr);
    // Posted after the cancel, so the next step must leave it queued and the count stays at 1.
    host.post([&] { ++ran; });
    application.step(16);
    EXPECT_EQ(ran, 1);
    host.pump();   // leave nothing queued for other tests
    EXPECT_FALSE(host.started());   // attaching and pumping start no native view
}

// The native views start after the game window is attached, and still lay their windows over it.
TEST(WebViewHostAttach, NativeViewsStartedLaterGetTheAttachedWindow)
{
    rt::app::Application application(headless());
    WebViewHost& host = WebViewHost::instance();

    rt::app::Subscription attached = host.attach(application);
    ASSERT_FALSE(host.started());
    host.available();
    EXPECT_TRUE(host.started());
    EXPECT_EQ(rt::web::detail::GtkHost::instance().parentWindow(), rt::app::detail::Native::window(application));
    attached.cancel();
    EXPECT_EQ(rt::web::detail::GtkHost::instance().parentWindow(), nullptr);
}

}
