#include "rt/web/WebView.h"

#include "rt/fs/FileUrl.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string_view>

namespace rt::web {

WebView::WebView() : _listeners(std::make_shared<Listeners>()) {}

WebView::~WebView() = default;

void WebView::loadFile(const std::filesystem::path& file)
{
    if (file.empty())
        throw std::runtime_error("empty file name for a web page");
    loadUrl(rt::fs::FileUrl::fromPath(std::filesystem::absolute(file)));
}

namespace {

bool hasScheme(const std::string& url, std::string_view scheme)
{
    if (url.size() <= scheme.size() || url[scheme.size()] != ':')
        return false;
    return std::equal(scheme.begin(), scheme.end(), url.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}

bool WebView::mayOpen(const std::string& url, const std::string& ownUrl)
{
    if (hasScheme(url, "http") || hasScheme(url, "https"))
        return true;
    return hasScheme(url, "file") && url == ownUrl;
}

void WebView::onLocationChanging(LocationChanging handler) { _listeners->locationChanging = std::move(handler); }
void WebView::onLocationChange(LocationChange handler) { _listeners->locationChange = std::move(handler); }
void WebView::onComplete(Complete handler) { _listeners->complete = std::move(handler); }
void WebView::onError(Error handler) { _listeners->error = std::move(handler); }

bool WebView::announceLocationChanging(const std::string& url)
{
    LocationChanging handler = _listeners->locationChanging;
    bool cancel = false;
    if (handler)
        handler(url, cancel);
    return !cancel;
}

void WebView::announceLocationChange(const std::string& url)
{
    if (LocationChange handler = _listeners->locationChange)
        handler(url);
}

void WebView::announceComplete()
{
    if (Complete handler = _listeners->complete)
        handler();
}

void WebView::announceError(const std::string& message)
{
    announceError(_listeners, message);
}

void WebView::announceError(const std::weak_ptr<Listeners>& listeners, const std::string& message)
{
    Error handler;
    if (auto alive = listeners.lock())
        handler = alive->error;
    if (handler)
        handler(message);
}

void WebView::dropListeners()
{
    *_listeners = Listeners{};
}

}
