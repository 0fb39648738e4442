#pragma once
#include <cstdint>
#include "rt/gpu/DisplayObjectContainer.h"

namespace rt::gpu {

// The top of the scene graph: its coordinates are stage units, which the scene maps onto the
// viewport. Its own position and scale stay fixed.
class Stage : public DisplayObjectContainer {
public:
    Stage(int width, int height, uint32_t color = 0x000000);

    int stageWidth() const { return _stageWidth; }
    int stageHeight() const { return _stageHeight; }
    void setStageSize(int width, int height);
    uint32_t color() const { return _color; }
    void setColor(uint32_t rgb) { _color = rgb & 0xFFFFFF; }

    // Sends enter-frame to every object on the stage that listens, collected before any runs.
    void advanceTime(double seconds);

    // Inside the stage area the stage itself is hit when no child is.
    std::shared_ptr<DisplayObject> hitTest(const Point& local) override;
    Rectangle bounds(const DisplayObject* targetSpace) const override;

    void setX(double) override {}
    void setY(double) override {}
    void setScaleX(double) override {}
    void setScaleY(double) override {}
    void setRotation(double) override {}

private:
    void collectEnterFrameListeners(const std::shared_ptr<DisplayObject>& object);
    int _stageWidth;
    int _stageHeight;
    uint32_t _color;
    std::vector<std::shared_ptr<DisplayObject>> _frameListeners;
};

}
