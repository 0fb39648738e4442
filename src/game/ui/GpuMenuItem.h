#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Point.h"
#include "rt/gpu/Sprite.h"

namespace rt::gpu {
class Quad;
class TextField;
class TouchEvent;
}

// One full-width row of the slide-up menu: a left-to-right gradient, a bold centred text and an
// optional line along the top. It lights up while pressed and sends "triggered" when a press is
// released within 5 mm of where it began. A property change repaints once on the next frame on
// the stage, then "resize" follows.
class GpuMenuItem : public rt::gpu::Sprite {
public:
    GpuMenuItem();
    ~GpuMenuItem() override;

    // Paints now, cancelling a waiting paint, and sends "resize".
    void build();

    const std::string& text() const { return _text; }
    void setText(const std::string& value);
    const std::vector<uint32_t>& bgColors() const { return _bgColors; }
    void setBgColors(std::vector<uint32_t> value);
    const std::vector<uint32_t>& selectedBgColors() const { return _selectedBgColors; }
    void setSelectedBgColors(std::vector<uint32_t> value);
    // The size to paint; width() and height() read the painted bounds.
    void setWidth(double value) override;
    void setHeight(double value) override;
    double fontSize() const { return _fontSize; }
    void setFontSize(double value);
    uint32_t fontColor() const { return _fontColor; }
    void setFontColor(uint32_t value);
    bool topLine() const { return _topLine; }
    void setTopLine(bool value);
    uint32_t borderColor() const { return _borderColor; }
    void setBorderColor(uint32_t value);

    // Highlighted while pressed; on a painted row the background takes the pressed colours at once.
    bool selected() const { return _selected; }
    void setSelected(bool value);

    // Removes every listener, releases the painted parts, detaches and disposes.
    void dispose() override;

    // 5 mm in pixels at the screen's DPI; every row made sets it anew.
    static double pressThreshold() { return _pressThreshold; }

private:
    template <typename T> void change(T& field, const T& value);
    void scheduleBuild();
    void cancelBuild();
    void releaseParts();
    void colourBackground(const std::vector<uint32_t>& colors);
    void onTouch(rt::gpu::TouchEvent& event);

    static inline double _pressThreshold = 0;

    std::string _text;
    double _width = 80;
    double _height = 24;
    uint32_t _borderColor = 0xFFFFFF;
    uint32_t _fontColor = 0x12342B;
    double _fontSize = 12;
    std::shared_ptr<rt::gpu::TextField> _textField;
    bool _topLine = false;
    std::shared_ptr<rt::gpu::Quad> _background;
    std::shared_ptr<rt::gpu::Quad> _line;
    std::optional<rt::gpu::Point> _pressStart;   // stage position where the current press began
    bool _selected = false;
    std::vector<uint32_t> _bgColors{0xFFFFFF, 0xDFDFDF};
    std::vector<uint32_t> _selectedBgColors{0x22604F, 0x34967B};

    rt::gpu::EventDispatcher::ListenerPtr _buildListener;   // the waiting paint, if any
    rt::gpu::EventDispatcher::ListenerPtr _touchListener;
};
