#include "rt/gpu/EventDispatcher.h"
#include <algorithm>

namespace rt::gpu {

EventDispatcher::ListenerPtr EventDispatcher::addEventListener(const std::string& type, ListenerPtr listener) {
    if (!listener) return listener;
    auto& list = _listeners[type];
    if (std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
    return listener;
}

void EventDispatcher::removeEventListener(const std::string& type, const ListenerPtr& listener) {
    auto it = _listeners.find(type);
    if (it == _listeners.end()) return;
    std::erase(it->second, listener);
    if (it->second.empty()) _listeners.erase(it);
}

void EventDispatcher::removeEventListeners(const std::string& type) { _listeners.erase(type); }

void EventDispatcher::removeEventListeners() { _listeners.clear(); }

bool EventDispatcher::hasEventListener(const std::string& type) const { return _listeners.contains(type); }

bool EventDispatcher::isRegistered(const std::string& type, const ListenerPtr& listener) const {
    auto it = _listeners.find(type);
    return it != _listeners.end() && std::find(it->second.begin(), it->second.end(), listener) != it->second.end();
}

void EventDispatcher::invokeListeners(Event& event) {
    auto it = _listeners.find(event.type());
    if (it == _listeners.end()) return;
    // A snapshot, so listeners may add or remove listeners while they run.
    const std::vector<ListenerPtr> snapshot = it->second;
    event._currentTarget = this;
    for (const auto& listener : snapshot) {
        if (event.isImmediatePropagationStopped()) break;
        if (isRegistered(event.type(), listener)) (*listener)(event);
    }
}

void EventDispatcher::collectBubbleChain(std::vector<std::shared_ptr<EventDispatcher>>&) {}

void EventDispatcher::dispatchEvent(Event& event) {
    const auto self = retainForDispatch();
    event._target = this;
    event._stopsPropagation = false;
    event._stopsImmediately = false;
    std::vector<std::shared_ptr<EventDispatcher>> chain;
    if (event.bubbles()) collectBubbleChain(chain);
    invokeListeners(event);
    for (const auto& next : chain) {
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
