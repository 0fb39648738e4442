#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/ScrollMotion.h"
#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Point.h"
#include "rt/gpu/Sprite.h"

namespace rt::gpu {
class Quad;
class TextField;
class TouchEvent;
}
class GpuImageSelectionItem;

// A full-screen page for picking one picture out of a grid: a white page, a translucent title bar
// with a title and "< Cancel", and beneath it a grid of cells that scrolls with inertia and
// rubber-band edges. A quick tap on a cell picks it; the page then takes no more touches and sends
// "closed", and its owner reads selected (none after Cancel). The owner moves and closes the page.
class GpuImageSelection : public rt::gpu::Sprite {
public:
    static constexpr int TAP_TIME = 300;   // ms: the longest press that still picks

    // Builds the whole page at the stage's current size. Throws without a scene graph.
    static std::shared_ptr<GpuImageSelection> create(const std::string& title);
    ~GpuImageSelection() override;

    // A new cell at the end of the grid; the caller loads its picture and sets its itemId.
    std::shared_ptr<GpuImageSelectionItem> addItem();

    int columns() const { return _columns; }
    void setColumns(int value);            // throws std::invalid_argument below 1
    double padding() const { return _padding; }
    void setPadding(double value);
    const rt::gpu::Point& itemSize() const { return _itemSize; }
    void setItemSize(const rt::gpu::Point& value);   // restretches every cell's picture

    const std::shared_ptr<GpuImageSelectionItem>& selected() const { return _selected; }
    const std::vector<std::shared_ptr<GpuImageSelectionItem>>& items() const { return _items; }

    // The white page and the touch backing take the stage's current size.
    void scrSizeChanged();

    // Disposes the cells and every part, drops the listeners (ending the frame handler), detaches.
    void dispose() override;

    // Shared by all pages and set by every new one: the rubber-band distance (a fifth of the
    // stage's short side) and the tap distance (5 mm in whole pixels).
    static double scrollEdge() { return _scrollEdge; }
    static int tapDistance() { return _tapDistance; }

    // Geometry the owner and tests read.
    double gridTop() const { return _gridTop; }
    const std::shared_ptr<rt::gpu::Sprite>& scrollingLayer() const { return _scrollingLayer; }
    const std::shared_ptr<rt::gpu::Quad>& touchBacking() const { return _touchBacking; }
    const std::shared_ptr<rt::gpu::Sprite>& titleBar() const { return _titleBar; }
    const std::shared_ptr<rt::gpu::TextField>& title() const { return _title; }
    const std::shared_ptr<rt::gpu::TextField>& cancel() const { return _cancel; }

private:
    GpuImageSelection();
    void initialize(const std::string& title);
    void buildTitleBar(const std::string& title, double width, double f);
    void layOut();
    void onEnterFrame();
    void onTouch(rt::gpu::TouchEvent& event);
    void onCancelTouch(rt::gpu::TouchEvent& event);
    void close();
    std::shared_ptr<GpuImageSelectionItem> cellOf(const rt::gpu::DisplayObject* target) const;

    static inline double _scrollEdge = 0;
    static inline int _tapDistance = 0;

    std::shared_ptr<rt::gpu::Quad> _whitePage;
    int _columns = 4;
    double _padding = 4;
    std::shared_ptr<rt::gpu::Sprite> _scrollingLayer;
    std::shared_ptr<rt::gpu::Sprite> _titleBar;
    std::shared_ptr<rt::gpu::Quad> _titleBacking;
    std::shared_ptr<rt::gpu::Quad> _titleLine;
    std::shared_ptr<rt::gpu::TextField> _title;
    double _gridTop = 0;
    std::shared_ptr<rt::gpu::TextField> _cancel;
    bool _layoutPending = false;
    std::shared_ptr<rt::gpu::Quad> _touchBacking;
    std::shared_ptr<GpuImageSelectionItem> _selected;
    ScrollMotion _scroll;
    rt::gpu::Point _pressStart;
    int64_t _pressTime = 0;
    std::weak_ptr<GpuImageSelectionItem> _pressedCell;
    std::vector<std::shared_ptr<GpuImageSelectionItem>> _items;
    rt::gpu::Point _itemSize{80, 80};
};
