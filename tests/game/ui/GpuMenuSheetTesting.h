#pragma once
// What the tests of the modal sheets share: the widget stage with the application as the native
// stage, time stepped in seconds, and a log of the QuorvaneGpuEvents a sheet sends.
#include <cmath>
#include <string>
#include <vector>

#include "game/GameScreen.h"
#include "game/QuorvaneGpuEvent.h"
#include "game/ui/GpuButtonTesting.h"
#include "rt/app/Application.h"

namespace sheettest {

class SheetStage : public widgettest::WidgetStage {
public:
    explicit SheetStage(int width = 640, int height = 960, std::string language = "en")
        : WidgetStage(width, height, language) {
        GameScreen::setNativeStage(&harness.app());
        // The faces and language the shell sets at start.
        const bool english = language == "en";
        GameScreen::lang = english ? "en" : "";
        GameScreen::fontFace = english ? "_arial" : "M+ 1p regular";
        GameScreen::captionEmbedFonts = !english;
    }
    bool english() const { return GameScreen::lang == "en"; }
    ~SheetStage() { GameScreen::reset(); }

    void seconds(double s) { frame(int(std::ceil(s * 1000 / testsupport::Harness::FRAME_MS))); }
};

// The index of every event of one type, in order.
class IndexLog {
public:
    IndexLog(rt::gpu::EventDispatcher& source, const std::string& type) {
        source.addEventListener(type, [this](rt::gpu::Event& event) {
            auto* sheetEvent = dynamic_cast<QuorvaneGpuEvent*>(&event);
            indices.push_back(sheetEvent ? sheetEvent->index : -1000);
        });
    }
    std::vector<int> indices;
};

// A key listener added after the sheet's: records whether Back came through, and prevents it so
// the application stays in the foreground.
class LaterKeyListener {
public:
    explicit LaterKeyListener(rt::app::Application& app)
        : _subscription(app.onKeyDown([this](rt::app::KeyEvent& event) {
              ++received;
              event.preventDefault();
          })) {}
    int received = 0;

private:
    rt::app::Subscription _subscription;
};

}
