/*
 * Sends requests for views to a set factory or else to the native backend, and runs posted tasks
 * once per pump. Creating a view without a factory, or asking available(), loads the backend; the
 * other calls only look at what is already loaded.
 */
#include "rt/web/WebViewHost.h"

#include "rt/web/detail/WebBackendLoader.h"

#include <utility>

namespace rt::web {

WebViewHost& WebViewHost::instance()
{
    static WebViewHost host;
    return host;
}

std::shared_ptr<WebView> WebViewHost::createWebView()
{
    return _factory ? _factory() : detail::WebBackendLoader::instance().backend().createWebView();
}

WebViewHost::Factory WebViewHost::setFactory(Factory factory)
{
    return std::exchange(_factory, std::move(factory));
}

bool WebViewHost::available()
{
    return detail::WebBackendLoader::instance().backend().available();
}

const std::string& WebViewHost::failure() const
{
    // Returned by reference, so the empty text needs storage that outlives the call.
    static const std::string none;
    const detail::WebBackend* backend = detail::WebBackendLoader::instance().loaded();
    return backend ? backend->failure() : none;
}

bool WebViewHost::started() const
{
    return detail::WebBackendLoader::instance().loaded() != nullptr;
}

void WebViewHost::pump()
{
    if (detail::WebBackend* backend = detail::WebBackendLoader::instance().loaded())
        backend->pump();
    std::vector<std::function<void()>> tasks;
    // Swapped out first, so a task that posts another neither disturbs this loop nor runs it
    // before the next pump.
    tasks.swap(_posted);
    for (auto& task : tasks)
        task();
}

void WebViewHost::post(std::function<void()> task)
{
    _posted.push_back(std::move(task));
}

}
