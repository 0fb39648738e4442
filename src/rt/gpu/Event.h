#pragma once
#include <any>
#include <string>

namespace rt::gpu {

class EventDispatcher;

// An event of the scene graph. The system derives its own event classes from it.
// target and currentTarget are valid while the event is being dispatched.
class Event {
public:
    static inline const std::string ADDED = "added";
    static inline const std::string ADDED_TO_STAGE = "addedToStage";
    static inline const std::string REMOVED = "removed";
    static inline const std::string REMOVED_FROM_STAGE = "removedFromStage";
    static inline const std::string ENTER_FRAME = "enterFrame";
    static inline const std::string RESIZE = "resize";
    static inline const std::string TRIGGERED = "triggered";
    static inline const std::string TOUCH = "touch";
    static inline const std::string COMPLETE = "complete";

    explicit Event(std::string type, bool bubbles = false, std::any data = {});
    virtual ~Event() = default;

    const std::string& type() const { return _type; }
    bool bubbles() const { return _bubbles; }
    const std::any& data() const { return _data; }
    void setData(std::any data) { _data = std::move(data); }

    EventDispatcher* target() const { return _target; }
    EventDispatcher* currentTarget() const { return _currentTarget; }

    void stopPropagation() { _stopsPropagation = true; }            // finish this object's listeners, then stop
    void stopImmediatePropagation() { _stopsImmediately = true; }   // stop before the next listener
    bool isPropagationStopped() const { return _stopsPropagation || _stopsImmediately; }
    bool isImmediatePropagationStopped() const { return _stopsImmediately; }

private:
    friend class EventDispatcher;
    std::string _type;
    bool _bubbles;
    std::any _data;
    EventDispatcher* _target = nullptr;
    EventDispatcher* _currentTarget = nullptr;
    bool _stopsPropagation = false;
    bool _stopsImmediately = false;
};

}
