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
class Image;
class Quad;
class Texture;
class TextureAtlas;
class TouchEvent;
}
class ListPanelItem;

// A vertically scrolling list of rows: the rows stack from the top inside a padding with a dashed
// divider strip between them, the list clips itself to its height when the content is taller, and
// the content follows the finger with inertia and rubber-band edges. It lays out on the second
// frame after a change (or at once by build) and passes its rows' "select", "change" and
// "triggered" on as events of the same type whose data is an EventData with the row's index.
class ListPanel : public rt::gpu::Sprite {
public:
    // The data of the events the list passes on.
    struct EventData {
        int index = -1;
    };

    // The rubber-band distance, a fifth of the stage's short side; every new list sets it.
    static inline double SCROLL_EDGE = 0;

    static std::shared_ptr<ListPanel> create(std::shared_ptr<rt::gpu::TextureAtlas> atlas);
    ~ListPanel() override;

    // Frees the rows, the dividers, the strip, the catcher and the content, detaches and disposes.
    void dispose() override;

    int length() const { return int(_items.size()); }
    std::shared_ptr<ListPanelItem> getItemAt(int n) const;   // null out of range
    int indexOf(const ListPanelItem* row) const;              // -1 when not a row of this list
    int indexOf(const std::shared_ptr<ListPanelItem>& row) const { return indexOf(row.get()); }
    // Callers set the row up at once; it paints on the next frame and the list lays out on the
    // frame after.
    std::shared_ptr<ListPanelItem> addItem(const std::string& caption, const std::string& iconName = "",
                                           int valueType = 0);
    // Disposes the row; a null row is ignored.
    void removeItem(const std::shared_ptr<ListPanelItem>& row);

    const std::shared_ptr<rt::gpu::TextureAtlas>& textureAtlas() const { return _textureAtlas; }

    // The stored size (the viewport), never the drawn bounds. Writing always schedules a layout.
    double width() const { return _width; }
    void setWidth(double value) override;
    double height() const { return _height; }
    void setHeight(double value) override;

    // Lays out now and cancels a pending layout; the scroll offset stays.
    void build();
    // The content height a build lays out now.
    double fullHeight() const;

    double defaultHeight() const { return _defaultHeight; }
    void setDefaultHeight(double value);
    // These repaint the rows on the next frame; the list's own layout is not rescheduled.
    double fontSize() const { return _fontSize; }
    void setFontSize(double value);
    uint32_t fontColor() const { return _fontColor; }
    void setFontColor(uint32_t value);
    double iconMargin() const { return _iconMargin; }
    void setIconMargin(double value);
    const rt::gpu::Point& padding() const { return _padding; }
    void setPadding(const rt::gpu::Point& value);

    // The scrolling content (its y is the scroll offset) and the dividers of the last build.
    const std::shared_ptr<rt::gpu::Sprite>& base() const { return _base; }
    const std::vector<std::shared_ptr<rt::gpu::Image>>& dividers() const { return _dividers; }
    // The height of one divider strip: the line, half a millimetre at least a pixel, and its margins.
    double dividerHeight() const;
    double scrollVelocity() const { return _scroll.velocity(); }

private:
    explicit ListPanel(std::shared_ptr<rt::gpu::TextureAtlas> atlas);
    void initialize();

    void freeDividers();
    void paintStrip();
    void layOutRows();
    void onEnterFrame();
    void onTouch(rt::gpu::TouchEvent& event);
    void onItemEvent(rt::gpu::Event& event);
    void rebuildRows();
    void unlisten(ListPanelItem& row);

    std::shared_ptr<rt::gpu::TextureAtlas> _textureAtlas;
    double _fontSize = 14;
    uint32_t _fontColor = 0xFFFFFF;
    double _defaultHeight = 30;
    double _iconMargin = 4;
    double _width = 0;
    double _height = 0;
    std::shared_ptr<rt::gpu::Texture> _dividerTexture;   // the strip, shared by every divider; holds its pixels
    double _dividerMargin = 4;
    std::shared_ptr<rt::gpu::Sprite> _base;
    std::shared_ptr<rt::gpu::Quad> _dummyQuad;
    int _untilBuild = 0;
    std::vector<std::shared_ptr<ListPanelItem>> _items;
    rt::gpu::Point _padding{20, 20};
    std::vector<std::shared_ptr<rt::gpu::Image>> _dividers;
    ScrollMotion _scroll;

    int _touchId = -1;   // the finger that drags
    rt::gpu::EventDispatcher::ListenerPtr _itemListener;
};
