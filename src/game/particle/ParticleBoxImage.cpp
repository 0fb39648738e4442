/*
 * Builds the frame from quads and lets one tween on the main juggler grow and fade it; its
 * completion raises the flag that Particle::update polls.
 */
#include "game/particle/ParticleBoxImage.h"

#include <cmath>

#include "general/CGUtil.h"
#include "rt/gpu/Quad.h"
#include "rt/tween/Juggler.h"
#include "rt/tween/Tween.h"

namespace {
constexpr int FRAME_BORDER = 2;
constexpr uint32_t FRAME_COLOR = 0xFFFFFF;
}

void ParticleBoxImage::initialize(double width, double height, double seconds, double scale, double alpha) {
    setAlpha(alpha);
    setTouchable(false);
    const int w = int(std::lround(width));
    const int h = int(std::lround(height));
    // shared_from_this requires that a shared_ptr already owns the image.
    auto self = std::static_pointer_cast<ParticleBoxImage>(shared_from_this());
    // Whole-number halves: a width of 101 spans -50 to 51.
    _quads = CGUtil::createFrameRect(self, -w / 2, -h / 2, w, h, FRAME_BORDER, FRAME_COLOR);
    auto tween = rt::tween::Tween::create(self, seconds, rt::tween::Easing::Linear);
    tween->scaleTo(scale).fadeTo(0).onComplete([this] {
        _tween.cancel();
        particleFinished = true;
    });
    _tween = rt::tween::Juggler::main().add(tween);
}

void ParticleBoxImage::finalize() {
    // Cancelled first, because the completion callback holds a bare this.
    _tween.cancel();
    for (const auto& quad : _quads) quad->removeFromParent(true);
    _quads.clear();
    dispose();
}
