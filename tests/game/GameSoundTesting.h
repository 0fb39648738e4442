#pragma once
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "rt/audio/Mixer.h"
#include "rt/audio/Mp3Decoder.h"
#include "support/TestPaths.h"

// Sound tests play without a device: the mixer then lets the pumped time use up the frames.
// The embedded click is taken from tests/data/sound/ (a 0.2 s tone) unless a test says otherwise.
class GameSoundTest : public testing::Test {
protected:
    static constexpr int STEP_MS = 10;   // 441 frames

    static std::filesystem::path fixtureDir() { return testpaths::sourceData("sound").parent_path(); }
    static std::filesystem::path committedAssetDir() {
        return fixtureDir().parent_path().parent_path() / "assets";
    }
    static void useAssetDir(const std::filesystem::path& dir) { setenv("SPIDER_ASSET_DIR", dir.c_str(), 1); }

    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void SetUp() override {
        useAssetDir(fixtureDir());
        rt::audio::Mixer::instance().stopAll();
    }
    void TearDown() override { rt::audio::Mixer::instance().stopAll(); }

    static rt::audio::Mp3Decoder fixtureDecoder() {
        return rt::audio::Mp3Decoder::fromFile(testpaths::sourceData("sound/click.mp3"));
    }

    // Pumps 10 ms steps while `going` holds, at most `limit` of them; the steps taken.
    template <typename Going>
    static int pumpWhile(Going going, int limit = 2000) {
        int steps = 0;
        while (steps < limit && going()) {
            rt::audio::Mixer::instance().pump(STEP_MS);
            ++steps;
        }
        return steps;
    }
    static void pump(int steps) { pumpWhile([] { return true; }, steps); }
};
