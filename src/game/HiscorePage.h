#pragma once
#include <functional>
#include <memory>
#include <string>

#include "rt/app/Application.h"
#include "rt/gpu/EventDispatcher.h"

class CommandList;
class QuorvaneButton;
namespace rt::gpu {
class Quad;
class Sprite;
}
namespace rt::web {
class WebView;
}

// The portal's high-score page in a web view over the game, with an optional Back strip along the
// bottom. The Back button, the device's Back key and (when the page may close itself) a "?closewin"
// address all run the owner's Back action. Closing releases every part and listener.
class HiscorePage {
public:
    using BackAction = std::function<void()>;

    HiscorePage(CommandList& owner, BackAction bkfunc, bool addback, bool addwebclose);
    ~HiscorePage();   // closes the page
    HiscorePage(const HiscorePage&) = delete;
    HiscorePage& operator=(const HiscorePage&) = delete;

    void close();

    const std::shared_ptr<rt::web::WebView>& webView() const { return _webView; }
    const std::shared_ptr<QuorvaneButton>& backButton() const { return _btnBack; }
    const std::shared_ptr<rt::gpu::Sprite>& holder() const { return _holder; }
    const std::string& address() const { return _address; }

private:
    void back();
    void onResize();
    void onKeyDown(rt::app::KeyEvent& event);

    CommandList& _owner;
    BackAction _backAction;
    std::shared_ptr<rt::gpu::Sprite> _holder;
    std::shared_ptr<QuorvaneButton> _btnBack;
    std::shared_ptr<rt::gpu::Quad> _strip;
    std::shared_ptr<rt::web::WebView> _webView;
    std::string _address;
    rt::gpu::EventDispatcher::ListenerPtr _resize;
    rt::app::Subscription _keyDown;
    bool _open = true;
};
