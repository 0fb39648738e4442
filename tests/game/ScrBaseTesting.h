/*
 * Gives tests of the overlay layer a running scene and a filled-in GameScreen, and records the
 * layer's events as strings in the order they arrive.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/GameScreen.h"
#include "game/QuorvaneEvent.h"
#include "game/ScrBase.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Sprite.h"
#include "support/Harness.h"

// The overlay layer on a running 360 × 640 scene graph, published in the screen hub, with its
// pause and resume events logged.
class ScrBaseSceneFixture : public ::testing::Test {
protected:
    ScrBaseSceneFixture() : scene(harness.app()) {
        scene.start(root);
        root->addChild(layer);
        layer->resize(360, 640);
        GameScreen::gpu = &scene;
        GameScreen::setNativeStage(&harness.app());
        GameScreen::scrWidth = 360;
        GameScreen::scrHeight = 640;
        // Asks the layer for its state at the moment of the event, so the log reads "paused:1" or
        // "paused:0".
        layer->addEventListener(QuorvaneEvent::PAUSED,
                                [this](rt::gpu::Event&) { events.push_back("paused:" + std::to_string(layer->paused())); });
        layer->addEventListener(QuorvaneEvent::RESUME, [this](rt::gpu::Event&) { events.push_back("resume"); });
    }
    // The body runs while scene and harness still exist, since members are destroyed after it, so
    // the layer can leave a live scene before the hub is reset.
    ~ScrBaseSceneFixture() override {
        if (layer) layer->removeFromParent();
        layer.reset();
        GameScreen::reset();
    }

    testsupport::Harness harness;
    rt::gpu::Scene scene;
    std::shared_ptr<rt::gpu::Sprite> root = std::make_shared<rt::gpu::Sprite>();
    std::shared_ptr<ScrBase> layer = std::make_shared<ScrBase>();
    std::vector<std::string> events;
};
