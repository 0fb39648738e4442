/*
 * Lays out a scrolling picture grid under a title bar and turns touches into one choice or a
 * cancel. New cells, columns, padding or sizes only raise _layoutPending; the next frame places
 * the cells and then lets _scroll move the layer. onTouch feeds the same finger to the scroll and
 * to the tap test, and both a tap and Cancel end in close. The listeners hold a bare this, and
 * dispose takes them off the layer, the Cancel label and the page.
 */
#include "game/ui/GpuImageSelection.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/GameScreen.h"
#include "game/QuorvaneGpuEvent.h"
#include "game/ui/GpuButton.h"
#include "game/ui/GpuImageSelectionItem.h"
#include "game/ui/GpuMenuBacking.h"
#include "general/CGUtil.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Stage.h"
#include "rt/gpu/TextField.h"
#include "rt/gpu/TouchEvent.h"

namespace {

using rt::gpu::Event;
using rt::gpu::TouchPhase;

int64_t now() {
    auto* app = rt::app::Application::current();
    return app ? app->clock().nowMs() : 0;
}

double screenDpi() {
    auto* app = rt::app::Application::current();
    return app ? app->dpi() : 160;
}

// Bold text in a box 1.5 f high that follows the text's width.
std::shared_ptr<rt::gpu::TextField> label(const std::string& text, double f, uint32_t color) {
    auto field = std::make_shared<rt::gpu::TextField>(0, 1.5 * f, text, GameScreen::fontFace, f, color, true);
    field->setAutoSize(rt::gpu::TextField::AutoSize::Horizontal);
    return field;
}

}

std::shared_ptr<GpuImageSelection> GpuImageSelection::create(const std::string& title) {
    auto page = std::shared_ptr<GpuImageSelection>(new GpuImageSelection());
    page->initialize(title);
    return page;
}

GpuImageSelection::GpuImageSelection() : _scroll(now()) {}

GpuImageSelection::~GpuImageSelection() = default;

void GpuImageSelection::initialize(const std::string& title) {
    auto stage = GpuMenuBacking::stage();
    const double W = stage->stageWidth(), H = stage->stageHeight();
    const double m = std::min(W, H);
    const double f = 0.05 * m;
    _scrollEdge = m / 5;
    // At 160 dpi, 5 mm is 5 / 25.4 * 160 = 31.5 pixels, cut to 31.
    _tapDistance = int(GpuButton::pressCancelDistance(screenDpi()));

    // The page itself catches touches that miss a short grid, so nothing beneath it gets them.
    _whitePage = std::make_shared<rt::gpu::Quad>(W, H, 0xFFFFFF);
    addChild(_whitePage);

    _scrollingLayer = std::make_shared<rt::gpu::Sprite>();
    // Invisible yet touchable, it lets a drag that starts between cells reach the layer's
    // listener. Added first, it lies under the cells.
    _touchBacking = std::make_shared<rt::gpu::Quad>(W, H, 0x000000);
    _touchBacking->setAlpha(0);
    _scrollingLayer->addChild(_touchBacking);
    _scrollingLayer->addEventListener(Event::TOUCH, [this](Event& e) { onTouch(static_cast<rt::gpu::TouchEvent&>(e)); });
    addChild(_scrollingLayer);

    buildTitleBar(title, W, f);
    // Needs the finished bar. With a short side of 600, f is 30, the title box 45 high, the bar
    // 67.5, and the grid starts at 81.
    _gridTop = 1.2 * _titleBar->height();

    addEventListener(Event::ENTER_FRAME, [this](Event&) { onEnterFrame(); });
}

void GpuImageSelection::buildTitleBar(const std::string& title, double width, double f) {
    _titleBar = std::make_shared<rt::gpu::Sprite>();
    _title = label(title, f, 0x000000);
    _title->setX((width - _title->width()) / 2);
    // Half of what the backing has over the title, which centres the text: for f = 30, (67.5 - 45)
    // / 2 = 11.25.
    _title->setY(1.5 * f / 4);

    _titleBacking = std::make_shared<rt::gpu::Quad>(width, 1.5 * _title->height(), 0xFFFFFF);
    _titleBacking->setVertexColor(rt::gpu::Quad::BOTTOM_LEFT, 0xDFDFDF);
    _titleBacking->setVertexColor(rt::gpu::Quad::BOTTOM_RIGHT, 0xDFDFDF);
    _titleBacking->setAlpha(0.8);
    _titleLine = std::make_shared<rt::gpu::Quad>(width, 1, 0x000000);
    _titleLine->setAlpha(0.5);
    _titleLine->setY(_titleBacking->localHeight() - 1);

    _cancel = label(GameScreen::lang == "en" ? "< Cancel" : "< キャンセル", f, 0x028BDA);
    _cancel->setX(f / 4);
    _cancel->setY(_title->y());
    _cancel->addEventListener(Event::TOUCH, [this](Event& e) { onCancelTouch(static_cast<rt::gpu::TouchEvent&>(e)); });

    _titleBar->addChild(_titleBacking);
    _titleBar->addChild(_titleLine);
    _titleBar->addChild(_title);
    _titleBar->addChild(_cancel);
    addChild(_titleBar);
}

std::shared_ptr<GpuImageSelectionItem> GpuImageSelection::addItem() {
    auto cell = std::make_shared<GpuImageSelectionItem>(std::static_pointer_cast<GpuImageSelection>(shared_from_this()));
    _items.push_back(cell);
    _scrollingLayer->addChild(cell);
    _layoutPending = true;
    return cell;
}

void GpuImageSelection::setColumns(int value) {
    if (value < 1) throw std::invalid_argument("the picker needs at least one column");
    _columns = value;
    _layoutPending = true;
}

void GpuImageSelection::setPadding(double value) {
    _padding = value;
    _layoutPending = true;
}

// The size is stored before the loop because each cell reads it back through itemSize(). Pictures
// stretch at once; positions follow on the next frame.
void GpuImageSelection::setItemSize(const rt::gpu::Point& value) {
    _itemSize = value;
    for (auto& cell : _items) cell->fitToOwner();
    _layoutPending = true;
}

void GpuImageSelection::scrSizeChanged() {
    auto stage = GpuMenuBacking::stage();
    _whitePage->setLocalSize(stage->stageWidth(), stage->stageHeight());
    _touchBacking->setLocalSize(stage->stageWidth(), stage->stageHeight());
}

// Fills rows from left to right. With 4 columns, cells of 80 and padding 4, cell 5 goes to column
// 1 of row 1, at x 84 and y _gridTop + 84.
void GpuImageSelection::layOut() {
    _layoutPending = false;
    const double cellWidth = _itemSize.x + _padding, cellHeight = _itemSize.y + _padding;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        _items[i]->setX(double(i % _columns) * cellWidth);
        _items[i]->setY(_gridTop + double(i / _columns) * cellHeight);
    }
    // Rounds up: 9 cells in 4 columns give (9 + 3) / 4 = 3 rows, and an empty grid gives 0.
    const auto rows = (_items.size() + _columns - 1) / _columns;
    _touchBacking->setLocalSize(GpuMenuBacking::stage()->stageWidth(), _gridTop + double(rows) * cellHeight);
}

void GpuImageSelection::onEnterFrame() {
    // Comes before the step, which reads the layer's height that a layout changes.
    if (_layoutPending) layOut();
    // The grid scrolls under the whole screen; in practice its height is the touch backing's.
    const double viewport = GpuMenuBacking::stage()->stageHeight();
    _scrollingLayer->setY(_scroll.step(_scrollingLayer->y(), viewport, _scrollingLayer->height(), _scrollEdge, now()));
}

// A touch can land on the image inside a cell, hence the contains test; a hit on the backing gives
// null.
std::shared_ptr<GpuImageSelectionItem> GpuImageSelection::cellOf(const rt::gpu::DisplayObject* target) const {
    for (const auto& cell : _items)
        if (target && (cell.get() == target || cell->contains(target))) return cell;
    return nullptr;
}

void GpuImageSelection::onTouch(rt::gpu::TouchEvent& event) {
    auto touch = event.getTouch(_scrollingLayer.get());
    if (!touch) return;
    if (touch->phase() == TouchPhase::Began) {
        _scroll.press(touch->globalY());
        _pressStart = {touch->globalX(), touch->globalY()};
        _pressTime = now();
        _pressedCell = cellOf(touch->target().get());
        return;
    }
    if (!_scroll.dragging()) return;
    if (touch->phase() == TouchPhase::Moved) {
        _scroll.move(touch->globalY());
        // Each axis is tested alone, and a move of exactly the tap distance still counts as a tap.
        // Once dropped, the cell does not come back even if the finger does.
        if (std::abs(touch->globalX() - _pressStart.x) > _tapDistance ||
            std::abs(touch->globalY() - _pressStart.y) > _tapDistance)
            _pressedCell.reset();
        return;
    }
    if (touch->phase() != TouchPhase::Ended) return;
    _scroll.release();
    auto cell = _pressedCell.lock();
    _pressedCell.reset();
    // A press of 300 ms still picks, one of 301 does not. After close touchable() is false, so a
    // finger lifted later picks nothing.
    if (!cell || now() - _pressTime > TAP_TIME || !touchable()) return;
    _selected = cell;
    close();
}

// Cancel acts as the finger comes down, not when it lifts.
void GpuImageSelection::onCancelTouch(rt::gpu::TouchEvent& event) {
    if (!touchable() || !event.getTouch(_cancel.get(), TouchPhase::Began)) return;
    close();
}

// Touch goes off before the event, so a second tap cannot close again. The event goes last, as its
// listener may dispose the page.
void GpuImageSelection::close() {
    setTouchable(false);
    QuorvaneGpuEvent closed(this, QuorvaneGpuEvent::CLOSED);
    dispatchEvent(closed);
}

// The cells go first, while the layer still holds them, and the layer and title bar go after their
// parts.
void GpuImageSelection::dispose() {
    for (auto& cell : _items) cell->dispose();
    _items.clear();
    _selected.reset();
    CGUtil::deleteGpuObject(_whitePage);
    CGUtil::deleteGpuObject(_touchBacking);
    _scrollingLayer->removeEventListeners();
    CGUtil::deleteGpuObject(_scrollingLayer);
    CGUtil::deleteGpuObject(_titleBacking);
    CGUtil::deleteGpuObject(_titleLine);
    CGUtil::deleteGpuObject(_title);
    _cancel->removeEventListeners();
    CGUtil::deleteGpuObject(_cancel);
    CGUtil::deleteGpuObject(_titleBar);
    removeEventListeners();
    removeFromParent();
    rt::gpu::Sprite::dispose();
}
