#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "general/CGUtil.h"
#include "rt/app/Application.h"
#include "rt/codec/Bytes.h"
#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Rectangle.h"
#include "rt/web/WebView.h"

class CommandList;
namespace rt::gpu {
class Quad;
class Sprite;
}

// The solitaire game's own web view: a black header strip with a drawn close button along the top
// edge (the left edge in landscape) and the page beside it. It shows a network page or an HTML
// page written to the temporary folder with its pictures (the help page). The close button, a
// "?closewin" address and the Back key close it; a web link to another host opens in the system
// browser instead. Only http, https and the page's own file ever load.
class SolitaireWebView {
public:
    using Closed = std::function<void()>;

    // owner makes the native view; onClosed runs each time an open view closes.
    SolitaireWebView(CommandList* owner, Closed onClosed);
    ~SolitaireWebView();   // releases an open view without running onClosed
    SolitaireWebView(const SolitaireWebView&) = delete;
    SolitaireWebView& operator=(const SolitaireWebView&) = delete;

    // page: an address when it begins with "http", else the text of an HTML page, written as
    // "help.html" with pictures[i] as names[i] beside it. A file that cannot be written is traced
    // and skipped. Opens the view (with its header) and loads the address or the written page.
    void showHtml(const std::string& page, const std::vector<rt::codec::Bytes>& pictures = {},
                  const std::vector<std::string>& names = {});
    // Opens the view below (beside) the header; nothing when one is open.
    void createWebView();
    // Closes the view and its header, deletes the files written for it and runs onClosed;
    // nothing when no view is open.
    void removeWebView();
    // Deletes every file written for web pages.
    void deleteHtmlFiles();

    bool isOpen() const { return _webView != nullptr; }
    const std::shared_ptr<rt::web::WebView>& webView() const { return _webView; }
    const std::string& webViewUrl() const { return _webViewUrl; }   // "" until the first load
    const std::vector<std::filesystem::path>& webFiles() const { return _webFiles; }
    const std::shared_ptr<rt::gpu::Sprite>& header() const { return _webViewHeader; }
    const std::shared_ptr<rt::gpu::Quad>& headerBar() const { return _webViewHeaderQuad; }
    const CGUtil::CloseButton& closeButton() const { return _webViewCloseButton; }

    // The part of the origin of an address up to the first "/" after its "//" ("" without one).
    static std::string originOf(const std::string& url);

private:
    void buildHeader();
    void layoutHeader();
    rt::web::Viewport pageViewport() const;
    void writeFile(const std::string& name, std::string_view data);
    void onLocationChanging(const std::string& url, bool& cancel);
    void onKeyDown(rt::app::KeyEvent& event);
    void release();

    CommandList* _owner;
    Closed _onClosed;
    std::shared_ptr<rt::web::WebView> _webView;
    std::shared_ptr<rt::gpu::Sprite> _webViewHeader;
    std::shared_ptr<rt::gpu::Quad> _webViewHeaderQuad;
    CGUtil::CloseButton _webViewCloseButton;
    std::string _webViewUrl;
    std::vector<std::filesystem::path> _webFiles;
    rt::gpu::EventDispatcher::ListenerPtr _resize;
    rt::app::Subscription _keyDown;
};
