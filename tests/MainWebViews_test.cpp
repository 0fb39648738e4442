#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>

#include "Main.h"
#include "rt/fs/Directories.h"
#include "rt/web/WebViewHost.h"
#include "rt/web/detail/WebBackendLoader.h"
#include "support/Harness.h"
#include "support/TestPaths.h"

namespace {

using testsupport::Harness;

bool webModuleMapped() {
    void* module = dlopen(rt::web::detail::WebBackendLoader::modulePath().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (module) dlclose(module);
    return module != nullptr;
}

// The banner shows nothing on this platform, so a game in play has no page to show: the web
// engine stays unloaded until a page is opened, and then it works as before.
TEST(MainWebViews, GameInPlayStartsNoWebEngineUntilAPageIsShown) {
    Harness harness;
    rt::fs::Directories::setCurrent(
        rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID, testpaths::scratchDir("main_webviews")));
    auto main = std::make_unique<Main>(harness.app());
    harness.step(Harness::FRAME_MS, 120);

    rt::web::WebViewHost& host = rt::web::WebViewHost::instance();
    EXPECT_FALSE(host.started());
    EXPECT_FALSE(webModuleMapped());

    auto view = host.createWebView();
    EXPECT_TRUE(host.started());
    EXPECT_TRUE(webModuleMapped());
    EXPECT_TRUE(host.available()) << host.failure();
    view->close();
    view.reset();
    harness.step();
    main.reset();
}

}
