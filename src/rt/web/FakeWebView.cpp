/*
 * Stands in for a real page by recording requests, while navigate() runs the same rule and
 * announcements in a fixed order: ask, move, report.
 */
#include "rt/web/FakeWebView.h"

#include <stdexcept>

namespace rt::web {

void FakeWebView::setViewport(const Viewport& viewport)
{
    _viewport = viewport;
    _viewports.push_back(viewport);
}

void FakeWebView::loadUrl(const std::string& url)
{
    if (url.empty())
        throw std::runtime_error("empty web address");
    _loads.push_back(url);
    _ownUrl = url;
}

void FakeWebView::close()
{
    _closed = true;
    dropListeners();
}

bool FakeWebView::navigate(const std::string& url, bool userGesture)
{
    // _closed is read again after the announcement because the owner's handler may have closed the
    // view.
    if (_closed || !mayOpen(url, _ownUrl) || !announceLocationChanging(url, userGesture) || _closed)
        return false;
    _location = url;
    announceLocationChange(url);
    announceComplete();
    return true;
}

void FakeWebView::fail(const std::string& message)
{
    announceError(message);
}

}
