#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/GameScreen.h"
#include "game/GameSound.h"
#include "game/GameSoundFactory.h"
#include "game/ScrBaseTesting.h"
#include "rt/draw/ImageCodec.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Texture.h"
#include "support/TestPaths.h"

// The overlay layer published as the screen hub's, on a running 360 × 640 scene graph, for the
// framed panels that live on it.
class FramedPanelFixture : public ScrBaseSceneFixture {
protected:
    FramedPanelFixture() { GameScreen::scrBase = layer; }
    ~FramedPanelFixture() override {
        GameScreen::deleteMesBox();
        GameScreen::deleteBaloon();
        GameSoundFactory::clear();
    }

    // Frames of 16 ms until ms have passed.
    void run(int ms) {
        for (int t = 0; t < ms; t += testsupport::Harness::FRAME_MS) harness.step();
    }

    std::shared_ptr<GameSound> click() const { return GameSoundFactory::find("sound/click.mp3"); }

    // The screenshot as a PNG in the test's scratch folder, for looking at.
    void keepScreenshot(const std::string& name) {
        harness.step();
        harness.saveScreenshot(testpaths::scratchDir("framed_panels_" + name) / (name + ".png"));
    }

    static uint32_t rgb(uint32_t argb) { return argb & 0xFFFFFF; }
};
