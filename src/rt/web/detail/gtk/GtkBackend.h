/*
 * Declares the stateless adapter through which the host reaches the GTK views without including
 * any GTK header itself.
 */
#pragma once
#include "rt/web/detail/WebBackend.h"

namespace rt::web::detail {

// The WebKitGTK views behind the host.
class GtkBackend : public WebBackend {
public:
    std::shared_ptr<WebView> createWebView() override;
    bool available() override;
    const std::string& failure() const override;
    void pump() override;
    void setParentWindow(SDL_Window* window) override;
    void setOnViewMoved(std::function<void()> fn) override;
};

}
