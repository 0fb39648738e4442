#pragma once
#include <utility>

#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Sprite.h"

// A sprite that paints its own parts. A change stores the new value and paints once on the next
// frame that reaches it, however many changes come in between; a direct call of build paints at
// once and drops the waiting paint.
class GpuPaintedSprite : public rt::gpu::Sprite {
public:
    ~GpuPaintedSprite() override;

    // Removes every listener (a waiting paint with them), releases the painted parts, detaches
    // and disposes.
    void dispose() override;

protected:
    GpuPaintedSprite();

    // Paints now. Each paint begins with cancelBuild, so a waiting paint does not follow it.
    virtual void build() = 0;
    virtual void releaseParts() = 0;

    // Stores a changed value and schedules a paint; an equal value changes nothing.
    template <typename T>
    void change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        scheduleBuild();
    }
    // Stores the value and schedules a paint, with no test for an equal one.
    template <typename T>
    void store(T& field, T value) {
        field = std::move(value);
        scheduleBuild();
    }
    void scheduleBuild();
    void cancelBuild();

private:
    rt::gpu::EventDispatcher::ListenerPtr _buildListener;   // the waiting paint, if any
};
