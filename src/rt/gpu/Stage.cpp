/*
 * Holds the stage's size and colour, gathers all redraw requests into one flag, and hands out the
 * enter-frame event. Changes arrive at passRedrawUp(), which calls the owner's callback only when
 * the flag goes from down to up. Enter-frame works from a cached list of weak references, rebuilt
 * when either version counter has moved.
 */
#include "rt/gpu/Stage.h"
#include "rt/gpu/EnterFrameEvent.h"

namespace rt::gpu {

Stage::Stage(int width, int height, uint32_t color) : _stageWidth(width), _stageHeight(height), _color(color & 0xFFFFFF) {}

void Stage::setStageSize(int width, int height) {
    if (width == _stageWidth && height == _stageHeight) return;
    _stageWidth = width;
    _stageHeight = height;
    passRedrawUp();
}

// The stage's colour fills the window even while the stage itself is hidden.
void Stage::setColor(uint32_t rgb) {
    if ((rgb & 0xFFFFFF) == _color) return;
    _color = rgb & 0xFFFFFF;
    passRedrawUp();
}

void Stage::passRedrawUp() {
    // Ten changes between two draws call back once; the flag must be cleared before the next
    // change can ask for a frame again.
    if (_requiresRedraw) return;
    _requiresRedraw = true;
    if (_onRequiresRedraw) _onRequiresRedraw();
}

void Stage::advanceTime(double seconds) {
    // The remembered versions start at the largest 64-bit value, so the first call collects.
    if (_foundTreeVersion != treeVersion() || _foundListenersVersion != enterFrameListenersVersion()) {
        _frameListenersFound.clear();
        collectEnterFrameListeners(*this);
        _foundTreeVersion = treeVersion();
        _foundListenersVersion = enterFrameListenersVersion();
    }
    _frameListeners.clear();
    // Strong references keep each listener alive until all have run, even if a handler removes it;
    // one removed midway still gets this frame's event.
    for (const auto& found : _frameListenersFound)
        if (auto object = found.lock()) _frameListeners.push_back(std::move(object));
    EnterFrameEvent event(seconds);
    for (const auto& object : _frameListeners) object->dispatchEvent(event);
    _frameListeners.clear();
}

void Stage::collectEnterFrameListeners(DisplayObject& object) {
    if (object.hasEventListener(Event::ENTER_FRAME)) _frameListenersFound.push_back(object.weak_from_this());
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object))
        for (const auto& child : container->children()) collectEnterFrameListeners(*child);
}

std::shared_ptr<DisplayObject> Stage::hitTest(const Point& local) {
    if (!visible() || !touchable()) return nullptr;
    if (auto hit = DisplayObjectContainer::hitTest(local)) return hit;
    // The children have been tried by now, so bare stage area yields the stage and points outside
    // it yield null.
    return Rectangle{0, 0, double(_stageWidth), double(_stageHeight)}.contains(local) ? shared_from_this() : nullptr;
}

Rectangle Stage::bounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformBounds({0, 0, double(_stageWidth), double(_stageHeight)});
}

}
