#include "rt/web/detail/gtk/GtkWebView.h"

#include "rt/web/WebViewHost.h"
#include "rt/web/detail/gtk/GtkHost.h"

#include <webkit2/webkit2.h>

#include <stdexcept>
#include <utility>

namespace rt::web::detail {

namespace {

gboolean destroyWindow(gpointer window)
{
    gtk_widget_destroy(GTK_WIDGET(window));
    return G_SOURCE_REMOVE;
}

// Loads that we stopped ourselves are not failures of the page.
bool isCancellation(const GError* error)
{
    return g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)
        || g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE);
}

// The content watch runs in a script world of its own, so the page's scripts can neither see it
// nor speak for it. It tells the view whenever the page starts or stops showing something: a
// loaded picture, a frame, a plugin, a canvas, a background picture or text, at a visible size.
constexpr const char* CONTENT_WORLD = "content-watch";
constexpr const char* CONTENT_CHANNEL = "contentShown";
constexpr const char* CONTENT_WATCH = R"((function () {
  var said = null;
  var drawnTags = { IFRAME: 1, EMBED: 1, OBJECT: 1, VIDEO: 1, CANVAS: 1, svg: 1 };
  var silentTags = { SCRIPT: 1, STYLE: 1, NOSCRIPT: 1, TEMPLATE: 1 };
  function hasText(el) {
    for (var n = el.firstChild; n; n = n.nextSibling)
      if (n.nodeType === 3 && n.nodeValue.trim()) return true;
    return false;
  }
  function draws(el) {
    if (silentTags[el.tagName]) return false;
    var style = getComputedStyle(el);
    if (el.tagName === "IMG") { if (!el.complete || !el.naturalWidth) return false; }
    else if (!drawnTags[el.tagName] && style.backgroundImage === "none" && !hasText(el)) return false;
    var box = el.getBoundingClientRect();
    return box.width >= 1 && box.height >= 1 && style.visibility !== "hidden" && parseFloat(style.opacity) > 0;
  }
  function check() {
    var body = document.body, shown = false;
    if (body) {
      shown = draws(body);
      for (var all = body.getElementsByTagName("*"), i = 0; !shown && i < all.length; ++i) shown = draws(all[i]);
    }
    if (shown === said) return;
    said = shown;
    window.webkit.messageHandlers.contentShown.postMessage(shown);
  }
  new MutationObserver(check).observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
  document.addEventListener("load", check, true);
  window.addEventListener("load", check);
  window.addEventListener("resize", check);
  check();
})();)";

}

// The GTK signal handlers. Each may run a handler of the owner, which may release the view, so
// after an announcement they check _alive before touching the view again.
struct GtkWebView::Signals {
    static gboolean decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer data)
    {
        auto* self = static_cast<GtkWebView*>(data);
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
            return checkPage(self, WEBKIT_RESPONSE_POLICY_DECISION(decision));
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const std::string url = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        const bool gesture = webkit_navigation_action_is_user_gesture(action);
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
            return openHere(self, decision, url, gesture);
        if (!announced(self, action))
            return FALSE;
        if (letThrough(self, url, gesture)) {
            self->_approved = url;
            return FALSE;
        }
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }

    // The main frame's page, whoever started its load and wherever redirects took it: a page that
    // the owner has not let through for this very address is put to the location rule now. Only
    // here can the main frame be told apart from the page's frames, which go ahead unasked. No
    // tap of the player's is known here.
    static gboolean checkPage(GtkWebView* self, WebKitResponsePolicyDecision* decision)
    {
        if (!webkit_response_policy_decision_is_main_frame_main_resource(decision))
            return FALSE;
        const std::string url = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(decision));
        if (url == std::exchange(self->_approved, std::string()) || letThrough(self, url, false))
            return FALSE;
        webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
        return TRUE;
    }

    // Whether the location rule and then the owner let the navigation go ahead and the view is
    // still open.
    static bool letThrough(GtkWebView* self, const std::string& url, bool gesture)
    {
        if (!mayOpen(url, self->_ownUrl))
            return false;
        const std::shared_ptr<bool> alive = self->_alive;
        return self->announceLocationChanging(url, gesture) && *alive && !self->_closed;
    }

    // A mobile web view has no second window: the page asked for opens in this one.
    static gboolean openHere(GtkWebView* self, WebKitPolicyDecision* decision, const std::string& url, bool gesture)
    {
        webkit_policy_decision_ignore(decision);
        if (letThrough(self, url, gesture))
            self->start(url, NextLoad::OursApproved);
        return TRUE;
    }

    // Which navigations the owner hears of before they start: the loads asked of the view and
    // what the user does. Frames cannot be told apart from the page itself here, so the page's
    // own loads wait for checkPage.
    static bool announced(GtkWebView* self, WebKitNavigationAction* action)
    {
        if (webkit_navigation_action_is_redirect(action))
            return false;
        if (webkit_navigation_action_get_navigation_type(action) != WEBKIT_NAVIGATION_TYPE_OTHER)
            return true;
        const NextLoad next = self->_nextLoad;
        self->_nextLoad = NextLoad::Foreign;
        return next == NextLoad::Ours || (next == NextLoad::Foreign && webkit_navigation_action_is_user_gesture(action));
    }

    static void loadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data)
    {
        auto* self = static_cast<GtkWebView*>(data);
        if (event == WEBKIT_LOAD_STARTED) {
            self->_loadFailed = false;
        } else if (event == WEBKIT_LOAD_COMMITTED) {
            self->contentShown(false);   // the page before it has gone; the new one has shown nothing yet
            self->announceLocationChange(self->location());
        }
        else if (event == WEBKIT_LOAD_FINISHED && !self->_loadFailed)
            self->announceComplete();
    }

    static gboolean loadFailed(WebKitWebView*, WebKitLoadEvent, gchar* url, GError* error, gpointer data)
    {
        auto* self = static_cast<GtkWebView*>(data);
        self->_loadFailed = true;
        if (!isCancellation(error))
            self->announceError(std::string(url ? url : "") + ": " + error->message);
        return TRUE;   // no error page: a failed page leaves the view blank, as on the device
    }

    static void contentMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
    {
        static_cast<GtkWebView*>(data)->contentShown(jsc_value_to_boolean(webkit_javascript_result_get_js_value(result)));
    }

    static void processTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data)
    {
        static_cast<GtkWebView*>(data)->announceError("the web page's process ended");
    }
};

GtkWebView::GtkWebView()
{
    if (GtkHost::instance().available())
        build();
}

GtkWebView::~GtkWebView()
{
    *_alive = false;
    release();
}

void GtkWebView::build()
{
    GtkHost& host = GtkHost::instance();
    _window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(_window);
    gtk_window_set_decorated(window, FALSE);
    gtk_window_set_skip_taskbar_hint(window, TRUE);
    gtk_window_set_skip_pager_hint(window, TRUE);
    gtk_window_set_focus_on_map(window, FALSE);
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_UTILITY);

    _view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", host.context(), nullptr));
    WebKitSettings* settings = webkit_web_view_get_settings(_view);
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
    gtk_container_add(GTK_CONTAINER(_window), GTK_WIDGET(_view));
    gtk_widget_realize(_window);
    host.stayAbove(_window);

    g_signal_connect(_view, "decide-policy", G_CALLBACK(Signals::decidePolicy), this);
    g_signal_connect(_view, "load-changed", G_CALLBACK(Signals::loadChanged), this);
    g_signal_connect(_view, "load-failed", G_CALLBACK(Signals::loadFailed), this);
    g_signal_connect(_view, "web-process-terminated", G_CALLBACK(Signals::processTerminated), this);
    host.add(this);
}

void GtkWebView::release()
{
    if (!_window)
        return;
    GtkHost::instance().remove(this);
    g_signal_handlers_disconnect_by_data(_view, this);
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(_view), this);
    webkit_web_view_stop_loading(_view);
    gtk_widget_hide(_window);
    // We may be inside one of the view's own signals; the window goes once GTK is back in its loop.
    g_idle_add(destroyWindow, _window);
    _window = nullptr;
    _view = nullptr;
    GtkHost::instance().viewMoved();
}

void GtkWebView::setViewport(const Viewport& viewport)
{
    const bool moved = viewport != _viewport;
    _viewport = viewport;
    place();
    if (moved)
        GtkHost::instance().viewMoved();
}

void GtkWebView::setHiddenWhileEmpty(bool on)
{
    _hiddenWhileEmpty = on;
    if (on)
        watchContent();
    place();
}

void GtkWebView::watchContent()
{
    if (!_view || _watchingContent)
        return;
    _watchingContent = true;
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(_view);
    const std::string signal = std::string("script-message-received::") + CONTENT_CHANNEL;
    g_signal_connect(content, signal.c_str(), G_CALLBACK(Signals::contentMessage), this);
    webkit_user_content_manager_register_script_message_handler_in_world(content, CONTENT_CHANNEL, CONTENT_WORLD);
    WebKitUserScript* script = webkit_user_script_new_for_world(CONTENT_WATCH, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                                WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END,
                                                                CONTENT_WORLD, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
}

void GtkWebView::contentShown(bool shown)
{
    if (shown == _pageShowsContent)
        return;
    _pageShowsContent = shown;
    if (!_hiddenWhileEmpty)
        return;
    place();
    GtkHost::instance().viewMoved();
}

bool GtkWebView::onScreen() const
{
    return !_viewport.empty() && GtkHost::instance().parentShown() && (!_hiddenWhileEmpty || _pageShowsContent);
}

void GtkWebView::place()
{
    if (!_window)
        return;
    if (!onScreen()) {
        gtk_widget_hide(_window);
        return;
    }
    GtkHost& host = GtkHost::instance();
    const auto [x, y] = host.parentOrigin();
    gtk_window_move(GTK_WINDOW(_window), x + _viewport.x, y + _viewport.y);
    gtk_window_resize(GTK_WINDOW(_window), _viewport.width, _viewport.height);
    gtk_widget_show_all(_window);
}

void GtkWebView::loadUrl(const std::string& url)
{
    if (url.empty())
        throw std::runtime_error("empty web address");
    if (!mayOpen(url, url)) {
        report("refused address: " + url);
        return;
    }
    _ownUrl = url;
    start(url, NextLoad::Ours);
}

void GtkWebView::start(const std::string& url, NextLoad next)
{
    if (_closed)
        return;
    if (!_view) {
        reportUnavailable();
        return;
    }
    _nextLoad = next;
    if (next == NextLoad::OursApproved)
        _approved = url;
    webkit_web_view_load_uri(_view, url.c_str());
}

void GtkWebView::reload()
{
    if (_closed)
        return;
    if (!_view)
        reportUnavailable();
    else
        webkit_web_view_reload(_view);
}

std::string GtkWebView::location() const
{
    const char* uri = _view ? webkit_web_view_get_uri(_view) : nullptr;
    return uri ? uri : "";
}

void GtkWebView::close()
{
    if (_closed)
        return;
    _closed = true;
    dropListeners();
    release();
}

void GtkWebView::reportUnavailable()
{
    report("no web view: " + GtkHost::instance().failure());
}

void GtkWebView::report(const std::string& message)
{
    WebViewHost::instance().post([listeners = listeners(), message] { announceError(listeners, message); });
}

}
