#pragma once
#include <memory>

namespace rt::gpu {
class Quad;
class Stage;
}

// The transparent, touch-taking quad a modal sheet lays on the scene graph's stage beneath itself,
// as large as the viewport, so that no touch outside the sheet reaches what lies under it. Also
// the stage facts the sheets size themselves from.
class GpuMenuBacking {
public:
    GpuMenuBacking();                 // sized to the viewport; throws std::runtime_error without a scene graph
    ~GpuMenuBacking();                // takes the quad off the stage and releases it
    GpuMenuBacking(const GpuMenuBacking&) = delete;
    GpuMenuBacking& operator=(const GpuMenuBacking&) = delete;

    void raise();                     // onto the stage at the top, unless it is on the stage already
    void remove();                    // off the stage
    void fitViewport();
    const std::shared_ptr<rt::gpu::Quad>& quad() const { return _quad; }

    // The running scene graph's stage; throws std::runtime_error when there is none.
    static std::shared_ptr<rt::gpu::Stage> stage();
    static double shortSide();        // min(stage width, stage height)

private:
    std::shared_ptr<rt::gpu::Quad> _quad;
};
