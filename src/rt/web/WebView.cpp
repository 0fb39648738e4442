/*
 * Holds what web views have in common: the rule for which addresses may open and the delivery of
 * events to the owner's handlers. The handlers sit in a shared struct, so that a late event can
 * hold it weakly and find out whether the view still exists.
 */
#include "rt/web/WebView.h"

#include "rt/fs/FileUrl.h"
#include "rt/web/Browser.h"

#include <stdexcept>

namespace rt::web {

WebView::WebView() : _listeners(std::make_shared<Listeners>()) {}

WebView::~WebView() = default;

void WebView::loadFile(const std::filesystem::path& file)
{
    if (file.empty())
        throw std::runtime_error("empty file name for a web page");
    // Made absolute first, so the address does not depend on the working directory later on.
    loadUrl(rt::fs::FileUrl::fromPath(std::filesystem::absolute(file)));
}

bool WebView::mayOpen(const std::string& url, const std::string& ownUrl)
{
    return isWebAddress(url) || (url == ownUrl && rt::fs::FileUrl::isFileUrl(url));
}

void WebView::onLocationChanging(LocationChanging handler) { _listeners->locationChanging = std::move(handler); }
void WebView::onLocationChange(LocationChange handler) { _listeners->locationChange = std::move(handler); }
void WebView::onComplete(Complete handler) { _listeners->complete = std::move(handler); }
void WebView::onError(Error handler) { _listeners->error = std::move(handler); }

bool WebView::announceLocationChanging(const std::string& url, bool userGesture)
{
    LocationChanging handler = _listeners->locationChanging;
    bool cancel = false;
    // Stored before the handler runs, as the handler asks for it through userGesture().
    _userGesture = userGesture;
    if (handler)
        handler(url, cancel);   // may release the view: nothing of it is touched afterwards
    // Without a handler cancel stays false and the navigation goes ahead.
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
    // The lock lasts only while the handler is copied, so the handlers' struct is not kept alive
    // during the call.
    if (auto alive = listeners.lock())
        handler = alive->error;
    if (handler)
        handler(message);
}

// Emptied in place, not replaced: weak references held for later events still lock, but find no
// handler to call.
void WebView::dropListeners()
{
    *_listeners = Listeners{};
}

}
