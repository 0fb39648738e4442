#include "rt/gpu/ParticleSystem.h"
#include "rt/gpu/detail/Painter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "rt/gpu/Texture.h"

namespace rt::gpu {

namespace {

std::shared_ptr<Texture> required(std::shared_ptr<Texture> texture) {
    if (!texture) throw std::invalid_argument("particle system: no texture");
    return texture;
}

uint32_t packed(const ParticleColor& c) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return byte(c.alpha) << 24 | byte(c.red) << 16 | byte(c.green) << 8 | byte(c.blue);
}

// Half the width and height of a particle drawn `size` pixels wide with the texture's aspect.
Point halfExtent(const Particle& p, const Texture& texture) {
    double half = p.size / 2.0;
    double aspect = texture.width() > 0 ? texture.height() / texture.width() : 1;
    return {half, half * aspect};
}

}

ParticleSystem::ParticleSystem(ParticleConfig config, std::shared_ptr<Texture> texture,
                               ParticleEmitter::Random random)
    : _emitter(std::move(config), std::move(random)), _texture(required(std::move(texture))) {
    const auto& c = _emitter.config();
    setBlendMode(blendModeForFactors(c.blendFuncSource, c.blendFuncDestination));
}

void ParticleSystem::start(double duration) { _emitter.start(duration); }

void ParticleSystem::stop(bool clearParticles) {
    const bool shown = numParticles() > 0;
    _emitter.stop(clearParticles);
    if (shown && numParticles() == 0) setRequiresRedraw();
}

void ParticleSystem::setTexture(std::shared_ptr<Texture> texture) { assignShown(_texture, required(std::move(texture))); }

// Particles move every step they live; the step after the last one died draws them gone.
double ParticleSystem::advanceTime(double seconds) {
    const bool shown = numParticles() > 0;
    const bool completed = _emitter.advanceTime(seconds);
    if (shown || numParticles() > 0) setRequiresRedraw();
    if (completed) {
        // A listener may drop the last owner; keep this object alive until the dispatch is over.
        auto self = weak_from_this().lock();
        dispatchEventWith(Event::COMPLETE);
    }
    return 0;
}

Rectangle ParticleSystem::bounds(const DisplayObject* targetSpace) const {
    Matrix toTarget = getTransformationMatrix(targetSpace);
    const auto& particles = _emitter.particles();
    if (particles.empty()) {
        Point at = toTarget.transform({_emitter.emitterX(), _emitter.emitterY()});
        return {at.x, at.y, 0, 0};
    }
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const auto& p : particles) {
        // The circle round a rotated particle is a box that holds it at any angle.
        Point half = halfExtent(p, *_texture);
        double r = std::hypot(half.x, half.y);
        left = std::min(left, p.x - r);
        top = std::min(top, p.y - r);
        right = std::max(right, p.x + r);
        bottom = std::max(bottom, p.y + r);
    }
    return toTarget.transformBounds({left, top, right - left, bottom - top});
}

// Particles are decoration: touches pass through them to what lies below.
bool ParticleSystem::hitsContent(const Point&) const { return false; }

void ParticleSystem::render(detail::Painter& painter) {
    const auto& particles = _emitter.particles();
    if (particles.empty()) return;
    _vertices.clear();
    _indices.clear();
    for (const auto& p : particles) {
        Point half = halfExtent(p, *_texture);
        float cos = std::cos(p.rotation), sin = std::sin(p.rotation);
        float ax = static_cast<float>(half.x), ay = static_cast<float>(half.y);
        uint32_t color = packed(p.color);
        int base = static_cast<int>(_vertices.size());
        auto corner = [&](float dx, float dy, float u, float v) {
            _vertices.push_back({p.x + dx * cos - dy * sin, p.y + dx * sin + dy * cos, color, u, v});
        };
        corner(-ax, -ay, 0, 0);
        corner(ax, -ay, 1, 0);
        corner(-ax, ay, 0, 1);
        corner(ax, ay, 1, 1);
        for (int i : {0, 1, 2, 1, 3, 2}) _indices.push_back(base + i);
    }
    painter.addTriangles(_texture.get(), _vertices, _indices);
}

}
