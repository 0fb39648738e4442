/*
 * Checks which frames a sound hands out, how often it repeats them and how its play, load, stop
 * and volume calls affect each other. Most tests run the sound through the mixer by pumping time
 * and then read the channel's position as a frame count. The block tests skip the mixer and ask
 * the sound for data directly, so they can compare the samples themselves. A play needs a loaded
 * sound to get a channel; asked for earlier, it is remembered and starts with the load.
 */
#include "game/GameSound.h"

#include <gmock/gmock.h>

#include "GameSoundTesting.h"
#include "game/GameScreen.h"
#include "game/QuorvaneEvent.h"
#include "rt/audio/SoundChannel.h"

using rt::audio::Mixer;

namespace {

// Frames left out at the front and at the back unless notCut is set. The range played is [1368,
// length - 1208), which for the fixture is [1368, 9160).
constexpr int64_t TRIMMED = 1368 + 1208;
constexpr int64_t FIXTURE_FRAMES = 10368;   // 9 MPEG frames: a trimmed range of 7,792 frames

// Asks the sound for blocks the way the output does, without playing them.
struct ProbeSound : GameSound {
    std::vector<size_t> blocks;   // frames per answered request
    std::vector<float> frames;

    // Requests until one is answered with nothing (at most `limit` requests).
    void drain(int limit = 64) {
        // The limit keeps an endlessly looping sound from hanging the test: it would stop after 64
        // requests.
        for (int i = 0; i < limit; ++i) {
            std::vector<float> data;
            // The event is built the same way for each request, so the place in the range has to
            // be kept by the sound.
            rt::audio::SampleDataEvent event(0, data);
            onSampleData(event);
            if (data.empty()) return;
            // Samples are interleaved stereo, two floats to a frame: 8,192 floats count as 4,096
            // frames.
            blocks.push_back(data.size() / 2);
            frames.insert(frames.end(), data.begin(), data.end());
        }
    }
};

// The fixture's frames [from, to), `times` times over.
std::vector<float> expectedFrames(int64_t from, int64_t to, int times) {
    auto decoder = rt::audio::Mp3Decoder::fromFile(testpaths::sourceData("sound/click.mp3"));
    std::vector<float> pass;
    // Decoded by a separate decoder, so the expectation does not depend on the trimming or looping
    // under test.
    decoder.extract(pass, static_cast<size_t>(to - from), from);
    std::vector<float> all;
    for (int i = 0; i < times; ++i) all.insert(all.end(), pass.begin(), pass.end());
    return all;
}

int64_t framesHeard(const rt::audio::SoundChannel& channel) {
    // The position is in milliseconds, and rounding takes out the floating-point error: 7,792
    // frames are about 176.69 ms and come back as 7,792.
    return std::llround(channel.position() * rt::audio::Mp3Decoder::SAMPLE_RATE / 1000);
}

}

class GameSoundPlay : public GameSoundTest {};

TEST_F(GameSoundPlay, TheFixtureIsTheDecodedToneOfKnownLength) {
    // 8,820 frames of tone plus the encoder's delay and padding, in whole MPEG frames of 1,152.
    EXPECT_EQ(fixtureDecoder().length(), FIXTURE_FRAMES);
}

TEST_F(GameSoundPlay, PlaysTheTrimmedRangeOnceAndLoopedWithoutAGap) {
    struct Case { bool notCut; int loops; int64_t frames; };
    const int64_t length = fixtureDecoder().length();
    const int64_t range = length - TRIMMED;
    // The loop count is the number of repeats after the first pass, so 2 loops of the trimmed
    // range give 3 x 7,792 = 23,376 frames.
    for (auto c : {Case{false, 0, range}, Case{true, 0, length}, Case{false, 2, 3 * range}, Case{true, 1, 2 * length}}) {
        SCOPED_TRACE(testing::Message() << "notCut " << c.notCut << " loops " << c.loops);
        GameSound sound;
        sound.notCut = c.notCut;
        sound.loadEx(GameSound::CLICK_NAME);
        sound.playEx(0, c.loops);
        ASSERT_TRUE(sound.channel);
        pumpWhile([&] { return sound.channel->playing(); });
        EXPECT_FALSE(sound.channel->playing());
        EXPECT_EQ(framesHeard(*sound.channel), c.frames);
    }
}

TEST_F(GameSoundPlay, StreamedBlocksRunThroughTheRangeAndLoopBackToItsStart) {
    ProbeSound sound;
    sound.loadEx(GameSound::CLICK_NAME);
    sound.playEx(0, 1);
    sound.drain();
    // Two passes of 7,792 frames: the second block wraps from the range's last 3,696 frames to
    // its first 400; the last block is short and ends the play.
    EXPECT_THAT(sound.blocks, testing::ElementsAre(4096, 4096, 4096, 3296));
    EXPECT_EQ(sound.frames, expectedFrames(1368, fixtureDecoder().length() - 1208, 2));
}

TEST_F(GameSoundPlay, PreloadedModeHandsTheSameFramesInBlocksOf32KiB) {
    ProbeSound streamed;
    streamed.loadEx(GameSound::CLICK_NAME);
    streamed.playEx(0, 1);
    streamed.drain();

    ProbeSound preloaded;
    preloaded.preloaded = true;
    preloaded.loadEx(GameSound::CLICK_NAME);
    preloaded.playEx(0, 1);
    preloaded.drain();
    // 4,096 frames x 2 channels x 4 bytes are the 32 KiB of a full block, so both modes cut the
    // range at the same places.
    EXPECT_EQ(preloaded.blocks, streamed.blocks);
    EXPECT_EQ(preloaded.frames, streamed.frames);

    preloaded.blocks.clear();
    // The play before ended in a block of 3,296 frames; a full first block shows that nothing of
    // its place is left.
    preloaded.playEx(0, 0);   // a new play starts the copy from its beginning
    preloaded.drain();
    EXPECT_EQ(preloaded.blocks.front(), 4096u);
}

TEST_F(GameSoundPlay, ANegativeLoopCountRepeatsUntilStopped) {
    GameSound sound;
    sound.loadEx(GameSound::CLICK_NAME);
    sound.playEx(0, -1);
    const int64_t range = fixtureDecoder().length() - TRIMMED;
    // 5 x 7,792 / 441 is cut to 88 steps, or 38,808 frames: well into the fifth pass and past the
    // 31,168 frames of four.
    pump(static_cast<int>(5 * range / 441));
    ASSERT_TRUE(sound.channel->playing());
    EXPECT_GT(framesHeard(*sound.channel), 4 * range);
    sound.stopEx();
    EXPECT_FALSE(sound.channel->playing());
    EXPECT_FALSE(sound.playing);
}

TEST_F(GameSoundPlay, StartingAgainWhilePlayingLeavesNoChannelBeyondStop) {
    GameSound sound;
    sound.loadEx(GameSound::CLICK_NAME);
    sound.playEx(0, -1);
    pump(3);
    // Kept so that the replaced channel can still be asked whether it plays; the second playEx
    // must stop it, or stopEx would no longer reach it.
    auto first = sound.channel;
    sound.playEx(0, -1);
    EXPECT_NE(sound.channel, first);
    EXPECT_FALSE(first->playing());
    EXPECT_EQ(Mixer::instance().playingCount(), 1u);
    sound.stopEx();
    EXPECT_EQ(Mixer::instance().playingCount(), 0u);
}

TEST_F(GameSoundPlay, VolumeChangesTheRunningChannelAtOnce) {
    GameSound sound;
    sound.setVolume(0.8);
    sound.loadEx(GameSound::CLICK_NAME);
    // No transform exists before the first play, so the 0.8 has to be remembered by the sound and
    // applied when the channel is made.
    EXPECT_FALSE(sound.transform);
    sound.playEx();
    EXPECT_FLOAT_EQ(sound.channel->volume(), 0.8);
    sound.setVolume(0.5);
    EXPECT_DOUBLE_EQ(sound.volume(), 0.5);
    EXPECT_DOUBLE_EQ(*sound.transform, 0.5);
    EXPECT_FLOAT_EQ(sound.channel->volume(), 0.5);
}

TEST_F(GameSoundPlay, TheFrameworkMusicFollowsTheScreenHubsVolumes) {
    auto music = std::make_shared<GameSound>();
    music->loadEx(GameSound::CLICK_NAME);
    music->playEx(0, 10000);
    GameScreen::soundBGM = music;
    GameScreen::setVolume(0.5);
    GameScreen::setBGMFadeVolume(0.5);
    EXPECT_FLOAT_EQ(music->channel->volume(), 0.25);   // volume x BGMVolume x BGMFadeVolume
    // With a direct volume of 0 the music stays silent even though the general volume rises to 1.
    GameScreen::setDirectBGMVolume(0);
    GameScreen::setVolume(1);
    EXPECT_FLOAT_EQ(music->channel->volume(), 0);
    GameScreen::setDirectBGMVolume(-1);
    GameScreen::setBGMVolume(0);
    EXPECT_FLOAT_EQ(music->channel->volume(), 0);
    // The hub's volumes and its music are static and would otherwise carry over into later tests.
    GameScreen::reset();
}

TEST_F(GameSoundPlay, APlayAskedBeforeTheLoadStartsWhenTheSoundIsReady) {
    GameSound sound;
    sound.playEx(0, 1);
    EXPECT_TRUE(sound.playing);
    EXPECT_FALSE(sound.channel);
    int loaded = 0;
    sound.addEventListener(QuorvaneEvent::LOADED, [&](rt::gpu::Event& event) {
        ++loaded;
        EXPECT_EQ(static_cast<QuorvaneEvent&>(event).objectAs<GameSound*>(), &sound);
    });
    sound.loadEx(GameSound::CLICK_NAME);
    // The event has arrived by the time loadEx returns; no pumping is needed in between.
    EXPECT_EQ(loaded, 1);
    ASSERT_TRUE(sound.channel);
    pumpWhile([&] { return sound.channel->playing(); });
    EXPECT_EQ(framesHeard(*sound.channel), 2 * (fixtureDecoder().length() - TRIMMED));
}

TEST_F(GameSoundPlay, OnlyEmbeddedSoundsLoadAndAnUnloadedSoundStaysSilent) {
    ProbeSound sound;
    int loaded = 0;
    sound.addEventListener(QuorvaneEvent::LOADED, [&](rt::gpu::Event&) { ++loaded; });
    // One sound object takes all three failures in turn, keeping the latest name each time. The
    // last name differs from the click only by its capital letter, so names are matched by case.
    for (const char* name : {"sound/bgm1.mp3", "sound/jingle3.mp3", "sound/Click.mp3"}) {
        SCOPED_TRACE(name);
        try {
            sound.loadEx(name);
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), std::string("cannot load ") + name);
        }
        EXPECT_EQ(sound.filename, name);
        sound.playEx(0, -1);
        EXPECT_FALSE(sound.channel);
        sound.drain();
        EXPECT_TRUE(sound.blocks.empty());
    }
    EXPECT_EQ(loaded, 0);
}

TEST_F(GameSoundPlay, AMissingEmbeddedFileIsAClearError) {
    // This changes the process environment; the next test's SetUp points it back to the fixture
    // directory.
    useAssetDir(fixtureDir() / "nowhere");
    GameSound sound;
    EXPECT_THAT([&] { sound.loadEx(GameSound::CLICK_NAME); },
                testing::ThrowsMessage<std::runtime_error>(testing::StartsWith("cannot load sound/click.mp3 (")));
}

TEST_F(GameSoundPlay, FinalizeStopsAndUnloadsAndTheSoundCanBeLoadedAgain) {
    GameSound sound;
    sound.loadEx(GameSound::CLICK_NAME);
    sound.playEx(0, -1);
    auto channel = sound.channel;
    sound.finalize();
    EXPECT_FALSE(channel->playing());
    EXPECT_FALSE(sound.channel);
    EXPECT_FALSE(sound.transform);
    // The request outlives the missing data: the loadEx below starts it, which is why a channel
    // exists without another playEx.
    sound.playEx();   // unloaded: only recorded
    EXPECT_FALSE(sound.channel);
    sound.loadEx(GameSound::CLICK_NAME);
    EXPECT_TRUE(sound.channel);
}

TEST_F(GameSoundPlay, TheCommittedClickLoadsAndPlays) {
    useAssetDir(committedAssetDir());
    GameSound sound;
    sound.loadEx(GameSound::CLICK_NAME);
    sound.playEx();
    pumpWhile([&] { return sound.channel->playing(); });
    // The expected length is read from the asset itself, so the committed click may differ in
    // length from the fixture.
    auto decoder = rt::audio::Mp3Decoder::fromFile(committedAssetDir() / "sound/click.mp3");
    EXPECT_EQ(framesHeard(*sound.channel), decoder.length() - TRIMMED);
}
