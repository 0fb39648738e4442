#pragma once
#include <cstdint>
#include <functional>
#include "rt/gpu/DisplayObjectContainer.h"

namespace rt::gpu {

// The top of the scene graph: its coordinates are stage units, which the scene maps onto the
// viewport. Its own position and scale stay fixed. It also knows whether its picture changed
// since it was last drawn: every change that shows on it raises one flag, which the scene
// lowers when it draws.
class Stage : public DisplayObjectContainer {
public:
    Stage(int width, int height, uint32_t color = 0x000000);

    int stageWidth() const { return _stageWidth; }
    int stageHeight() const { return _stageHeight; }
    void setStageSize(int width, int height);
    uint32_t color() const { return _color; }
    void setColor(uint32_t rgb);

    bool requiresRedraw() const { return _requiresRedraw; }
    void clearRequiresRedraw() { _requiresRedraw = false; }
    // Called each time the flag goes up, so the frame loop learns that a frame must be drawn.
    void onRequiresRedraw(std::function<void()> fn) { _onRequiresRedraw = std::move(fn); }

    // Sends enter-frame to every object on the stage that listens, collected before any runs.
    // The listeners are looked for again only after the tree or its enter-frame listeners
    // changed, so a still table walks no tree.
    void advanceTime(double seconds);

    // Inside the stage area the stage itself is hit when no child is.
    std::shared_ptr<DisplayObject> hitTest(const Point& local) override;
    Rectangle bounds(const DisplayObject* targetSpace) const override;

    void setX(double) override {}
    void setY(double) override {}
    void setScaleX(double) override {}
    void setScaleY(double) override {}
    void setRotation(double) override {}

protected:
    void passRedrawUp() override;

private:
    void collectEnterFrameListeners(DisplayObject& object);
    int _stageWidth;
    int _stageHeight;
    uint32_t _color;
    bool _requiresRedraw = true;
    std::function<void()> _onRequiresRedraw;
    std::vector<std::weak_ptr<DisplayObject>> _frameListenersFound;
    uint64_t _foundTreeVersion = ~uint64_t(0);
    uint64_t _foundListenersVersion = ~uint64_t(0);
    std::vector<std::shared_ptr<DisplayObject>> _frameListeners;   // this frame's, held while they run
};

}
