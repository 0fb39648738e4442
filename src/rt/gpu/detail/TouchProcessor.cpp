/*
 * Hit-tests only when a finger goes down and keeps its Touch by id, so later phases reach the
 * object found then.
 */
#include "rt/gpu/detail/TouchProcessor.h"
#include "rt/gpu/Stage.h"
#include "rt/gpu/TouchEvent.h"

namespace rt::gpu::detail {

void TouchProcessor::process(int id, TouchPhase phase, const Point& at) {
    auto stage = _stage.lock();
    if (!stage) return;
    std::shared_ptr<Touch> touch;
    if (phase == TouchPhase::Began) {
        touch = std::make_shared<Touch>(id, phase, at.x, at.y, stage->hitTest(at));
        _touches[id] = touch;
    } else if (auto it = _touches.find(id); it != _touches.end()) {
        touch = it->second;
        touch->update(phase, at.x, at.y);
    }
    if (!touch) return;
    // Erased before the dispatch, so handlers already see activeTouches() without the ended
    // finger; the local shared_ptr keeps the touch alive for the event.
    if (phase == TouchPhase::Ended) _touches.erase(id);
    auto target = touch->target();
    if (!target) return;
    // The changed touch first, then the other fingers that are down, for gestures.
    std::vector<std::shared_ptr<Touch>> touches{touch};
    for (const auto& [otherId, other] : _touches)
        if (other != touch) touches.push_back(other);
    TouchEvent event(std::move(touches));
    target->dispatchEvent(event);
}

}
