#include "rt/audio/Mixer.h"
#include "rt/audio/Mp3Decoder.h"
#include "rt/audio/SampleSound.h"
#include "rt/audio/Sound.h"
#include "rt/audio/SoundChannel.h"
#include "support/TestPaths.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

using namespace rt::audio;

namespace {

int fail(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    return 1;
}

std::vector<float> readFloats(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<float> floats(bytes.size() / sizeof(float));
    std::memcpy(floats.data(), bytes.data(), floats.size() * sizeof(float));
    return floats;
}

// Plays the tone at half volume through SDL's file-writing driver, pumping as a frame loop
// would, and checks that the file holds the decoded tone, halved, frame for frame.
int playThroughTheFileDriver(const std::filesystem::path& file) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    auto path = testpaths::sourceData("audio/tone_stereo.mp3");
    Mp3Decoder decoder = Mp3Decoder::fromFile(path, Mp3Decoder::Trimming::Encoder);
    std::vector<float> want;
    decoder.extract(want, size_t(decoder.length()), 0);

    Sound sound(path);
    auto channel = sound.play(0, 0, 0.5);
    if (Mixer::instance().silent()) return fail("no device opened");
    bool complete = false;
    auto subscription = channel->onSoundComplete([&complete] { complete = true; });
    for (int frame = 0; frame < 500 && !complete; ++frame) {
        Mixer::instance().pump(10);
        SDL_Delay(10);
    }
    if (!complete) return fail("the channel never completed");
    Mixer::instance().close();   // flushes and closes the file

    const std::vector<float> got = readFloats(file);
    auto firstSound = [](const std::vector<float>& v) {
        return std::find_if(v.begin(), v.end(), [](float s) { return s != 0.0f; }) - v.begin();
    };
    auto wantAt = firstSound(want), gotAt = firstSound(got);
    if (got.size() - gotAt < want.size() - wantAt) return fail("the output is shorter than the tone");
    for (size_t i = 0; wantAt + i < want.size(); ++i)
        if (got[gotAt + i] != want[wantAt + i] * 0.5f) return fail("the output differs from the tone at half volume");
    return 0;
}

// Feeds a steady signal as a 60 Hz frame loop would, but holds the main thread up for 300 ms in
// the middle; the file driver plays in real time, and nothing of the stall may be heard.
int stallWithoutAGap(const std::filesystem::path& file) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    SampleSound steady([](SampleDataEvent& event) { event.data().resize(event.data().size() + 4096 * 2, 0.25f); });
    auto channel = steady.play();
    if (Mixer::instance().silent()) return fail("no device opened");
    auto frames = [](int count) {
        for (int i = 0; i < count; ++i) {
            Mixer::instance().pump(16);
            SDL_Delay(16);
        }
    };
    frames(12);
    SDL_Delay(300);
    frames(12);
    channel->stop();
    Mixer::instance().close();   // flushes and closes the file

    const std::vector<float> got = readFloats(file);
    auto first = std::find(got.begin(), got.end(), 0.25f);
    auto last = std::find(got.rbegin(), got.rend(), 0.25f).base();
    if (first == got.end()) return fail("nothing was heard");
    if (std::any_of(first, last, [](float s) { return s != 0.25f; })) return fail("the stall was heard as a gap");
    return 0;
}

// With a driver that cannot start, sounds still run their course on the frames' time.
int playWithoutAnyDriver() {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Sound sound(testpaths::sourceData("audio/tone_stereo.mp3"));
    auto channel = sound.play();
    if (!Mixer::instance().silent()) return fail("a device opened");
    bool complete = false;
    auto subscription = channel->onSoundComplete([&complete] { complete = true; });
    Mixer::instance().pump(int(std::ceil(sound.length())) - 1);
    if (complete) return fail("completed early");
    Mixer::instance().pump(1);
    return complete ? 0 : fail("never completed");
}

}

TEST(AudioDevice, WithoutADriverSoundsPlaySilentlyOnTheFramesTime) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(playWithoutAnyDriver()), testing::ExitedWithCode(0), "");
}

TEST(AudioDevice, AnOpenDeviceHearsTheChannelsThroughTheCallback) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");   // a fresh process: the mixer opens its device anew
    auto file = testpaths::scratchDir("audio_device") / "out.raw";
    EXPECT_EXIT(std::exit(playThroughTheFileDriver(file)), testing::ExitedWithCode(0), "");
}

TEST(AudioDevice, AMainThreadHeldUpForAQuarterSecondIsNotHeard) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto file = testpaths::scratchDir("audio_stall") / "out.raw";
    EXPECT_EXIT(std::exit(stallWithoutAGap(file)), testing::ExitedWithCode(0), "");
}
