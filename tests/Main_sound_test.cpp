#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "Main.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/GameSound.h"
#include "rt/audio/Mixer.h"
#include "rt/audio/Sound.h"
#include "rt/audio/SoundChannel.h"
#include "rt/fs/AssetFolder.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/Quad.h"
#include "rt/net/HttpClient.h"
#include "rt/tween/Juggler.h"
#include "rt/tween/Tween.h"
#include "rt/web/WebViewHost.h"
#include "support/Harness.h"
#include "support/TestPaths.h"

namespace {

// The real game, started until its frame loop runs, on SDL's dummy sound driver: no sound is
// heard, and the frames' time plays the channels.
class MainSoundTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    MainSoundTest() {
        rt::fs::Directories::setCurrent(
            rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID, testpaths::scratchDir("main_sound_home")));
        main = std::make_unique<Main>(harness.app());
        harness.step(testsupport::Harness::FRAME_MS, 2);   // "Please Wait...", then the load
    }

    // The positions of a channel over `frames` frames of the running game.
    std::vector<double> positionsOver(const rt::audio::SoundChannel& channel, int frames) {
        std::vector<double> positions{channel.position()};
        for (int i = 0; i < frames; ++i) {
            harness.step();
            positions.push_back(channel.position());
        }
        return positions;
    }

    static void expectAdvancing(const std::vector<double>& positions) {
        for (size_t i = 1; i < positions.size(); ++i) EXPECT_GT(positions[i], positions[i - 1]) << "frame " << i;
    }

    testsupport::Harness harness;
    std::unique_ptr<Main> main;
};

}

TEST_F(MainSoundTest, TheClickPlaysThroughTheRunningGamesFrames) {
    ASSERT_TRUE(GameScreen::commands->soundClick);
    GameSound& click = *GameScreen::commands->soundClick;
    GameScreen::commands->playSound(GameScreen::commands->soundClick, true);
    ASSERT_TRUE(click.channel);
    expectAdvancing(positionsOver(*click.channel, 1));
    harness.step(testsupport::Harness::FRAME_MS, 3);   // the click is 20 ms long
    EXPECT_FALSE(click.channel->playing());
    EXPECT_NEAR(click.channel->position(), 20.0, 0.5);
}

TEST_F(MainSoundTest, TheMusicPlaysThroughTheRunningGamesFrames) {
    rt::audio::Sound music(rt::fs::AssetFolder::file("sound/bgm20.mp3"));
    auto channel = music.play(0, 10000, 0.5);
    const auto positions = positionsOver(*channel, 10);
    expectAdvancing(positions);
    EXPECT_NEAR(positions.back() - positions.front(), 10.0 * testsupport::Harness::FRAME_MS, 1.0);
}

// The shared services are the runtime's, but what the game put in them goes with the game, while
// the window and SDL are still there.
TEST_F(MainSoundTest, LeavingTheGameEmptiesTheSharedServicesBeforeTheApplicationGoes) {
    auto node = std::make_shared<rt::gpu::Quad>(10, 10, 0xFFFFFF);
    auto tween = rt::tween::Tween::create(node, 60);
    tween->moveTo(100, 100);
    auto handle = rt::tween::Juggler::main().add(tween);
    rt::audio::Sound music(rt::fs::AssetFolder::file("sound/bgm20.mp3"));
    auto channel = music.play(0, 10000);
    int pumped = 0;
    rt::web::WebViewHost::instance().post([&pumped] { ++pumped; });
    harness.step();
    ASSERT_EQ(pumped, 1);   // the running game pumps the web views' host
    ASSERT_EQ(rt::audio::Mixer::instance().playingCount(), 1u);

    main.reset();
    EXPECT_TRUE(rt::tween::Juggler::main().empty());
    EXPECT_FALSE(channel->playing());
    EXPECT_EQ(rt::audio::Mixer::instance().playingCount(), 0u);
    EXPECT_TRUE(rt::audio::Mixer::instance().silent());   // the device is closed
    EXPECT_EQ(rt::net::HttpClient::shared().running() + rt::net::HttpClient::shared().queued(), 0u);
    rt::web::WebViewHost::instance().post([&pumped] { ++pumped; });
    harness.step();
    EXPECT_EQ(pumped, 1);   // nor does the host hear from the application any more
    rt::web::WebViewHost::instance().pump();   // what the test posted goes with the test
}
