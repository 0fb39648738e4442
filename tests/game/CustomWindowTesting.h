#pragma once
// The stage the dialog and button tests share: the headless application with a scene graph, the
// overlay layer on it as the dialogs expect to find it in GameScreen, and screenshots.
#include <filesystem>
#include <memory>
#include <string>

#include "game/GameScreen.h"
#include "game/QuorvaneButton.h"
#include "game/ScrBase.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"
#include "support/Harness.h"

namespace dialogtest {

class DialogStage {
public:
    explicit DialogStage(int width = 360, int height = 640, std::string language = "en")
        : harness(width, height, language),
          scene(std::make_unique<rt::gpu::Scene>(harness.app())),
          root(std::make_shared<rt::gpu::Sprite>()) {
        scene->stage()->setColor(0x2E6B50);
        scene->start(root);
        GameScreen::gpu = scene.get();
        GameScreen::screenRect = {0, 0, double(width), double(height)};
        GameScreen::scrWidth = width;
        GameScreen::scrHeight = height;
        GameScreen::lang = language == "en" ? "en" : "";
        GameScreen::fontFace = language == "en" ? "_arial" : "M+ 1p regular";
        GameScreen::scrBase = std::make_shared<ScrBase>();
        GameScreen::scrBase->resize(width, height);
        root->addChild(GameScreen::scrBase);
    }
    ~DialogStage() {
        QuorvaneButton::setTextureRegions(nullptr);
        root->removeChildren();
        GameScreen::reset();
        scene.reset();
    }

    void frame(int frames = 1) { harness.step(testsupport::Harness::FRAME_MS, frames); }

    // A resize as the shell finishes it: stage and viewport first, then the published game area.
    void resize(int width, int height) {
        harness.resize(width, height);
        GameScreen::screenRect = {0, 0, double(width), double(height)};
        GameScreen::scrWidth = width;
        GameScreen::scrHeight = height;
        GameScreen::scrBase->resize(width, height);
        frame();
    }

    // Saves the next frame as <build>/tests/scratch/dialogs/<name>.png.
    void shoot(const std::string& name) {
        frame();
        const auto dir = std::filesystem::path(TEST_BINARY_DIR) / "scratch" / "dialogs";
        std::filesystem::create_directories(dir);
        harness.saveScreenshot(dir / (name + ".png"));
    }

    testsupport::Harness harness;
    std::unique_ptr<rt::gpu::Scene> scene;
    std::shared_ptr<rt::gpu::Sprite> root;
};

// A tiny atlas: one opaque colour per named region, each region w × h, side by side.
inline std::shared_ptr<rt::gpu::TextureAtlas> colourAtlas(const std::vector<std::pair<std::string, uint32_t>>& regions,
                                                          int w, int h) {
    rt::draw::BitmapData pixels(w * int(regions.size()), h);
    std::string xml = "<TextureAtlas>";
    for (size_t i = 0; i < regions.size(); ++i) {
        pixels.fillRect({double(i) * w, 0, double(w), double(h)}, 0xFF000000 | regions[i].second);
        xml += "<SubTexture name=\"" + regions[i].first + "\" x=\"" + std::to_string(i * w) + "\" y=\"0\" width=\"" +
               std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"/>";
    }
    xml += "</TextureAtlas>";
    return std::make_shared<rt::gpu::TextureAtlas>(rt::gpu::Texture::fromBitmapData(std::move(pixels)), xml);
}

}
