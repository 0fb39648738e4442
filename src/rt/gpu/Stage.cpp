#include "rt/gpu/Stage.h"
#include "rt/gpu/EnterFrameEvent.h"

namespace rt::gpu {

Stage::Stage(int width, int height, uint32_t color) : _stageWidth(width), _stageHeight(height), _color(color & 0xFFFFFF) {}

void Stage::setStageSize(int width, int height) {
    _stageWidth = width;
    _stageHeight = height;
}

void Stage::advanceTime(double seconds) {
    _frameListeners.clear();
    collectEnterFrameListeners(shared_from_this());
    EnterFrameEvent event(seconds);
    for (const auto& object : _frameListeners) object->dispatchEvent(event);
    _frameListeners.clear();
}

void Stage::collectEnterFrameListeners(const std::shared_ptr<DisplayObject>& object) {
    if (object->hasEventListener(Event::ENTER_FRAME)) _frameListeners.push_back(object);
    if (auto container = std::dynamic_pointer_cast<DisplayObjectContainer>(object))
        for (const auto& child : container->children()) collectEnterFrameListeners(child);
}

std::shared_ptr<DisplayObject> Stage::hitTest(const Point& local) {
    if (!visible() || !touchable()) return nullptr;
    if (auto hit = DisplayObjectContainer::hitTest(local)) return hit;
    return Rectangle{0, 0, double(_stageWidth), double(_stageHeight)}.contains(local) ? shared_from_this() : nullptr;
}

Rectangle Stage::bounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformBounds({0, 0, double(_stageWidth), double(_stageHeight)});
}

}
