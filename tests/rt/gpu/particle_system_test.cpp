/*
 * Tests the particle system as a display object: stepped by a juggler or by hand, sending an event
 * when an emission ends, drawn on a software canvas and measured for its bounds. The helpers build
 * a system with a white texture and a random source fixed at 0.5, so no variance enters and each
 * result can be worked out. A system has to be started before time adds particles to it.
 */
#include <gtest/gtest.h>

#include "SoftwareCanvas.h"
#include "rt/gpu/ParticleSystem.h"
#include "rt/gpu/Stage.h"
#include "rt/gpu/Texture.h"
#include "rt/tween/Juggler.h"
#include "support/TestPaths.h"

using namespace rt::gpu;

namespace {

// White leaves the particles' own colours unaltered when they tint the texture.
std::shared_ptr<Texture> whiteDot(int size = 4) {
    return Texture::fromBitmapData(rt::draw::BitmapData(size, size, true, 0xFFFFFFFF));
}

// Still particles, 8 alive at a time, each 4 px wide, red turning to blue over one second.
ParticleConfig stillConfig() {
    ParticleConfig c;
    c.maxParticles = 8;
    c.particleLifespan = 1;
    c.startParticleSize = 4;
    c.finishParticleSize = 4;
    c.startColor = {1, 0, 0, 1};
    // Alpha stays at 1, so a particle fully covers those drawn before it.
    c.finishColor = {0, 0, 1, 1};
    return c;
}

std::shared_ptr<ParticleSystem> systemAt(double x, double y, ParticleConfig config = stillConfig()) {
    auto system = std::make_shared<ParticleSystem>(std::move(config), whiteDot(), [] { return 0.5; });
    system->setEmitterX(x);
    system->setEmitterY(y);
    return system;
}

}

TEST(ParticleSystem, RunsOnAJugglerUntilTakenOff) {
    rt::tween::Juggler juggler;
    auto system = systemAt(0, 0);
    auto handle = juggler.add(system);
    system->start();
    juggler.advance(0.25);
    EXPECT_EQ(system->numParticles(), 2);
    // Five seconds are five lifetimes, enough to show that particles dying does not take the
    // system off its juggler.
    for (int i = 0; i < 20; ++i) juggler.advance(0.25);
    EXPECT_TRUE(juggler.contains(system)) << "an endless emitter stays on its clock";

    juggler.remove(system);
    int left = system->numParticles();
    juggler.advance(0.25);
    EXPECT_EQ(system->numParticles(), left) << "frozen off the clock";
}

TEST(ParticleSystem, SendsCompleteOnceAfterATimedEmission) {
    auto system = systemAt(0, 0);
    int completes = 0;
    system->addEventListener(Event::COMPLETE, [&](Event&) { ++completes; });
    system->start(0.25);
    // Two particles are due, at 0 and 0.125 s, so the last one dies at 1.125 s. The loop goes on
    // to 1.5 s to catch a repeated event.
    for (int i = 0; i < 12; ++i) system->advanceTime(0.125);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(system->numParticles(), 0);

    system->start(0.25);
    system->advanceTime(0.25);
    system->stop(true);
    // The event comes with this step, not from stop itself.
    system->advanceTime(0.125);
    EXPECT_EQ(completes, 2) << "cleared particles end the emission too";
}

TEST(ParticleSystem, DrawsEveryParticleInOneBatch) {
    auto stage = std::make_shared<Stage>(64, 64);
    auto system = systemAt(20, 30);
    stage->addChild(system);
    system->start();
    system->advanceTime(0.5);   // four particles, all at the emitter, the oldest half way to blue
    ASSERT_EQ(system->numParticles(), 4);

    SoftwareCanvas canvas(64, 64);
    EXPECT_EQ(canvas.draw(*stage), 1);
    uint32_t c = canvas.rgb(20, 30);
    // The newest is 0.125 s old, so red has only fallen to 0.875, about 0xDF. Drawn in the
    // opposite order, the oldest would cover it with an even mix.
    EXPECT_GT(c >> 16 & 0xFF, 0x80) << "the newest particle is drawn last, still mostly red";
    EXPECT_EQ(canvas.rgb(20, 35), 0x000000u) << "4 px wide, centred on the emitter";
    EXPECT_EQ(canvas.rgb(25, 30), 0x000000u);
}

TEST(ParticleSystem, BlendModeComesFromTheConfigFactors) {
    auto config = ParticleConfig::fromFile(testpaths::sourceData("gpu/particles/burst.pex"));
    // The texture named in the file is not used; the helper always passes its white one, as only
    // the factors matter.
    EXPECT_EQ(systemAt(0, 0, config)->blendMode(), BlendMode::Add);   // source alpha, destination one
    EXPECT_EQ(systemAt(0, 0)->blendMode(), BlendMode::Normal);
    EXPECT_THROW(ParticleSystem(stillConfig(), nullptr), std::invalid_argument);
}

TEST(ParticleSystem, BoundsHoldTheParticlesAndTouchesPassThrough) {
    auto config = stillConfig();
    config.speed = 40;   // to the right
    auto system = systemAt(10, 10, config);
    system->setX(100);
    // The system's own x counts too: 100 + 10 = 110.
    EXPECT_DOUBLE_EQ(system->bounds(nullptr).x, 110) << "no particles: the emitter's point";
    system->start();
    system->advanceTime(0.5);
    Rectangle r = system->bounds(nullptr);
    // The bounds may be wider than the particles but never narrower, hence the inequalities. Half
    // the 4 px size is added at either end.
    EXPECT_LE(r.x, 110 + 5 - 2);         // the youngest, 0.125 s old, at x = 15
    EXPECT_GE(r.right(), 110 + 20 + 2);  // the oldest, 0.5 s old, at x = 30
    // In the system's own coordinates this is the centre of the particle that is 0.25 s old.
    EXPECT_FALSE(system->hitTest({20, 10}));
}
