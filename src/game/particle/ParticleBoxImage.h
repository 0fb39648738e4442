#pragma once
#include <memory>
#include <vector>

#include "game/particle/ParticleImage.h"
#include "rt/tween/Handle.h"

namespace rt::gpu {
class Quad;
}

// A white frame two pixels thick, centred on the sprite's origin, that grows and fades out on
// the tween clock and then raises particleFinished. A frame too thin for a border is one filled
// quad; an empty one draws nothing.
class ParticleBoxImage : public ParticleImage {
public:
    void initialize(double width, double height, double seconds, double scale, double alpha);
    void finalize() override;

    const std::vector<std::shared_ptr<rt::gpu::Quad>>& quads() const { return _quads; }

private:
    std::vector<std::shared_ptr<rt::gpu::Quad>> _quads;
    rt::tween::Handle _tween;
};
