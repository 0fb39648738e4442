#pragma once
#include <memory>

namespace rt::web {
class WebView;
}

// A web view made for a caller, placed but not loaded, and the density to announce to portal pages.
struct WebViewRecord {
    std::shared_ptr<rt::web::WebView> webView;
    double dpi = 0;
};
