// WebViewHost::attach lives apart from the rest of the host so that programs that pump the host
// themselves (the web views' own tests) need not link the application.
#include "rt/web/WebViewHost.h"

#include "rt/app/Application.h"
#include "rt/app/detail/Native.h"
#include "rt/web/detail/WebBackendLoader.h"

#include <memory>

namespace rt::web {

rt::app::Subscription WebViewHost::attach(rt::app::Application& application)
{
    detail::WebBackendLoader& native = detail::WebBackendLoader::instance();
    native.setParentWindow(rt::app::detail::Native::window(application));
    native.setOnViewMoved([&application] { application.requestRender(); });
    auto frames = std::make_shared<rt::app::Subscription>(application.onEnterFrame([this](int) { pump(); }));
    // Letting go of the window as well: views must not ask a destroyed window where it is.
    return rt::app::Subscription([&native, frames] {
        frames->cancel();
        native.setOnViewMoved(nullptr);
        native.setParentWindow(nullptr);
    });
}

}
