#pragma once
#include "rt/web/WebView.h"

#include <memory>
#include <string>

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;

namespace rt::web::detail {

// A web view drawn by WebKitGTK in an undecorated window laid over the game window. Pages from
// local files may not read other local files. Without a display it shows nothing and reports
// every load as an error.
//
// Location changes are announced before they start for the loads asked of the view, for link
// taps, form posts, reloads and pages that ask for a new window (those open in this view). A load
// of the main frame that the page's scripts start on their own, or a redirect, is announced when
// its reply arrives, before the page shows. The frames of a page load unannounced, so that an
// ad's frames keep working. Every announced address first passes the location rule (mayOpen).
class GtkWebView : public WebView {
public:
    GtkWebView();
    ~GtkWebView() override;

    void setViewport(const Viewport& viewport) override;
    Viewport viewport() const override { return _viewport; }
    void loadUrl(const std::string& url) override;
    void reload() override;
    std::string location() const override;
    void close() override;
    bool closed() const override { return _closed; }
    void setHiddenWhileEmpty(bool on) override;

    void place();   // lays the window over the parent again; the host calls it when the parent moves

private:
    struct Signals;
    enum class NextLoad { Ours, OursApproved, Foreign };

    void build();
    void release();
    void reportUnavailable();
    void report(const std::string& message);   // to the error handler, at the next pump
    void start(const std::string& url, NextLoad next);
    void watchContent();
    void contentShown(bool shown);
    bool onScreen() const;

    GtkWidget* _window = nullptr;
    WebKitWebView* _view = nullptr;
    Viewport _viewport;
    std::string _ownUrl;     // the address the owner last loaded
    std::string _approved;   // the address let through for the main frame's next page
    NextLoad _nextLoad = NextLoad::Foreign;
    bool _loadFailed = false;
    bool _closed = false;
    bool _hiddenWhileEmpty = false;
    bool _watchingContent = false;
    bool _pageShowsContent = false;   // as the page's content watch last said
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);   // false once released
};

}
