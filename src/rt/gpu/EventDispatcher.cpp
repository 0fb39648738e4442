/*
 * Stores listeners by type and runs them for a target and then for its bubble chain. Removal
 * always empties slots first; they are dropped at once when the object is idle, otherwise when its
 * outermost dispatch ends. That lets listeners add, remove or dispatch again while a list is being
 * walked.
 */
#include "rt/gpu/EventDispatcher.h"
#include <algorithm>

namespace rt::gpu {

EventDispatcher::ListenerPtr EventDispatcher::addEventListener(const std::string& type, ListenerPtr listener) {
    if (!listener) return listener;
    auto& list = _listeners[type];
    // A repeated registration returns before the version is raised, so the stage is not made to
    // look for listeners again.
    if (std::find(list.begin(), list.end(), listener) != list.end()) return listener;
    list.push_back(listener);
    if (type == Event::ENTER_FRAME) ++s_enterFrameListenersVersion;
    return listener;
}

void EventDispatcher::removeEventListener(const std::string& type, const ListenerPtr& listener) {
    auto it = _listeners.find(type);
    if (it == _listeners.end() || !listener) return;
    auto slot = std::find(it->second.begin(), it->second.end(), listener);
    if (slot == it->second.end()) return;
    if (type == Event::ENTER_FRAME) ++s_enterFrameListenersVersion;
    // Erasing here would shift later listeners under a running loop and make it skip one.
    slot->reset();
    _hasEmptySlots = true;
    if (_dispatchDepth == 0) dropEmptySlots();
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    auto it = _listeners.find(type);
    if (it == _listeners.end()) return;
    if (type == Event::ENTER_FRAME) ++s_enterFrameListenersVersion;
    for (auto& slot : it->second) slot.reset();
    _hasEmptySlots = true;
    if (_dispatchDepth == 0) dropEmptySlots();
}

void EventDispatcher::removeEventListeners() {
    for (auto& [type, list] : _listeners) {
        if (type == Event::ENTER_FRAME) ++s_enterFrameListenersVersion;
        for (auto& slot : list) slot.reset();
    }
    _hasEmptySlots = true;
    if (_dispatchDepth == 0) dropEmptySlots();
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = _listeners.find(type);
    // Slots emptied during a dispatch do not count, so the answer is right even before they are
    // dropped.
    return it != _listeners.end() && std::any_of(it->second.begin(), it->second.end(), [](const auto& l) { return bool(l); });
}

// Must run only at depth 0: it erases map nodes, and invokeListeners holds a reference into one.
void EventDispatcher::dropEmptySlots() {
    if (!_hasEmptySlots) return;
    for (auto it = _listeners.begin(); it != _listeners.end();) {
        std::erase(it->second, nullptr);
        it = it->second.empty() ? _listeners.erase(it) : std::next(it);
    }
    _hasEmptySlots = false;
}

struct EventDispatcher::DispatchScope {
    explicit DispatchScope(EventDispatcher& d) : dispatcher(d) { ++dispatcher._dispatchDepth; }
    // Being a destructor, it lowers the depth even when a listener throws. In nested dispatches
    // only the outermost one reaches 0 and cleans up.
    ~DispatchScope() {
        if (--dispatcher._dispatchDepth == 0) dispatcher.dropEmptySlots();
    }
    EventDispatcher& dispatcher;
};

void EventDispatcher::invokeListeners(Event& event) {
    auto it = _listeners.find(event.type());
    if (it == _listeners.end()) return;
    // Walked by index up to the length it had at the start: listeners added meanwhile wait for
    // the next dispatch, and map nodes stay put while a dispatch runs, so the list survives.
    const std::vector<ListenerPtr>& list = it->second;
    // With 3 listeners, a fourth added by the first is left out, as count stays 3.
    const size_t count = list.size();
    event._currentTarget = this;
    DispatchScope scope(*this);
    for (size_t i = 0; i < count && !event.isImmediatePropagationStopped(); ++i) {
        // Held while it runs: a listener that removes itself is not destroyed under its caller.
        const ListenerPtr listener = list[i];
        if (listener) (*listener)(event);
    }
}

void EventDispatcher::collectBubbleChain(std::vector<std::shared_ptr<EventDispatcher>>&) {}

void EventDispatcher::dispatchEvent(Event& event) {
    // Must outlive the listener calls, because the depth counter is still touched after the last
    // one returns.
    const auto self = retainForDispatch();
    event._target = this;
    // Cleared here so that the same event can be sent again, as a broadcast does.
    event._stopsPropagation = false;
    event._stopsImmediately = false;
    std::vector<std::shared_ptr<EventDispatcher>> chain;
    // Gathered before any listener runs, so moving the target to another parent meanwhile does not
    // change the route.
    if (event.bubbles()) collectBubbleChain(chain);
    invokeListeners(event);
    for (const auto& next : chain) {
        // Tested between objects, so stopPropagation lets the current object's remaining listeners
        // finish.
        if (event.isPropagationStopped()) break;
        next->invokeListeners(event);
    }
    event._currentTarget = nullptr;
}

void EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, std::any data) {
    Event event(type, bubbles, std::move(data));
    dispatchEvent(event);
}

}
