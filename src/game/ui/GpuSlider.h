#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/ui/GpuPaintedSprite.h"
#include "rt/gpu/Point.h"
#include "rt/gpu/Sprite.h"

namespace rt::gpu {
class Image;
class TouchEvent;
}

// A horizontal slider over 0 to 1: a rounded bar filled from its left end to a circular thumb
// that is dragged. Dragging sends "change" with ChangeData; a size change repaints on the next
// frame, then "resize" follows.
class GpuSlider : public GpuPaintedSprite {
public:
    // The data of "change".
    struct ChangeData {
        double value;
    };

    // Paints on its first frame on the stage, so a slider left at its default size shows too.
    static std::shared_ptr<GpuSlider> create();
    ~GpuSlider() override;

    // The nominal size, 160 by 24 until set (not the painted bounds, which the sprite's own
    // width() and height() give through a DisplayObject pointer).
    double width() const { return _width; }
    double height() const { return _height; }
    void setWidth(double value) override;
    void setHeight(double value) override;

    // Not clamped; sends nothing. Moves the thumb and the fill at once once painted.
    double position() const { return _position; }
    void setPosition(double value);

    // The painted parts, for the owner's layout and for tests.
    const std::shared_ptr<rt::gpu::Sprite>& fullBarBase() const { return _fullBarBase; }
    const std::shared_ptr<rt::gpu::Sprite>& emptyBarBase() const { return _emptyBarBase; }
    const std::shared_ptr<rt::gpu::Sprite>& thumbBase() const { return _thumbBase; }
    const std::shared_ptr<rt::gpu::Image>& thumb() const { return _thumb; }

private:
    GpuSlider();

    void build() override;
    void releaseParts() override;
    void freePictures();
    std::shared_ptr<rt::gpu::Image> paintBar(const std::vector<uint32_t>& colors, rt::gpu::Sprite& holder) const;
    void placeThumb();
    double barLength() const { return _width - _height; }
    bool hasBar() const;
    void onThumbTouch(rt::gpu::TouchEvent& event);

    std::shared_ptr<rt::gpu::Image> _emptyBar;
    std::shared_ptr<rt::gpu::Sprite> _emptyBarBase;
    std::shared_ptr<rt::gpu::Image> _fullBar;
    std::shared_ptr<rt::gpu::Sprite> _fullBarBase;
    std::shared_ptr<rt::gpu::Image> _thumb;
    std::shared_ptr<rt::gpu::Sprite> _thumbBase;
    uint32_t _borderColor = 0xFFFFFF;
    uint32_t _thumbBorderColor = 0x7F7F7F;
    double _width = 160;
    double _height = 24;
    double _position = 0;
    std::optional<rt::gpu::Point> _thumbTouchPos;
    std::vector<uint32_t> _emptyColors{0xCFCFCF, 0xF8F8F8};
    std::vector<uint32_t> _fullColors{0x4DBCFD, 0x0270B2};
    std::vector<uint32_t> _thumbColors{0xCFCFCF, 0xFFFFFF};
};
