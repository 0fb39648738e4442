#include "game/solitaire/SolitaireWebView.h"

#include <cmath>
#include <utility>

#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "general/Module.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Event.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/Stage.h"
#include "rt/web/Browser.h"

namespace {

constexpr uint32_t HEADER_COLOR = 0x000000;
constexpr double BAR_START = 10;      // the bar's thickness before the button sizes it
const std::string PAGE_FILE = "help.html";

rt::gpu::Scene* scene() { return rt::gpu::Scene::current(); }

// The viewport in stage units: the header lives on the stage.
rt::gpu::Rectangle stageRect() {
    if (auto* s = scene()) return {0, 0, double(s->stage()->stageWidth()), double(s->stage()->stageHeight())};
    return GameScreen::screenRect;
}

// Device pixels per stage unit, for the margins of the native view.
double pixelsPerUnit() {
    auto* s = scene();
    return s && s->stage()->stageWidth() > 0 ? s->viewPort().width / s->stage()->stageWidth() : 1;
}

bool portrait(const rt::gpu::Rectangle& rc) { return rc.width <= rc.height; }

}

SolitaireWebView::SolitaireWebView(CommandList* owner, Closed onClosed) : _owner(owner), _onClosed(std::move(onClosed)) {}

// The written page and pictures stay in the temporary folder; the next showing overwrites them.
SolitaireWebView::~SolitaireWebView() { release(); }

std::string SolitaireWebView::originOf(const std::string& url) {
    const auto slashes = url.find("//");
    if (slashes == std::string::npos) return "";
    const auto start = slashes + 2;
    return url.substr(start, url.find('/', start) - start);
}

void SolitaireWebView::showHtml(const std::string& page, const std::vector<rt::codec::Bytes>& pictures,
                                const std::vector<std::string>& names) {
    buildHeader();
    const bool address = page.starts_with("http");
    if (!address) writeFile(PAGE_FILE, page);
    for (size_t i = 0; i < pictures.size() && i < names.size(); ++i)
        writeFile(names[i], {reinterpret_cast<const char*>(pictures[i].data()), pictures[i].size()});
    createWebView();
    if (!_webView) {   // no list to make a view (a command outside one): nothing may stay on the table
        release();
        deleteHtmlFiles();
        return;
    }
    std::string url = page;
    if (!address) {
        try {
            url = Module::getTempFileName(PAGE_FILE);
        } catch (const std::exception& e) {
            rt::app::trace(std::string("Error ") + e.what());
            removeWebView();
            return;
        }
    }
    _webViewUrl = url;
    _webView->loadUrl(url);
}

// Atomic through the folder; a file that fails is traced by the writer and left out of the list.
void SolitaireWebView::writeFile(const std::string& name, std::string_view data) {
    const auto path = Module::saveToNativeFile(name, data, true);
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) return;
    for (const auto& file : _webFiles)
        if (file == path) return;
    _webFiles.push_back(path);
}

void SolitaireWebView::buildHeader() {
    auto* s = scene();
    if (!s) return;
    if (!_webViewHeader) {
        _webViewHeader = std::make_shared<rt::gpu::Sprite>();
        s->stage()->addChild(_webViewHeader);
    }
    if (!_webViewHeaderQuad) {
        const auto rc = stageRect();
        _webViewHeaderQuad = portrait(rc) ? std::make_shared<rt::gpu::Quad>(rc.width, BAR_START, HEADER_COLOR)
                                          : std::make_shared<rt::gpu::Quad>(BAR_START, rc.height, HEADER_COLOR);
        _webViewHeader->addChildAt(_webViewHeaderQuad, 0);
    }
    if (!_webViewCloseButton.button) {
        _webViewCloseButton = CGUtil::createCloseButton();
        auto& button = *_webViewCloseButton.button;
        const double m = button.height() * 0.25;
        button.setX(m);
        button.setY(m);
        button.addEventListener(rt::gpu::Event::TRIGGERED, [this](rt::gpu::Event&) { removeWebView(); });
        _webViewHeader->addChild(_webViewCloseButton.button);
        layoutHeader();
    }
}

// The bar runs along the top edge in portrait and the left edge in landscape, as thick as the
// button with its margin on both sides; the button keeps its corner.
void SolitaireWebView::layoutHeader() {
    if (!_webViewHeaderQuad || !_webViewCloseButton.button) return;
    const auto rc = stageRect();
    const auto& button = *_webViewCloseButton.button;
    if (portrait(rc)) {
        _webViewHeaderQuad->setWidth(rc.width);
        _webViewHeaderQuad->setHeight(2 * button.y() + button.height());
    } else {
        _webViewHeaderQuad->setWidth(2 * button.x() + button.width());
        _webViewHeaderQuad->setHeight(rc.height);
    }
}

rt::web::Viewport SolitaireWebView::pageViewport() const {
    const auto* s = scene();
    const rt::gpu::Rectangle view = s ? s->viewPort() : GameScreen::screenRect;
    rt::web::Viewport rc{int(view.x), int(view.y), int(view.width), int(view.height)};
    if (!_webViewHeaderQuad) return rc;
    const double k = pixelsPerUnit();
    if (portrait(stageRect())) {
        const int h = int(std::lround(_webViewHeaderQuad->height() * k));
        rc.y += h;
        rc.height -= h;
    } else {
        const int w = int(std::lround(_webViewHeaderQuad->width() * k));
        rc.x += w;
        rc.width -= w;
    }
    return rc;
}

void SolitaireWebView::createWebView() {
    if (_webView || !_owner) return;
    const auto rc = pageViewport();
    const auto* s = scene();
    const rt::gpu::Rectangle view = s ? s->viewPort() : GameScreen::screenRect;
    _webView = _owner->createWebView(int(rc.x - view.x), int(rc.y - view.y), 0, 0, rt::gpu::Point{1, 1}).webView;
    if (!_webView) return;
    _webView->setViewport(rc);   // the list places by the published screen, which may lag the scene
    _webView->onLocationChanging([this](const std::string& url, bool& cancel) { onLocationChanging(url, cancel); });
    if (s) {
        _resize = s->stage()->addEventListener(rt::gpu::Event::RESIZE, [this](rt::gpu::Event&) {
            layoutHeader();
            if (_webView) _webView->setViewport(pageViewport());
        });
    }
    if (auto* stage = GameScreen::nativeStage()) _keyDown = stage->onKeyDown([this](rt::app::KeyEvent& e) { onKeyDown(e); });
}

// Every navigation, the first load included. A page on another host than the one loaded goes to
// the system browser; for a written page, whose file address names no host, that is every web link.
void SolitaireWebView::onLocationChanging(const std::string& url, bool& cancel) {
    rt::app::trace("web view: " + url);
    if (url.find("?closewin") != std::string::npos) {
        cancel = true;
        removeWebView();
        return;
    }
    if (!url.starts_with("http") || _webViewUrl.empty()) return;
    if (originOf(url) == originOf(_webViewUrl)) return;
    cancel = true;
    rt::web::openInBrowser(url);
}

void SolitaireWebView::onKeyDown(rt::app::KeyEvent& event) {
    if (event.keyCode() != rt::app::KeyEvent::KEY_BACK || !_webView) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    removeWebView();
}

void SolitaireWebView::removeWebView() {
    if (!_webView) return;
    release();
    if (auto closed = _onClosed) closed();
}

void SolitaireWebView::deleteHtmlFiles() {
    for (const auto& file : _webFiles) {
        std::error_code error;
        std::filesystem::remove(file, error);
    }
    _webFiles.clear();
}

void SolitaireWebView::release() {
    if (_webView) {
        _webView->onLocationChanging({});
        _webView->close();
        _webView.reset();
    }
    CGUtil::deleteGpuButton(_webViewCloseButton);
    CGUtil::deleteGpuObject(_webViewHeaderQuad);
    _webViewHeaderQuad.reset();
    if (_webViewHeader) _webViewHeader->removeFromParent(true);
    _webViewHeader.reset();
    if (_resize) {
        if (auto* s = scene()) s->stage()->removeEventListener(rt::gpu::Event::RESIZE, _resize);
        _resize.reset();
    }
    _keyDown.cancel();
}
