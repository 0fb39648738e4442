#pragma once
// The stage the widget tests share: the headless application with a scene graph whose root
// holds the widgets under test, stepped a frame at a time, and a log of the events they send.
#include <any>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "rt/gpu/Event.h"
#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/TouchEvent.h"
#include "support/Harness.h"

namespace widgettest {

class WidgetStage {
public:
    explicit WidgetStage(int width = 360, int height = 640, std::string language = "en")
        : harness(width, height, std::move(language)),
          scene(std::make_unique<rt::gpu::Scene>(harness.app())),
          root(std::make_shared<rt::gpu::Sprite>()) {
        // A mid-tone table colour, so translucent and white parts show on the screenshots.
        scene->stage()->setColor(0x2E6B50);
        scene->start(root);
    }
    // One child at a time: removeChildren() frees the last child while still using it when the
    // list held the only reference.
    ~WidgetStage() {
        while (root->numChildren() > 0) root->removeChildAt(root->numChildren() - 1);
        scene.reset();
    }

    void frame(int frames = 1) { harness.step(testsupport::Harness::FRAME_MS, frames); }

    // Saves the next frame as <build>/tests/scratch/<folder>/<name>.png.
    void shoot(const std::string& folder, const std::string& name) {
        frame();
        const auto dir = std::filesystem::path(TEST_BINARY_DIR) / "scratch" / folder;
        std::filesystem::create_directories(dir);
        harness.saveScreenshot(dir / (name + ".png"));
    }

    testsupport::Harness harness;
    std::unique_ptr<rt::gpu::Scene> scene;
    std::shared_ptr<rt::gpu::Sprite> root;
};

// Every event of one type that reaches a dispatcher, bubbled ones included.
class EventLog {
public:
    EventLog(rt::gpu::EventDispatcher& source, const std::string& type) {
        source.addEventListener(type, [this](rt::gpu::Event& event) {
            targets.push_back(event.target());
            data.push_back(event.data());
        });
    }
    int count() const { return int(targets.size()); }

    std::vector<rt::gpu::EventDispatcher*> targets;
    std::vector<std::any> data;
};

// How many touches began under a dispatcher: what a scrolling list would start from.
class TouchBegins {
public:
    explicit TouchBegins(rt::gpu::DisplayObject& source) {
        source.addEventListener(rt::gpu::Event::TOUCH, [this, &source](rt::gpu::Event& event) {
            if (static_cast<rt::gpu::TouchEvent&>(event).getTouch(&source, rt::gpu::TouchPhase::Began)) ++_count;
        });
    }
    int count() const { return _count; }

private:
    int _count = 0;
};

}
