#include "rt/web/WebViewHost.h"

#include "rt/web/detail/GtkHost.h"
#include "rt/web/detail/GtkWebView.h"

#include <utility>

namespace rt::web {

WebViewHost& WebViewHost::instance()
{
    static WebViewHost host;
    return host;
}

std::shared_ptr<WebView> WebViewHost::createWebView()
{
    return _factory ? _factory() : std::make_shared<detail::GtkWebView>();
}

WebViewHost::Factory WebViewHost::setFactory(Factory factory)
{
    return std::exchange(_factory, std::move(factory));
}

bool WebViewHost::available()
{
    return detail::GtkHost::instance().available();
}

const std::string& WebViewHost::failure() const
{
    return detail::GtkHost::instance().failure();
}

void WebViewHost::pump()
{
    detail::GtkHost::instance().pump();
    std::vector<std::function<void()>> tasks;
    tasks.swap(_posted);
    for (auto& task : tasks)
        task();
}

void WebViewHost::post(std::function<void()> task)
{
    _posted.push_back(std::move(task));
}

}
