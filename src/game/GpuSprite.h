#pragma once
#include <functional>

#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Sprite.h"

// The root of the scene graph. When it joins the stage it publishes itself as
// GameScreen::gpuBase and runs the application's start handler.
class GpuSprite : public rt::gpu::Sprite {
public:
    // Run once when the root joins the stage; the shell sets it before it starts the scene graph.
    static inline std::function<void()> onStart = [] {};

    GpuSprite();
    void dispose() override;

private:
    void onAddedToStage();
    void onRemovedFromStage();

    rt::gpu::EventDispatcher::ListenerPtr _addedListener;
    rt::gpu::EventDispatcher::ListenerPtr _removedListener;
};
