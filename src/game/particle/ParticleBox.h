#pragma once
#include "game/particle/Particle.h"

// Spawns growing, fading white frames (ParticleBoxImage) round a centre at a fixed interval.
class ParticleBox : public Particle {
public:
    explicit ParticleBox(std::shared_ptr<rt::gpu::DisplayObjectContainer> container);

    void play() override;
    void finalize() override;

    double x = 0;            // centre of the frames in the container's coordinates
    double y = 0;
    double width = 100;      // a frame's size at its start
    double height = 100;
    double toscale = 2;      // the scale a frame grows to
    double delay = 0.3;      // seconds of one frame's growth and fade
    int timeForOne = 200;    // spawn interval, ms
    double alpha = 0.5;      // a frame's alpha at its start

protected:
    void generateImage() override;

private:
    int _timeForGen = 0;     // time collected towards the next spawn, ms
};
