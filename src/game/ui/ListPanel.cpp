/*
 * Stacks rows in a content sprite with dashed dividers between them and scrolls that sprite by
 * touch. Changes to the rows or the size start a short countdown in frames, after which
 * onEnterFrame() runs build(); on other frames it lets the scroller choose the content's y. A
 * transparent quad as large as the content lies behind the rows, where it catches touches and
 * tells the scroller how long the content is. Touches on the content do no more than feed the
 * scroller, while events from the rows are sent on with the row's index.
 */
#include "game/ui/ListPanel.h"

#include <algorithm>
#include <cmath>

#include "game/ui/ListPanelItem.h"
#include "general/CGUtil.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/draw/Shape.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"
#include "rt/gpu/TouchEvent.h"

namespace {

using rt::gpu::Event;

// addItem() and unlisten() both walk this list, so whatever is subscribed is also taken off again.
const char* const FORWARDED_EVENTS[] = {"select", "change", "triggered"};

int stageShortSide() {
    // The scene's stage is asked first, then the application. With neither the result is 0, which
    // dashUnit() still raises to 1.
    if (auto* scene = rt::gpu::Scene::current())
        return std::min(scene->stage()->stageWidth(), scene->stage()->stageHeight());
    auto* app = rt::app::Application::current();
    return app ? std::min(app->stageWidth(), app->stageHeight()) : 0;
}

double screenDpi() {
    auto* app = rt::app::Application::current();
    return app ? app->dpi() : 160;
}

int64_t nowMs() {
    auto* app = rt::app::Application::current();
    return app ? app->clock().nowMs() : 0;
}

// Half a millimetre, one pixel at the least.
double lineThickness() { return std::max(1.0, screenDpi() / 25.4 / 2); }

// The dash unit grows with the screen up to 4 px. Below a 320 px short side the plain rule
// would give 0, a pattern with no pixels, and the dividers would vanish: they keep 1 px dashes.
int dashUnit() { return std::clamp(stageShortSide() / 320, 1, 4); }

}

std::shared_ptr<ListPanel> ListPanel::create(std::shared_ptr<rt::gpu::TextureAtlas> atlas) {
    std::shared_ptr<ListPanel> list(new ListPanel(std::move(atlas)));
    // weak_from_this() is empty until a shared pointer owns the list. Guards made in the
    // constructor would never lock, and the listeners would do nothing.
    list->initialize();
    return list;
}

ListPanel::ListPanel(std::shared_ptr<rt::gpu::TextureAtlas> atlas)
    : _textureAtlas(std::move(atlas)),
      _base(std::make_shared<rt::gpu::Sprite>()),
      _dummyQuad(std::make_shared<rt::gpu::Quad>(10, 10)),
      _scroll(nowMs()) {
    // A fifth of the short side, taken once; a later change of the stage size does not alter it.
    SCROLL_EDGE = stageShortSide() / 5.0;
    setTouchable(true);
    _dummyQuad->setAlpha(0);
    _dummyQuad->setTouchable(true);
}

ListPanel::~ListPanel() = default;

void ListPanel::initialize() {
    addChild(_base);
    // Added before the rows, the quad stays behind them and takes just the touches that miss them.
    _base->addChild(_dummyQuad);
    addEventListener(Event::ENTER_FRAME, [this](Event&) { onEnterFrame(); });
    // The content and the rows may be held elsewhere too (owners keep rows); a weak guard keeps
    // them from calling into a released list.
    _base->addEventListener(Event::TOUCH, [weak = weak_from_this(), this](Event& e) {
        if (weak.lock()) onTouch(static_cast<rt::gpu::TouchEvent&>(e));
    });
    _itemListener = makeListener([weak = weak_from_this(), this](Event& e) {
        if (weak.lock()) onItemEvent(e);
    });
}

void ListPanel::dispose() {
    removeEventListeners();
    for (auto& row : _items) {
        // Owners may keep a row after this, so the list's listener comes off before the row is
        // disposed.
        unlisten(*row);
        row->dispose();
    }
    _items.clear();
    freeDividers();
    CGUtil::deleteGpuObject(_dummyQuad);
    _base->removeEventListeners();
    CGUtil::deleteGpuObject(_base);
    removeFromParent();
    rt::gpu::Sprite::dispose();
}

std::shared_ptr<ListPanelItem> ListPanel::getItemAt(int n) const {
    if (n < 0 || n >= length()) return nullptr;
    return _items[std::size_t(n)];
}

int ListPanel::indexOf(const ListPanelItem* row) const {
    for (int i = 0; i < length(); ++i)
        if (_items[std::size_t(i)].get() == row) return i;
    return -1;
}

std::shared_ptr<ListPanelItem> ListPanel::addItem(const std::string& caption, const std::string& iconName,
                                                  int valueType) {
    auto row = ListPanelItem::create(std::static_pointer_cast<ListPanel>(shared_from_this()));
    row->setText(caption);
    row->setTextureName(iconName);
    row->setValueType(valueType);
    for (const char* type : FORWARDED_EVENTS) row->addEventListener(type, _itemListener);
    _base->addChild(row);
    _items.push_back(row);
    _untilBuild = 2;
    return row;
}

void ListPanel::removeItem(const std::shared_ptr<ListPanelItem>& row) {
    if (!row) return;
    // The listener goes first, so nothing the row sends from here on is passed on. Rows after it
    // move down by one index.
    unlisten(*row);
    row->dispose();
    std::erase(_items, row);
    _untilBuild = 2;
}

void ListPanel::unlisten(ListPanelItem& row) {
    for (const char* type : FORWARDED_EVENTS) row.removeEventListener(type, _itemListener);
}

void ListPanel::setWidth(double value) {
    _width = value;
    _untilBuild = 2;
}

void ListPanel::setHeight(double value) {
    _height = value;
    _untilBuild = 2;
}

void ListPanel::setDefaultHeight(double value) {
    if (_defaultHeight == value) return;
    _defaultHeight = value;
    _untilBuild = 2;
}

void ListPanel::setFontSize(double value) {
    if (_fontSize == value) return;
    _fontSize = value;
    rebuildRows();
}

void ListPanel::setFontColor(uint32_t value) {
    if (_fontColor == value) return;
    _fontColor = value;
    rebuildRows();
}

void ListPanel::setIconMargin(double value) {
    if (_iconMargin == value) return;
    _iconMargin = value;
    rebuildRows();
}

void ListPanel::setPadding(const rt::gpu::Point& value) {
    if (_padding.x == value.x && _padding.y == value.y) return;
    _padding = value;
    rebuildRows();
}

void ListPanel::rebuildRows() {
    for (auto& row : _items) row->requestBuild();
}

// Cut to whole units: a line of 3.15 with margins of 5 takes 13. fullHeight() and layOutRows()
// both use this figure, so their totals agree.
double ListPanel::dividerHeight() const { return std::trunc(lineThickness() + 2 * _dividerMargin); }

// The same sum as in layOutRows(), but taken from the rows as they are now, so it does not wait
// for a build. Three rows of 40 with padding 5 and two dividers of 13 give 10 + 120 + 26 = 156.
double ListPanel::fullHeight() const {
    double h = 2 * _padding.y;
    for (int i = 0; i < length(); ++i) {
        const auto& row = _items[std::size_t(i)];
        h += row->height();
        if (i + 1 < length() && row->bottomLine) h += dividerHeight();
    }
    return h;
}

void ListPanel::build() {
    _untilBuild = 0;
    // The old dividers and their shared texture go first; otherwise layOutRows() would add a
    // second set over them.
    freeDividers();
    paintStrip();
    layOutRows();
}

void ListPanel::freeDividers() {
    for (auto& divider : _dividers) CGUtil::deleteGpuObject(divider, false);
    _dividers.clear();
    _dividerTexture.reset();
}

void ListPanel::paintStrip() {
    const int u = dashUnit();
    const double t = lineThickness();
    // One period of the dashes: the left half is opaque and the right half stays clear. On a short
    // side of 720 the unit is 2, so the pattern is 4 by 2 and gives dashes of 2 with gaps of 2.
    rt::draw::BitmapData pattern(2 * u, u, true, 0);
    pattern.fillRect({0, 0, double(u), double(u)}, 0xFF000000 | _fontColor);

    const double w = _width - 2 * _padding.x;
    rt::draw::Shape strip;
    auto& g = strip.graphics();
    // The clear rectangle makes the drawing cover the margins too. Without it the picture would
    // begin at the line itself, and a divider placed right under a row would lose its upper
    // margin.
    g.beginFill(0, 0);
    g.drawRect(0, 0, w, t + 2 * _dividerMargin);
    g.endFill();
    g.lineStyle(t);
    g.lineBitmapStyle(pattern);
    // The line straddles its path, so half its thickness is added to put its top edge just below
    // the margin.
    g.moveTo(t / 2, _dividerMargin + t / 2);
    g.lineTo(w, _dividerMargin + t / 2);
    // A list narrower than its padding has no room for a strip; its rows still get the spacing.
    _dividerTexture = CGUtil::createTextureFrom(strip);
}

void ListPanel::layOutRows() {
    double dy = _padding.y;
    for (int i = 0; i < length(); ++i) {
        const auto& row = _items[std::size_t(i)];
        row->setX(_padding.x);
        row->setY(dy);
        dy += row->height();
        // The last row gets no divider even when it asks for one, as it has nothing below to be
        // parted from.
        if (i + 1 == length() || !row->bottomLine) continue;
        if (_dividerTexture) {
            auto divider = std::make_shared<rt::gpu::Image>(_dividerTexture);
            divider->setTouchable(false);
            divider->setX(_padding.x);
            divider->setY(dy);
            _base->addChild(divider);
            _dividers.push_back(divider);
        }
        dy += dividerHeight();
    }
    const double content = dy + _padding.y;
    // This gives the catcher the whole content, gaps and padding included, and is also where the
    // scroller's content length comes from.
    _dummyQuad->setLocalSize(_width, content);
    // Content that fits needs no clip, and one left from a longer list has to be taken away.
    if (content > _height)
        setClipRect(rt::gpu::Rectangle{0, 0, _width, _height});
    else
        setClipRect(std::nullopt);
}

void ListPanel::onEnterFrame() {
    if (_untilBuild > 0) {
        // A count of 2 lets one frame pass and builds on the next. A change during the wait sets
        // it back to 2, so the build also covers that change. Scrolling pauses on the frame that
        // is let pass.
        if (--_untilBuild > 0) return;
        build();
    }
    // The catcher's height is the content's.
    _base->setY(_scroll.step(_base->y(), _height, _dummyQuad->localHeight(), SCROLL_EDGE, nowMs()));
}

void ListPanel::onTouch(rt::gpu::TouchEvent& event) {
    if (auto began = event.getTouch(_base.get(), rt::gpu::TouchPhase::Began)) {
        _touchId = began->id();
        // Global coordinates are used because the content moves while it is dragged, and a
        // position measured inside it would shift along.
        _scroll.press(began->globalY());
        return;
    }
    if (!_scroll.dragging()) return;
    for (const auto& touch : event.getTouches(_base.get())) {
        // Other fingers on the content neither move nor end the drag; a new press, however, takes
        // it over.
        if (touch->id() != _touchId) continue;
        if (touch->phase() == rt::gpu::TouchPhase::Moved) _scroll.move(touch->globalY());
        if (touch->phase() == rt::gpu::TouchPhase::Ended) _scroll.release();
    }
}

void ListPanel::onItemEvent(Event& event) {
    // The current target is the row the listener sits on, whatever inside it sent the event. A
    // target that is no row of this list gives -1 and is dropped.
    const int index = indexOf(dynamic_cast<const ListPanelItem*>(event.currentTarget()));
    if (index < 0) return;
    // The new event does not bubble and carries the index in place of the row's own data; a
    // listener can reach the row through getItemAt().
    Event forwarded(event.type(), false, EventData{index});
    dispatchEvent(forwarded);
}
