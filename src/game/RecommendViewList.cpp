/*
 * Builds the recommended games as a native sprite tree, renders it into a bitmap and shows that
 * bitmap as one image on top of the scene's stage. addItem counts a tile as loading and starts it;
 * when the count falls back to 0 the grid is laid out and faded in. Changes merely set _dirty, and
 * the enter-frame handler redraws through repaint, so several changes in one frame cost one
 * redraw. Touches arrive at the image and are mapped back through tileAt to a tile. dispose undoes
 * it all and may be called twice.
 */
#include "game/RecommendViewList.h"

#include <algorithm>
#include <cmath>

#include "game/GameScreen.h"
#include "game/RecommendView.h"
#include "game/QuorvaneButton.h"
#include "game/ScrBase.h"
#include "room/RoomViewer.h"
#include "rt/app/DisplayState.h"
#include "rt/draw/BitmapData.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TouchEvent.h"
#include "rt/tween/Juggler.h"
#include "rt/tween/Tween.h"
#include "rt/web/Browser.h"

namespace {

// Room round the grid for tiles grown past their place.
constexpr double MARGIN = 24;

// The grid's picture on the stage: it takes the touches on its tiles only, so what lies
// between and below them stays reachable.
class GridImage : public rt::gpu::Image {
public:
    GridImage(std::shared_ptr<rt::gpu::Texture> texture, std::function<bool(const rt::gpu::Point&)> hits)
        : rt::gpu::Image(std::move(texture)), _hits(std::move(hits)) {}

protected:
    // The point is in the picture's pixels, margin included; the callback takes the margin off
    // before it looks for a tile.
    bool hitsContent(const rt::gpu::Point& local) const override { return _hits(local); }

private:
    std::function<bool(const rt::gpu::Point&)> _hits;
};

}

RecommendViewList::RecommendViewList()
    : _caption(RecommendView::label(16, GameScreen::lang == "en" ? CAPTION_EN : CAPTION_JA)) {
    setAlpha(0);
    addChild(_caption);
}

RecommendViewList::~RecommendViewList() { dispose(); }

void RecommendViewList::addToStage(rt::gpu::Scene& scene) {
    _scene = &scene;
    // The subscriptions are members of the grid, so their callbacks hold it weakly; a strong
    // pointer would make the grid keep itself alive.
    std::weak_ptr<RecommendViewList> self = weak_from_this();
    if (auto* app = rt::app::Application::current()) {
        _frame = app->onEnterFrame([self](int) {
            if (auto grid = self.lock()) grid->repaint();
        });
        _resize = app->onResize([self](int, int) {
            if (auto grid = self.lock()) {
                grid->placeOnStage();
                if (grid->onResized) grid->onResized();
            }
        });
    }
    layout();
    repaint();
}

std::shared_ptr<RecommendView> RecommendViewList::addItem(int id, const std::string& title, const std::string& url,
                                                          const std::string& image) {
    auto tile = std::make_shared<RecommendView>();
    std::weak_ptr<RecommendViewList> self = weak_from_this();
    tile->onLoaded = [self](RecommendView&) {
        if (auto grid = self.lock()) grid->onTileLoaded();
    };
    tile->onChanged = [self] {
        if (auto grid = self.lock()) grid->_dirty = true;
    };
    // The tile is counted, and its callbacks are set, before load starts, so a report can't arrive
    // uncounted. addItem doesn't place the tile; a later layout does.
    ++_loadingCount;
    _tiles.push_back(tile);
    addChild(tile);
    tile->load(id, title, url, image);
    return tile;
}

void RecommendViewList::onTileLoaded() {
    // With six tiles waiting, five reports return here and the sixth goes on. Tiles added after
    // that raise the count again and lead to another report.
    if (--_loadingCount > 0) return;
    layout();
    auto fade = rt::tween::Tween::create(shared_from_this(), 0.3);
    fade->fadeTo(1);
    std::weak_ptr<RecommendViewList> self = weak_from_this();
    fade->onUpdate([self] {
        if (auto grid = self.lock()) grid->_dirty = true;
    });
    _fade = rt::tween::Juggler::main().add(fade);
    if (onLoaded) {
        // The copy keeps the running function alive if the handler replaces or clears onLoaded.
        auto report = onLoaded;
        report();
    }
}

void RecommendViewList::setCols(int value) {
    // At least one column, because gridHeight and layout divide by _cols.
    _cols = value < 1 ? 1 : value;
    layout();
}

void RecommendViewList::setRows(int value) {
    _rows = value;
    layout();
}

double RecommendViewList::gridWidth() const { return ITEM_WIDTH * _cols + GAP_X * (_cols - 1); }

double RecommendViewList::gridHeight() const {
    // Rounds up, from the number of tiles rather than _rows: 7 tiles in 3 columns give (7 + 2) / 3
    // = 3 rows, 6 tiles give 2.
    const int rowCount = (static_cast<int>(_tiles.size()) + _cols - 1) / _cols;
    return _caption->height() * 1.5 + rowCount * ITEM_HEIGHT + (rowCount > 0 ? (rowCount - 1) * GAP_Y : 0);
}

void RecommendViewList::layout() {
    for (size_t i = 0; i < _tiles.size(); ++i) {
        const int n = static_cast<int>(i);
        // The 80 is half a tile, as a tile's origin is its centre. In 3 columns tile 4 is in
        // column 1 and row 1: x = 80 + 208 = 288, and y = 80 + 200 below the caption's space.
        _tiles[i]->setX(80 + (n % _cols) * (ITEM_WIDTH + GAP_X));
        _tiles[i]->setY(_caption->height() * 1.5 + 80 + (n / _cols) * (ITEM_HEIGHT + GAP_Y));
    }
    _caption->setX((gridWidth() - _caption->width()) / 2);
    placeOnStage();
    _dirty = true;
}

// In native stage pixels, below the system bar.
void RecommendViewList::placeOnStage() {
    auto* app = rt::app::Application::current();
    if (!app) return;
    const double bar = GameScreen::scrBase ? GameScreen::scrBase->systemBarHeight() : 0;
    setX((app->stageWidth() - gridWidth()) / 2);
    // The gap grows with the height left under the bar: a 980 px stage with a 24 px bar leaves
    // 956, so the gap is 32 and y is 56.
    setY(bar + std::floor(16 * (app->stageHeight() - bar) / 478));
    _dirty = true;
}

// The grid is drawn natively and shown as one picture above the scene, redrawn when it changed.
void RecommendViewList::repaint() {
    if (!_scene || _disposed) return;
    auto stage = _scene->stage();
    if (_dirty) {
        // Cleared before drawing, so a change made meanwhile is kept for the next frame. _dirty
        // starts true, so the first pass creates _image before the lines below use it.
        _dirty = false;
        const int w = static_cast<int>(std::ceil(gridWidth() + 2 * MARGIN));
        const int h = static_cast<int>(std::ceil(gridHeight() + 2 * MARGIN));
        rt::draw::BitmapData pixels(w, h);
        // Shifted by the margin so a grown tile isn't cut off: 162 * 1.2 / 2 = 97.2 px from its
        // centre, 17.2 past its 80 px half place and within the 24.
        pixels.draw(*this, rt::draw::Matrix::translation(MARGIN, MARGIN), true);
        auto texture = rt::gpu::Texture::fromBitmapData(std::move(pixels));
        if (_image) {
            _image->setTexture(texture);
            _image->readjustSize();
        } else {
            std::weak_ptr<RecommendViewList> self = weak_from_this();
            _image = std::make_shared<GridImage>(texture, [self](const rt::gpu::Point& local) {
                auto grid = self.lock();
                return grid && grid->alpha() > 0 && grid->tileAt(local.x - MARGIN, local.y - MARGIN) != nullptr;
            });
            // This listener holds a plain pointer to the grid, so dispose must remove it before
            // the grid goes.
            _touch = _image->addEventListener(rt::gpu::Event::TOUCH,
                                              [this](rt::gpu::Event& e) { onTouch(static_cast<rt::gpu::TouchEvent&>(e)); });
        }
        // Both corners are converted, and the scale follows from them: a picture 624 px wide that
        // covers 312 stage units gets 0.5.
        const rt::gpu::Point topLeft = _scene->nativeToStage({x() - MARGIN, y() - MARGIN});
        const rt::gpu::Point bottomRight = _scene->nativeToStage({x() - MARGIN + w, y() - MARGIN + h});
        _image->setX(topLeft.x);
        _image->setY(topLeft.y);
        _image->setScaleX((bottomRight.x - topLeft.x) / w);
        _image->setScaleY((bottomRight.y - topLeft.y) / h);
    }
    _image->setAlpha(alpha());
    // Checked each frame, as objects added to the stage later would otherwise cover the grid.
    if (_image->parent() != stage) stage->addChild(_image);
    else if (stage->getChildIndex(_image) != stage->numChildren() - 1) stage->setChildIndex(_image, stage->numChildren() - 1);
}

// x and y in the grid's own coordinates.
std::shared_ptr<RecommendView> RecommendViewList::tileAt(double gx, double gy) const {
    // From the last tile back, since later children are drawn on top: where a grown tile overlaps
    // another, the one seen there wins.
    for (auto it = _tiles.rbegin(); it != _tiles.rend(); ++it) {
        const auto& tile = *it;
        if (tile->scaleX() == 0 || tile->scaleY() == 0) continue;
        if (tile->hitsTile((gx - tile->x()) / tile->scaleX(), (gy - tile->y()) / tile->scaleY())) return tile;
    }
    return nullptr;
}

void RecommendViewList::onTouch(rt::gpu::TouchEvent& event) {
    const auto touch = event.getTouch(_image.get());
    if (!touch) return;
    const rt::gpu::Point local = touch->getLocation(_image.get());
    auto tile = tileAt(local.x - MARGIN, local.y - MARGIN);
    switch (touch->phase()) {
    case rt::gpu::TouchPhase::Began:
        _pressed = tile;
        rollOver(tile);
        break;
    case rt::gpu::TouchPhase::Moved:
        rollOver(tile);
        break;
    case rt::gpu::TouchPhase::Ended: {
        rollOver(nullptr);
        auto pressed = std::move(_pressed);
        // A finger that began on one tile and slid to another opens nothing. The null test
        // matters, as a press and a lift between tiles would compare equal.
        if (tile && tile == pressed) openTile(*tile);
        break;
    }
    default: break;
    }
}

void RecommendViewList::rollOver(const std::shared_ptr<RecommendView>& tile) {
    // Moves within one tile end here, so its zoom isn't started again.
    if (tile == _over) return;
    if (_over) _over->setZoomed(false);
    _over = tile;
    if (_over) _over->setZoomed(true);
}

// The browser opens over the game: a full-screen game steps back to its window first. Only web
// addresses leave for the browser: a reply cannot make the device open anything else.
void RecommendViewList::openTile(const RecommendView& tile) {
    auto* app = rt::app::Application::current();
    if (app && rt::app::DisplayState::isFullScreen(rt::app::DisplayState::get(*app))) leaveFullScreen(*app);
    if (!rt::web::openInBrowser(tile.url())) rt::app::trace("recommended game address is not a web address");
}

void RecommendViewList::leaveFullScreen(rt::app::Application& app) {
    if (auto& room = GameScreen::roomViewer) {
        room->setScaleX(std::min(room->scaleX(), 1.0));
        room->setScaleY(std::min(room->scaleY(), 1.0));
    }
    rt::app::DisplayState::set(app, rt::app::DisplayState::NORMAL);
    if (auto& overlay = GameScreen::scrBase; overlay && overlay->systemBar &&
                                             overlay->systemButtons.size() > static_cast<size_t>(ScrBase::SYSBTN_FULLSCR)) {
        if (auto& button = overlay->systemButtons[ScrBase::SYSBTN_FULLSCR]) button->setChecked(false);
    }
}

void RecommendViewList::close() {
    // Stops a fade-in still running, which would pull alpha the other way.
    _fade.cancel();
    auto fade = rt::tween::Tween::create(shared_from_this(), 0.3);
    fade->fadeTo(0);
    // The fade keeps the grid until it ends, so an owner may let go of a closing grid at once.
    fade->onComplete([grid = shared_from_this()] { grid->dispose(); });
    _fade = rt::tween::Juggler::main().add(fade);
}

void RecommendViewList::dispose() {
    if (_disposed) return;
    _disposed = true;
    for (auto& tile : _tiles) {
        // Cleared before the tile is disposed, so that nothing it reports while closing reaches
        // the grid.
        tile->onLoaded = nullptr;
        tile->onChanged = nullptr;
        tile->dispose();
        removeChild(tile);
    }
    removeChild(_caption);
    if (parent()) parent()->removeChild(std::static_pointer_cast<rt::draw::DisplayObject>(shared_from_this()));
    _frame.cancel();
    _resize.cancel();
    _fade.cancel();
    _pressed.reset();
    _over.reset();
    if (_image) {
        if (_touch) _image->removeEventListener(rt::gpu::Event::TOUCH, _touch);
        _image->removeFromParent(true);
        _image.reset();
    }
}
