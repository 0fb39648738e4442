#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "game/particle/ParticleImage.h"

namespace rt::gpu {
class DisplayObjectContainer;
}

// A spawner driven by time: it is no display object itself, it puts the images it spawns into
// its container and advances them. It spawns while its elapsed time is below generateTime, then
// drains its images, then reports itself finished (polled, never announced).
class Particle {
public:
    explicit Particle(std::shared_ptr<rt::gpu::DisplayObjectContainer> container);
    virtual ~Particle() = default;
    Particle(const Particle&) = delete;
    Particle& operator=(const Particle&) = delete;

    virtual void play() { _playing = true; }
    void pause() { _playing = false; }
    // Advances the spawner by ms milliseconds; nothing while it is not playing.
    void update(int ms);
    // Takes every image away, newest first, and puts the spawner back to its start, stopped.
    void rewind();
    // Releases what the spawner still holds.
    virtual void finalize() {}

    bool playing() const { return _playing; }
    bool finished() const { return _finished; }
    int elapsedTime() const { return _elapsedTime; }
    const std::vector<std::shared_ptr<ParticleImage>>& images() const { return _images; }

    int generateTime = 1500;   // spawning happens while the elapsed time is below this, ms
    std::function<void(Particle&)> onBeforeGenerate = [](Particle&) {};

protected:
    virtual void generateImage() {}
    virtual void removeImage(const std::shared_ptr<ParticleImage>& image) { (void)image; }
    virtual bool checkFinished() const { return _elapsedTime >= generateTime && _images.empty(); }

    std::shared_ptr<rt::gpu::DisplayObjectContainer> _container;
    std::vector<std::shared_ptr<ParticleImage>> _images;   // the live ones, oldest first
    int _curTime = 0;                                      // the time step of the current update

private:
    int _elapsedTime = 0;
    bool _playing = false;
    bool _finished = false;
};
