/*
 * Moves playback on by pumping the shared Mixer by hand, so that the end of a sound can be checked
 * to the exact 10 ms step rather than by waiting in real time. Most cases start a channel, attach
 * a Completion before the first pump, then count steps until it fires and compare them with a
 * count worked out from frames. The Mixer is one instance for the whole process, so the fixture
 * empties it around its tests. The sample-sound cases add a provider that pump() calls back on the
 * same thread. The last test leaves the Mixer's clock aside and compares skipped MP3 playback with
 * a full decode.
 */
#include "rt/audio/Mixer.h"
#include "rt/audio/Mp3Decoder.h"
#include "rt/audio/SampleSound.h"
#include "rt/audio/Sound.h"
#include "rt/audio/SoundChannel.h"
#include "rt/audio/detail/Mp3Playback.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

using namespace rt::audio;

namespace {

constexpr int STEP_MS = 10;          // 441 frames exactly
// 44100 frames a second times 10 ms is 441 with no remainder, so the expected step counts and
// positions build up no rounding error.
constexpr int64_t STEP_FRAMES = 441;

// The mixer outlives each test: a channel left playing would be counted by playingCount() and
// pumped along in the next one, hence stopAll() on both sides.
class SoundTest : public testing::Test {
protected:
    // The last argument makes setenv replace a driver already set in the environment, so the tests
    // don't depend on the machine's sound hardware.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void SetUp() override { Mixer::instance().stopAll(); }
    void TearDown() override { Mixer::instance().stopAll(); }

    static std::filesystem::path tone() { return testpaths::sourceData("audio/tone_stereo.mp3"); }
    // Plain playback cuts what the encoder tagged as delay and padding.
    static int64_t toneFrames() { return Mp3Decoder::fromFile(tone(), Mp3Decoder::Trimming::Encoder).length(); }

    // Pumps 10 ms steps until `done` holds; the number of steps taken, or -1 after `limit`.
    template <typename Done>
    static int64_t stepsUntil(Done done, int64_t limit = 10000) {
        // The condition is looked at after a pump, so the smallest answer is 1 even if it held
        // before the call.
        for (int64_t steps = 1; steps <= limit; ++steps) {
            Mixer::instance().pump(STEP_MS);
            if (done()) return steps;
        }
        // Some callers want this result: it shows that something did not happen within the limit.
        return -1;
    }

    // Rounds up, since a last step that is partly filled still has to be pumped: 441 frames give
    // 881 / 441 = 1 step, 442 give 882 / 441 = 2.
    static int64_t stepsFor(int64_t frames) { return (frames + STEP_FRAMES - 1) / STEP_FRAMES; }
};

// Counts completions for as long as it lives. The callback holds this object's address, so it must
// stay where it was built and not be copied or moved while subscribed.
struct Completion {
    int count = 0;
    rt::app::Subscription subscription;
    explicit Completion(SoundChannel& channel) : subscription(channel.onSoundComplete([this] { ++count; })) {}
};

}

TEST_F(SoundTest, PlaysSilentlyWithoutADeviceAndCompletesAfterItsDurationTimesItsLoops) {
    struct Case { double startMs; int loops; int64_t frames; };
    int64_t length = toneFrames();
    Sound sound(tone());
    // Loops of 0 and 1 both mean a single pass. A start of 200 ms skips 200 * 44100 / 1000 = 8820
    // frames, and it does so in both passes, not just the first.
    for (auto c : {Case{0, 0, length}, Case{0, 1, length}, Case{0, 3, 3 * length}, Case{200, 2, 2 * (length - 8820)}}) {
        SCOPED_TRACE(testing::Message() << "start " << c.startMs << " loops " << c.loops);
        auto channel = sound.play(c.startMs, c.loops);
        EXPECT_TRUE(Mixer::instance().silent());
        EXPECT_DOUBLE_EQ(channel->position(), c.startMs);
        Completion completion(*channel);
        EXPECT_EQ(stepsUntil([&] { return completion.count > 0; }), stepsFor(c.frames));
        EXPECT_FALSE(channel->playing());
        // Once ended, a channel reports the length of the sound, however many passes it made.
        EXPECT_DOUBLE_EQ(channel->position(), sound.length());
        // Here -1 is the passing result: another 100 steps, one second of sound, bring no second
        // call.
        EXPECT_EQ(stepsUntil([&] { return completion.count > 1; }, 100), -1);   // once only
    }
}

TEST_F(SoundTest, PositionFollowsPumpedTimeAndWrapsAtEachLoop) {
    Sound sound(tone());
    auto channel = sound.play(0, 2);
    // A pump of no time must not move the position, or the ten steps after it would not land on
    // exactly 100 ms.
    Mixer::instance().pump(0);
    for (int i = 0; i < 10; ++i) Mixer::instance().pump(STEP_MS);
    EXPECT_DOUBLE_EQ(channel->position(), 100.0);
    // A long frame uses up as much sound as the same time in short ones, into the second play.
    int longFrame = int(sound.length()) + 1;
    // The length is cut to whole milliseconds and one is added, so this single pump is longer than
    // the sound. With 100 ms already played it must cross the loop end inside one call.
    Mixer::instance().pump(longFrame);
    // Integer division drops the part of a frame a pump can't play: 1001 ms would be 44144 frames,
    // not 44144.1.
    int64_t played = 10 * STEP_FRAMES + int64_t(longFrame) * 44100 / 1000;
    // One full pass is taken off, as the position counts from the start of the sound again in the
    // second play.
    EXPECT_DOUBLE_EQ(channel->position(), double(played - toneFrames()) * 1000 / 44100);
    EXPECT_TRUE(channel->playing());
}

TEST_F(SoundTest, StopEndsOnlyThatChannelAndNeverCompletes) {
    Sound sound(tone());
    auto first = sound.play();
    Completion firstDone(*first);
    // A condition that never holds turns the helper into "pump exactly this many steps"; its -1 is
    // ignored.
    stepsUntil([] { return false; }, 10);
    auto second = sound.play();   // started again while playing: a second channel
    Completion secondDone(*second);
    EXPECT_EQ(Mixer::instance().playingCount(), 2u);
    stepsUntil([] { return false; }, 5);
    first->stop();
    double stoppedAt = first->position();
    // The first channel was pumped 10 steps alone and 5 beside the second, 15 * 10 ms in all.
    EXPECT_DOUBLE_EQ(stoppedAt, 150.0);
    first->stop();   // harmless
    EXPECT_FALSE(first->playing());
    EXPECT_TRUE(second->playing());
    EXPECT_EQ(stepsUntil([&] { return secondDone.count > 0; }), stepsFor(toneFrames()) - 5);   // 5 of its steps went by already
    EXPECT_EQ(firstDone.count, 0);
    // The mixer went on for the rest of the second channel, yet a stopped channel keeps the
    // position it was stopped at.
    EXPECT_DOUBLE_EQ(first->position(), stoppedAt);
    EXPECT_EQ(Mixer::instance().playingCount(), 0u);
}

TEST_F(SoundTest, ChannelsPlayOnWithoutHoldersAndListenersCanLeave) {
    Sound sound(tone());
    int calls = 0;
    {
        // The handle and the subscription both go at the closing brace. The mixer keeps the
        // channel going by itself, but the callback must not run any more.
        auto channel = sound.play();
        auto subscription = channel->onSoundComplete([&calls] { ++calls; });
    }   // the listener's subscription is gone before the end
    sound.play(0, 0, 0.5);
    EXPECT_EQ(Mixer::instance().playingCount(), 2u);
    // Both channels started before the first pump, so they run out in the same step, and the count
    // goes from 2 to 0 at the length of one tone.
    EXPECT_EQ(stepsUntil([] { return Mixer::instance().playingCount() == 0; }), stepsFor(toneFrames()));
    EXPECT_EQ(calls, 0);
}

TEST_F(SoundTest, CompletionListenersMayStartAndStopChannels) {
    Sound sound(tone());
    auto first = sound.play();
    auto second = sound.play();   // ends in the same frame as the first
    // Declared before the subscription whose callback writes to it, so that it is destroyed after
    // that subscription.
    std::shared_ptr<SoundChannel> again;
    // Runs inside pump(), so the mixer has to bear channels being stopped and added while it is
    // still reporting completions.
    auto stopsTheOther = first->onSoundComplete([&] {
        second->stop();
        again = sound.play();
    });
    Completion secondDone(*second);
    EXPECT_EQ(stepsUntil([&] { return again != nullptr; }), stepsFor(toneFrames()));
    // The second channel had also reached its end, but it was stopped before its own turn to
    // report, and a stopped channel doesn't complete.
    EXPECT_EQ(secondDone.count, 0);
    Completion againDone(*again);
    // The new channel needs the full number of steps from here, so the pump that started it used
    // up none of its sound.
    EXPECT_EQ(stepsUntil([&] { return againDone.count > 0; }), stepsFor(toneFrames()));
}

TEST_F(SoundTest, VolumeIsClampedAndCanChangeWhilePlaying) {
    Sound sound(tone());
    auto channel = sound.play(0, 0, 1.5);
    EXPECT_DOUBLE_EQ(channel->volume(), 1.0);
    channel->setVolume(0.25);
    EXPECT_DOUBLE_EQ(channel->volume(), 0.25);
    channel->setVolume(-1);
    EXPECT_DOUBLE_EQ(channel->volume(), 0.0);
}

// The five loops don't matter when there is nothing after the start. Completion waits for the next
// pump, even one of 0 ms, which leaves the caller time to subscribe after play().
TEST_F(SoundTest, AStartBeyondTheEndCompletesAtOnce) {
    Sound sound(tone());
    auto channel = sound.play(sound.length() + 1000, 5);
    Completion completion(*channel);
    Mixer::instance().pump(0);
    EXPECT_EQ(completion.count, 1);
}

TEST(SoundFile, NotMp3IsRefused) {
    // RIFF is the signature that opens a WAV file. Bad bytes and a missing file are both reported
    // as std::runtime_error by the constructor.
    EXPECT_THROW(Sound(std::vector<uint8_t>{'R', 'I', 'F', 'F', 0, 0, 0, 0}), std::runtime_error);
    EXPECT_THROW(Sound(testpaths::sourceData("audio/none.mp3")), std::runtime_error);
}

// --- the sample-generating sound ---

namespace {

// Hands out blocks of the sizes given, one per request, then nothing.
struct Provider {
    std::vector<size_t> sizes;
    std::vector<int64_t> positions;
    std::vector<std::thread::id> threads;

    void operator()(SampleDataEvent& event) {
        threads.push_back(std::this_thread::get_id());
        positions.push_back(event.position());
        // The current request is already in positions, so its size is at index size() - 1.
        // Requests past the list get 0 frames, which ends the sound.
        size_t n = positions.size() <= sizes.size() ? sizes[positions.size() - 1] : 0;
        // Two floats make one stereo frame, so n frames append 2 * n values.
        event.data().insert(event.data().end(), n * 2, 0.25f);
    }
};

}

TEST_F(SoundTest, SampleRequestsArriveOnThePumpingThreadAndEndAfterAShortBlock) {
    struct Case { std::vector<size_t> sizes; size_t requests; };
    // A block under 2048 frames is the last one, though it is still played: 4096 + 4096 + 1808 =
    // 10000 frames take 23 steps. 2048 asks for more and 2047 does not. In the last case no block
    // is short, so a fourth, empty answer has to end it.
    for (const auto& c : {Case{{4096, 4096, 1808}, 3}, Case{{8192, 2048, 2047}, 3}, Case{{2048, 0}, 2},
                          Case{{8192, 8192, 8192}, 4}}) {
        // Shared with the callback, so the test reads the very records that the requests wrote.
        auto provider = std::make_shared<Provider>(Provider{c.sizes, {}, {}});
        SampleSound sound([provider](SampleDataEvent& event) { (*provider)(event); });
        auto channel = sound.play();
        Completion completion(*channel);
        EXPECT_TRUE(provider->positions.empty());   // asked inside the frame, not by play()
        int64_t total = 0;
        for (size_t i = 0; i < c.requests && i < c.sizes.size(); ++i) total += int64_t(c.sizes[i]);
        EXPECT_EQ(stepsUntil([&] { return completion.count > 0; }), stepsFor(total));
        ASSERT_EQ(provider->positions.size(), c.requests);
        int64_t handed = 0;
        for (size_t i = 0; i < c.requests; ++i) {
            // The event's position is the number of frames handed over before this request, not
            // what has been heard so far.
            EXPECT_EQ(provider->positions[i], handed);
            EXPECT_EQ(provider->threads[i], std::this_thread::get_id());
            handed += int64_t(i < c.sizes.size() ? c.sizes[i] : 0);
        }
        EXPECT_DOUBLE_EQ(channel->position(), total * 1000.0 / 44100);
    }
}

TEST_F(SoundTest, SampleSoundChannelsStopAloneAndEndWhenTheirSoundIsReleased) {
    int requests = 0;
    auto sound = std::make_unique<SampleSound>([&requests](SampleDataEvent& event) {
        ++requests;
        // Adds 4096 frames of zeros, a full block every time, so these channels would not end by
        // themselves.
        event.data().resize(event.data().size() + 4096 * 2);
    });
    auto first = sound->play();
    auto second = sound->play(0.5);
    Completion secondDone(*second);
    stepsUntil([] { return false; }, 10);
    first->stop();
    sound.reset();   // no provider left: the second channel plays what it holds and ends
    int before = requests;
    // The exact step depends on how much was buffered when the sound went away, so it is enough
    // that the end comes.
    EXPECT_GT(stepsUntil([&] { return secondDone.count > 0; }), 0);
    EXPECT_EQ(requests, before);
    EXPECT_FALSE(first->playing());
}

TEST_F(SoundTest, ABadBlockIsAnErrorAndEndsTheChannel) {
    // 8193 frames is one more than the 8192 accepted above; 4097 floats is an odd number, which
    // leaves half a stereo frame.
    for (size_t floats : {size_t(8193 * 2), size_t(4097)}) {
        SampleSound sound([floats](SampleDataEvent& event) { event.data().resize(floats); });
        auto channel = sound.play();
        Completion completion(*channel);
        EXPECT_THROW(Mixer::instance().pump(STEP_MS), std::runtime_error);
        Mixer::instance().pump(STEP_MS);
        EXPECT_EQ(completion.count, 1);
    }
}

TEST_F(SoundTest, AThrowingProviderEndsOnlyItsOwnChannel) {
    int steadyRequests = 0;
    SampleSound failing([](SampleDataEvent&) { throw std::runtime_error("provider failed"); });
    SampleSound steady([&steadyRequests](SampleDataEvent& event) {
        ++steadyRequests;
        event.data().resize(event.data().size() + 4096 * 2, 0.1f);
    });
    // The order matters: the failing channel is served first, so the steady one gets its data only
    // if the exception is held back until the others are fed.
    auto failed = failing.play();   // first in line
    auto fine = steady.play();
    Completion failedDone(*failed);
    EXPECT_THROW(Mixer::instance().pump(STEP_MS), std::runtime_error);
    EXPECT_GT(steadyRequests, 0);   // fed in the same pump
    // The failed channel is not asked again, or its provider would throw a second time.
    EXPECT_NO_THROW(Mixer::instance().pump(STEP_MS));
    EXPECT_EQ(failedDone.count, 1);
    EXPECT_TRUE(fine->playing());
    EXPECT_EQ(Mixer::instance().playingCount(), 1u);
}

// With no device, playback moves on without decoding; once heard again it must go on from the
// very frame a full decode would have reached, across loop ends, and end with the last pass.
TEST(Mp3Skip, SkippingThenFillingGivesTheFramesOfAFullPlayback) {
    auto decoder = [] { return Mp3Decoder::fromFile(testpaths::sourceData("audio/tone_stereo.mp3")); };
    const int64_t length = decoder().length();
    const int64_t start = length / 3;
    std::vector<float> whole;
    detail::Mp3Playback reference(decoder(), start, 2);
    // fill() appends to the vector and returns false once the last pass is done.
    while (reference.fill(whole, Mixer::MAX_BLOCK)) {}
    ASSERT_EQ(int64_t(whole.size() / 2), 2 * (length - start));

    // Covers no skip, a skip within the first pass, one ending right on the loop end, one 7 frames
    // into the second pass, and one that leaves a single frame.
    for (const int64_t skip : {int64_t(0), int64_t(100), length - start, length - start + 7, 2 * (length - start) - 1}) {
        SCOPED_TRACE(skip);
        detail::Mp3Playback playback(decoder(), start, 2);
        size_t skipped = 0;
        ASSERT_EQ(playback.skip(size_t(skip), skipped), std::optional<bool>(true));
        EXPECT_EQ(int64_t(skipped), skip);
        std::vector<float> rest;
        while (playback.fill(rest, Mixer::MAX_BLOCK)) {}
        ASSERT_EQ(rest.size(), whole.size() - size_t(skip) * 2);
        // Frames are two floats wide, so skipping 100 frames means comparing from float 200 of the
        // full decode.
        EXPECT_TRUE(std::equal(rest.begin(), rest.end(), whole.begin() + skip * 2));
    }
    detail::Mp3Playback past(decoder(), start, 2);
    size_t skipped = 0;
    EXPECT_EQ(past.skip(size_t(3 * length), skipped), std::optional<bool>(false));   // over the end: done
    // The count is what was really there, not what was asked for: two passes from a third of the
    // way in are about 4/3 of the length, against the 3 lengths requested.
    EXPECT_EQ(int64_t(skipped), 2 * (length - start));
}
