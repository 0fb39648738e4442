#pragma once
#include <any>
#include <limits>
#include <cstdint>
#include <string>

#include "game/QuorvaneEvent.h"
#include "rt/gpu/Event.h"

// An event of the scene-graph controls (toolbar, menus, dialogs, pickers) and the item player,
// with the same type strings as QuorvaneEvent and the chosen entry of a menu or dialog.
class QuorvaneGpuEvent : public rt::gpu::Event, public QuorvaneEventTypes {
public:
    QuorvaneGpuEvent(std::any object, std::string type, bool bubbles = false);

    const std::any& object() const { return _object; }
    template <typename T>
    T objectAs() const {
        auto* value = std::any_cast<T>(&_object);
        return value ? *value : T{};
    }

    std::string toString() const;

    double xInRoom = std::numeric_limits<double>::quiet_NaN();
    double yInRoom = std::numeric_limits<double>::quiet_NaN();
    double nValue = std::numeric_limits<double>::quiet_NaN();
    int32_t index = 0;

private:
    std::any _object;
};
