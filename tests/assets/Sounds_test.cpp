#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "rt/audio/Mp3Decoder.h"
#include "support/TestPaths.h"

namespace {

using rt::audio::Mp3Decoder;

std::filesystem::path soundFile(const std::string& name) {
    return testpaths::assetDir() / "sound" / (name + ".mp3");
}

}

TEST(Sounds, EveryEmbeddedSoundDecodes) {
    for (const char* name : {"click", "pcard_slide", "pcard_turnup", "pcard_back", "get", "pcard_hold", "pcard_put",
                             "pcard_roll", "pcard_wild", "jingle1", "pcard_deck", "bgm20"}) {
        Mp3Decoder sound = Mp3Decoder::fromFile(soundFile(name), Mp3Decoder::Trimming::Encoder);
        EXPECT_GT(sound.length(), 1000) << name;
        EXPECT_LT(sound.lengthMs(), name == std::string("bgm20") ? 60000 : 3000) << name;
    }
}

// Looped, the music's last sample runs into its first: the step across the join is no larger than
// the steps the music takes anywhere inside itself.
TEST(Sounds, MusicLoopsWithoutAGap) {
    Mp3Decoder music = Mp3Decoder::fromFile(soundFile("bgm20"), Mp3Decoder::Trimming::Encoder);
    ASSERT_GE(music.lengthMs(), 30000);
    std::vector<float> samples;
    music.extract(samples, size_t(music.length()), 0);
    ASSERT_EQ(samples.size(), size_t(music.length()) * 2);

    std::vector<float> steps;
    for (size_t i = 2; i < samples.size(); ++i) steps.push_back(std::fabs(samples[i] - samples[i - 2]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
    const float typicalLargeStep = steps[steps.size() * 999 / 1000];

    for (size_t channel = 0; channel < 2; ++channel) {
        const float last = samples[samples.size() - 2 + channel];
        const float first = samples[channel];
        EXPECT_LE(std::fabs(first - last), typicalLargeStep) << "channel " << channel;
    }
    // Neither end is a stretch of silence that would be heard as a pause (an encoder's delay
    // left in is about a thousand frames of it).
    auto loudness = [&](size_t from, size_t count) {
        double sum = 0;
        for (size_t i = from; i < from + count; ++i) sum += samples[i] * samples[i];
        return std::sqrt(sum / count);
    };
    const size_t window = 2 * 1024;
    EXPECT_GT(loudness(0, window), 0.01);
    EXPECT_GT(loudness(samples.size() - window, window), 0.01);
}
