#include "rt/audio/Mixer.h"
#include "rt/audio/Sound.h"
#include "rt/audio/SoundChannel.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace rt::audio;

// The running application feeds the mixer from its frames; letting go of the feed closes the
// output, so nothing of it is left for after the application.
TEST(Mixer, TheApplicationsFramesPlayTheSoundsUntilTheFeedEnds) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    rt::app::Options options;
    options.headless = true;
    rt::app::Application app(options);
    Sound sound(testpaths::sourceData("audio/tone_stereo.mp3"));
    auto channel = sound.play(0, 2);
    {
        auto feed = Mixer::instance().attachTo(app);
        for (int i = 0; i < 10; ++i) app.step(10);
        EXPECT_DOUBLE_EQ(channel->position(), 100.0);
    }
    EXPECT_FALSE(channel->playing());
    EXPECT_EQ(Mixer::instance().playingCount(), 0u);
    EXPECT_TRUE(Mixer::instance().silent());
    for (int i = 0; i < 10; ++i) app.step(10);
    EXPECT_DOUBLE_EQ(channel->position(), 100.0);
}
