/*
 * Checks that a FramePump passes the application's frame time on to the mixer for as long as it
 * exists: ten steps of 10 ms move the channel to 100 ms, and after the pump's scope ends ten more
 * leave it there.
 */
#include "rt/audio/FramePump.h"
#include "rt/audio/Mixer.h"
#include "rt/audio/Sound.h"
#include "rt/audio/SoundChannel.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace rt::audio;

TEST(FramePump, TheApplicationsFramesPlayTheSoundsUntilThePumpIsReleased) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    rt::app::Options options;
    options.headless = true;
    rt::app::Application app(options);
    Sound sound(testpaths::sourceData("audio/tone_stereo.mp3"));
    auto channel = sound.play(0, 2);
    {
        FramePump pump(app, Mixer::instance());
        for (int i = 0; i < 10; ++i) app.step(10);
        EXPECT_DOUBLE_EQ(channel->position(), 100.0);
    }
    for (int i = 0; i < 10; ++i) app.step(10);
    EXPECT_DOUBLE_EQ(channel->position(), 100.0);
    channel->stop();
}
