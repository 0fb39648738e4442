/*
 * Advances a spawner one time step: it spawns through the generateImage hook, updates the images,
 * drops the finished ones and then tests for the end, so the last removal can finish it in the
 * same update.
 */
#include "game/particle/Particle.h"

#include "rt/gpu/DisplayObjectContainer.h"

Particle::Particle(std::shared_ptr<rt::gpu::DisplayObjectContainer> container) : _container(std::move(container)) {}

void Particle::update(int ms) {
    if (!_playing) return;
    _curTime = ms;
    _elapsedTime += ms;
    if (_elapsedTime < generateTime) {
        onBeforeGenerate(*this);
        generateImage();
    }
    // Walking backwards keeps the indexes still to visit valid after an erase.
    for (size_t i = _images.size(); i-- > 0;) {
        const auto image = _images[i];
        image->update(ms);
        if (!image->particleFinished) continue;
        image->removeFromParent();
        removeImage(image);
        _images.erase(_images.begin() + std::ptrdiff_t(i));
    }
    if (!_finished) _finished = checkFinished();
}

void Particle::rewind() {
    while (!_images.empty()) {
        const auto image = _images.back();
        _images.pop_back();
        image->removeFromParent();
        removeImage(image);
    }
    _elapsedTime = 0;
    _playing = false;
    _finished = false;
}
