#pragma once
#include <any>
#include <limits>
#include <string>

#include "rt/gpu/Event.h"

// The framework's vocabulary of event types, shared by both of its event classes so that a
// listener can compare the type string against either class's constant.
struct QuorvaneEventTypes {
    static inline const std::string GETITEM = "getitem";
    static inline const std::string DISAPPEAR = "disappear";
    static inline const std::string MISS = "miss";
    static inline const std::string OPENED = "opened";
    static inline const std::string CLOSED = "closed";
    static inline const std::string SCRSIZE = "scrsize";
    static inline const std::string LOADED = "loaded";
    static inline const std::string ERROR = "error";
    static inline const std::string SLIDER = "slider";
    static inline const std::string MOVE = "move";
    static inline const std::string MOUSEOVER = "quorvane_mouseover";
    static inline const std::string CLICK = "quorvane_click";
    static inline const std::string RESIZED = "quorvane_resized";
    static inline const std::string PAUSED = "quorvane_paused";
    static inline const std::string GAMEOVER = "quorvane_gameover";
    static inline const std::string PAIDARK = "quorvane_paidark";
    static inline const std::string HIT = "quorvane_hit";
    static inline const std::string FINISH = "quorvane_finish";
    static inline const std::string EMPTY = "quorvane_empty";
    static inline const std::string EFFECTLOW = "quorvane_effectlow";
    static inline const std::string DEAD = "quorvane_dead";
    static inline const std::string RESETWINPOS = "quorvane_resetwinpos";
    static inline const std::string TURNUP = "quorvane_turnup";
    static inline const std::string TURNDOWN = "quorvane_turndown";
    static inline const std::string METERCHANGED = "quorvane_meterchanged";
    static inline const std::string LEVELUP = "quorvane_levelup";
    static inline const std::string GOAL = "quorvane_goal";
    static inline const std::string FRAMECHANGED = "quorvane_framechanged";
    static inline const std::string SAVE = "quorvane_save";
    static inline const std::string SAVECONFIG = "quorvane_saveconfig";
    static inline const std::string APPACTIVE = "quorvane_appactive";
    static inline const std::string APPDEACTIVE = "quorvane_appdeactive";
    static inline const std::string PICTURECREATED = "quorvane_picturecreated";
    static inline const std::string RESUME = "quorvane_resume";
    static inline const std::string REBUILD = "quorvane_rebuild";
    static inline const std::string SCRSIZECHANGEABLE = "quorvane_scrsizechangeable";
    static inline const std::string BGMVOLCHANGED = "quorvane_bgmvolchanged";
    static inline const std::string SEVOLCHANGED = "quorvane_sevolchanged";
    static inline const std::string WEBCLOSE = "quorvane_webclose";
};

// An event of the framework's plain dispatchers (loaders, the command list, the overlay and room
// layers' private dispatchers). Sent on an rt::gpu::EventDispatcher; the runtime's event has no
// cancelable flag or phase of its own, so this class carries them.
class QuorvaneEvent : public rt::gpu::Event, public QuorvaneEventTypes {
public:
    static constexpr int CAPTURING_PHASE = 1;
    static constexpr int AT_TARGET = 2;
    static constexpr int BUBBLING_PHASE = 3;

    // object: the sender as a rule; for "getitem" the hit items, for "miss" nothing.
    QuorvaneEvent(std::any object, std::string type, bool bubbles = false, bool cancelable = false);

    const std::any& object() const { return _object; }
    // The sender, when it was given as a T (a pointer or a shared pointer); a default T otherwise.
    template <typename T>
    T objectAs() const {
        auto* value = std::any_cast<T>(&_object);
        return value ? *value : T{};
    }

    bool cancelable() const { return _cancelable; }
    // At the target until a dispatch carries the event on to an ancestor.
    int eventPhase() const;
    std::string toString() const;

    double xInRoom = std::numeric_limits<double>::quiet_NaN();
    double yInRoom = std::numeric_limits<double>::quiet_NaN();
    double nValue = std::numeric_limits<double>::quiet_NaN();

private:
    std::any _object;
    bool _cancelable;
};
