#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "rt/gpu/Event.h"

namespace rt::gpu {

// Sends events to listeners registered by type. A listener's identity is its shared pointer:
// adding the same pointer twice for one type keeps one registration, and the pointer removes it.
// Usable on its own or as the base of every display object, where events may bubble to parents.
class EventDispatcher {
public:
    using Listener = std::function<void(Event&)>;
    using ListenerPtr = std::shared_ptr<Listener>;

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher() = default;

    static ListenerPtr makeListener(Listener fn) { return std::make_shared<Listener>(std::move(fn)); }

    // Returns the listener, so a caller can keep it and remove it later.
    ListenerPtr addEventListener(const std::string& type, ListenerPtr listener);
    ListenerPtr addEventListener(const std::string& type, Listener fn) { return addEventListener(type, makeListener(std::move(fn))); }
    void removeEventListener(const std::string& type, const ListenerPtr& listener);
    void removeEventListeners(const std::string& type);     // all listeners of one type
    void removeEventListeners();                             // every listener
    bool hasEventListener(const std::string& type) const;
    // Changes whenever an enter-frame listener is added or removed anywhere, so that the stage
    // looks for them again only then.
    static uint64_t enterFrameListenersVersion() { return s_enterFrameListenersVersion; }

    // Runs the target's listeners in the order added, then, for a bubbling event, those of each
    // ancestor. A listener removed during the dispatch is not run afterwards; one added during it
    // is first run by the next dispatch. Dispatching allocates nothing.
    virtual void dispatchEvent(Event& event);
    void dispatchEventWith(const std::string& type, bool bubbles = false, std::any data = {});

protected:
    // The chain a bubbling event travels after this object, nearest first; kept alive by the caller.
    virtual void collectBubbleChain(std::vector<std::shared_ptr<EventDispatcher>>& chain);
    // Keeps the object alive while its listeners run (a listener may release the last owner).
    virtual std::shared_ptr<const void> retainForDispatch() const { return nullptr; }
    void invokeListeners(Event& event);

private:
    // While listeners run, removal only empties their slots, so the lists being walked keep their
    // places; the slots are dropped when the outermost dispatch on this object ends.
    void dropEmptySlots();
    struct DispatchScope;

    static inline uint64_t s_enterFrameListenersVersion = 0;

    std::map<std::string, std::vector<ListenerPtr>> _listeners;
    int _dispatchDepth = 0;
    bool _hasEmptySlots = false;
};

}
