#include "rt/audio/OutputQueue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using rt::audio::OutputQueue;
using testing::ElementsAre;
using testing::FloatEq;

TEST(OutputQueue, MixesVoicesAtTheirVolumeAndFillsStarvedFramesWithSilence) {
    OutputQueue queue;
    auto loud = queue.open(1.0f);
    auto soft = queue.open(1.0f);
    const float a[] = {0.2f, -0.2f, 0.4f, -0.4f};
    const float b[] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    queue.push(loud, a, 2);
    queue.push(soft, b, 3);
    queue.setVolume(soft, 0.5f);   // frames already queued are heard at the new volume
    float out[8];
    queue.mix(out, 4);
    EXPECT_THAT(out, ElementsAre(FloatEq(0.45f), FloatEq(0.05f), FloatEq(0.65f), FloatEq(-0.15f), FloatEq(0.25f),
                                 FloatEq(0.25f), 0.0f, 0.0f));
    EXPECT_EQ(queue.status(loud).played, 2);
    EXPECT_EQ(queue.status(soft).played, 3);
    EXPECT_EQ(queue.status(soft).buffered, 0u);
}

TEST(OutputQueue, ClipsTheSumAtFullScale) {
    OutputQueue queue;
    const float full[] = {0.9f, -0.9f};
    queue.push(queue.open(1.0f), full, 1);
    queue.push(queue.open(1.0f), full, 1);
    float out[2];
    queue.mix(out, 1);
    EXPECT_THAT(out, ElementsAre(1.0f, -1.0f));
}

TEST(OutputQueue, WrapsAroundTheRingAndNeverTakesMoreThanItsRoom) {
    OutputQueue queue;
    auto voice = queue.open(1.0f);
    std::vector<float> frames(OutputQueue::CAPACITY * 2);
    for (size_t i = 0; i < frames.size(); ++i) frames[i] = float(i % 1000) / 1000.0f;
    queue.push(voice, frames.data(), OutputQueue::CAPACITY - 10);
    queue.discard(OutputQueue::CAPACITY - 20);
    queue.push(voice, frames.data(), OutputQueue::CAPACITY);   // only the room is taken
    EXPECT_EQ(queue.status(voice).room, 0u);
    std::vector<float> out(30 * 2);
    queue.mix(out.data(), 30);   // the last 10 frames of the first push, then 20 of the second
    EXPECT_FLOAT_EQ(out[0], frames[(OutputQueue::CAPACITY - 20) * 2]);
    EXPECT_FLOAT_EQ(out[20], frames[0]);
    EXPECT_FLOAT_EQ(out[59], frames[39]);
}

TEST(OutputQueue, ClosedAndUnknownVoicesAreIgnored) {
    OutputQueue queue;
    auto voice = queue.open(1.0f);
    queue.close(voice);
    const float f[] = {1, 1};
    queue.push(voice, f, 1);
    queue.setVolume(voice, 0.5f);
    EXPECT_EQ(queue.status(voice).buffered, 0u);
    float out[2];
    queue.mix(out, 1);
    EXPECT_THAT(out, ElementsAre(0.0f, 0.0f));
}
