/*
 * Turns elapsed time into evenly spaced frames and hands each its size, growth and fade.
 */
#include "game/particle/ParticleBox.h"

#include "game/particle/ParticleBoxImage.h"
#include "rt/gpu/DisplayObjectContainer.h"

ParticleBox::ParticleBox(std::shared_ptr<rt::gpu::DisplayObjectContainer> container) : Particle(std::move(container)) {}

void ParticleBox::play() {
    Particle::play();
    _timeForGen = 0;
}

void ParticleBox::generateImage() {
    _timeForGen += _curTime;
    // Long steps spawn several frames and keep the rest: 450 ms at an interval of 200 gives two,
    // with 50 left. An interval of zero would never end the loop.
    while (timeForOne > 0 && _timeForGen >= timeForOne) {
        auto image = std::make_shared<ParticleBoxImage>();
        _images.push_back(image);
        image->setX(x);
        image->setY(y);
        if (_container) _container->addChild(image);
        image->initialize(width, height, delay, toscale, alpha);
        _timeForGen -= timeForOne;
    }
}

void ParticleBox::finalize() {
    for (const auto& image : _images) {
        image->removeFromParent();
        image->finalize();
    }
    _images.clear();
    Particle::finalize();
}
