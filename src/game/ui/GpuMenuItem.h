#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/GpuPaintedControl.h"
#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Point.h"

namespace rt::gpu {
class Quad;
class TextField;
class TouchEvent;
}

// One full-width row of the slide-up menu: a left-to-right gradient, a bold centred text and an
// optional line along the top. It lights up while pressed and sends "triggered" when a press is
// released within 5 mm of where it began. A property change repaints once on the next frame on
// the stage, then "resize" follows.
class GpuMenuItem : public GpuPaintedControl {
public:
    GpuMenuItem();
    ~GpuMenuItem() override;

    // Paints now, cancelling a waiting paint, and sends "resize".
    void build() override;

    const std::string& text() const { return _text; }
    void setText(const std::string& value);
    bool topLine() const { return _topLine; }
    void setTopLine(bool value);

    // Highlighted while pressed; on a painted row the background takes the pressed colours at once.
    bool selected() const { return _selected; }
    void setSelected(bool value);

    // 5 mm in pixels at the screen's DPI; every row made sets it anew.
    static double pressThreshold() { return _pressThreshold; }

private:
    void releaseParts() override;
    void colourBackground(const std::vector<uint32_t>& colors);
    void onTouch(rt::gpu::TouchEvent& event);

    static inline double _pressThreshold = 0;

    std::string _text;
    std::shared_ptr<rt::gpu::TextField> _textField;
    bool _topLine = false;
    std::shared_ptr<rt::gpu::Quad> _background;
    std::shared_ptr<rt::gpu::Quad> _line;
    std::optional<rt::gpu::Point> _pressStart;   // stage position where the current press began
    bool _selected = false;

    rt::gpu::EventDispatcher::ListenerPtr _touchListener;
};
