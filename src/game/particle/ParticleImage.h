#pragma once
#include "rt/gpu/Sprite.h"

// One image a spawner put out: it plays its own animation and raises particleFinished when done;
// the spawner polls the flag and takes the image away.
class ParticleImage : public rt::gpu::Sprite {
public:
    bool particleFinished = false;

    // Called by the spawner every frame with the frame time.
    virtual void update(int ms) { (void)ms; }
    // Stops whatever the image still runs and releases what it built.
    virtual void finalize() {}
};
