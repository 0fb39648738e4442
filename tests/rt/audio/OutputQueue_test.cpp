#include "rt/audio/detail/OutputQueue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using rt::audio::detail::OutputQueue;
using rt::audio::detail::VoiceRing;
using testing::ElementsAre;
using testing::FloatEq;

TEST(OutputQueue, MixesVoicesAtTheirVolumeAndFillsStarvedFramesWithSilence) {
    OutputQueue queue;
    VoiceRing* loud = queue.open(1.0f);
    VoiceRing* soft = queue.open(1.0f);
    const float a[] = {0.2f, -0.2f, 0.4f, -0.4f};
    const float b[] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    loud->push(a, 2);
    soft->push(b, 3);
    soft->setVolume(0.5f);   // frames already queued are heard at the new volume
    float out[8];
    queue.mix(out, 4);
    EXPECT_THAT(out, ElementsAre(FloatEq(0.45f), FloatEq(0.05f), FloatEq(0.65f), FloatEq(-0.15f), FloatEq(0.25f),
                                 FloatEq(0.25f), 0.0f, 0.0f));
    EXPECT_EQ(loud->played(), 2);
    EXPECT_EQ(soft->played(), 3);
    EXPECT_EQ(soft->buffered(), 0u);
}

TEST(OutputQueue, ClipsTheSumAtFullScale) {
    OutputQueue queue;
    const float full[] = {0.9f, -0.9f};
    queue.open(1.0f)->push(full, 1);
    queue.open(1.0f)->push(full, 1);
    float out[2];
    queue.mix(out, 1);
    EXPECT_THAT(out, ElementsAre(1.0f, -1.0f));
}

TEST(OutputQueue, WrapsAroundTheRingAndNeverTakesMoreThanItsRoom) {
    OutputQueue queue;
    VoiceRing* voice = queue.open(1.0f);
    constexpr size_t CAPACITY = VoiceRing::CAPACITY;
    std::vector<float> frames(CAPACITY * 2);
    for (size_t i = 0; i < frames.size(); ++i) frames[i] = float(i % 1000) / 1000.0f;
    voice->push(frames.data(), CAPACITY - 10);
    voice->discard(CAPACITY - 20);
    voice->push(frames.data(), CAPACITY);   // only the room is taken
    EXPECT_EQ(voice->room(), 0u);
    std::vector<float> out(30 * 2);
    queue.mix(out.data(), 30);   // the last 10 frames of the first push, then 20 of the second
    EXPECT_FLOAT_EQ(out[0], frames[(CAPACITY - 20) * 2]);
    EXPECT_FLOAT_EQ(out[20], frames[0]);
    EXPECT_FLOAT_EQ(out[59], frames[39]);
}

TEST(OutputQueue, AClosedVoiceIsNoLongerHeard) {
    OutputQueue queue;
    VoiceRing* voice = queue.open(1.0f);
    const float f[] = {1, 1};
    voice->push(f, 1);
    queue.close(voice);
    queue.close(voice);   // twice, and unknown voices, are ignored
    EXPECT_EQ(queue.voiceCount(), 0u);
    float out[2];
    queue.mix(out, 1);
    EXPECT_THAT(out, ElementsAre(0.0f, 0.0f));
}

// The device's thread mixes without pause while the main thread opens, fills and closes voices:
// every frame it hears is one that was pushed, and no voice is freed under a running mix (the
// sanitizers would see it).
TEST(OutputQueue, TheDevicesThreadMixesWhileVoicesComeAndGo) {
    OutputQueue queue;
    std::atomic<bool> done{false};
    std::atomic<long> mixes{0};
    std::atomic<bool> strange{false};
    std::thread device([&] {
        std::vector<float> out(256 * 2);
        while (!done.load()) {
            queue.mix(out.data(), 256);
            for (float s : out)
                if (s != 0.0f && s != 0.25f && s != 0.5f) strange = true;
            ++mixes;
        }
    });
    const std::vector<float> quarter(1024 * 2, 0.25f);
    std::vector<VoiceRing*> open;
    for (int round = 0; round < 3000; ++round) {
        queue.reclaim();
        if (open.size() < 2) {
            open.push_back(queue.open(1.0f));
            open.back()->push(quarter.data(), 1024);
        } else {
            queue.close(open.front());
            open.erase(open.begin());
        }
        if (round % 300 == 0) std::this_thread::yield();
    }
    while (mixes.load() < 100) std::this_thread::yield();
    done = true;
    device.join();
    EXPECT_FALSE(strange.load());
    for (VoiceRing* voice : open) queue.close(voice);
}
