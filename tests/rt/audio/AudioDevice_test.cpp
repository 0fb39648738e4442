#include <cmath>
#include "rt/audio/Mixer.h"
#include "rt/audio/Mp3Decoder.h"
#include "rt/audio/Sound.h"
#include "rt/audio/SoundChannel.h"
#include "support/TestPaths.h"

#include <SDL.h>
#include <gtest/gtest.h>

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
    SDL_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);   // flushes and closes the file

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<float> got(bytes.size() / sizeof(float));
    std::memcpy(got.data(), bytes.data(), got.size() * sizeof(float));
    auto firstSound = [](const std::vector<float>& v) {
        return std::find_if(v.begin(), v.end(), [](float s) { return s != 0.0f; }) - v.begin();
    };
    auto wantAt = firstSound(want), gotAt = firstSound(got);
    if (got.size() - gotAt < want.size() - wantAt) return fail("the output is shorter than the tone");
    for (size_t i = 0; wantAt + i < want.size(); ++i)
        if (got[gotAt + i] != want[wantAt + i] * 0.5f) return fail("the output differs from the tone at half volume");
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
