#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/GpuPaintedSprite.h"
#include "rt/tween/Handle.h"

namespace rt::gpu {
class Image;
class TextField;
class TouchEvent;
}

// An ON/OFF slide switch. A touch that begins on it flips it at once, slides the knob over
// SLIDE_TIME, sends "select" and goes no further. A property change repaints on the next frame,
// then "resize" follows; width() and height() read the size shown.
class GpuToggleSwitch : public GpuPaintedSprite {
public:
    static constexpr double SLIDE_TIME = 0.1;   // seconds

    // Paints on its first frame on the stage, even when nothing is set.
    static std::shared_ptr<GpuToggleSwitch> create();
    ~GpuToggleSwitch() override;

    // Jumps to the state without a slide, sends nothing and does not repaint.
    bool isSelected() const { return _isSelected; }
    void setIsSelected(bool value);

    const std::string& offText() const { return _offText; }
    void setOffText(const std::string& value);
    const std::string& onText() const { return _onText; }
    void setOnText(const std::string& value);
    uint32_t offTextColor() const { return _offTextColor; }
    void setOffTextColor(uint32_t value);
    uint32_t onTextColor() const { return _onTextColor; }
    void setOnTextColor(uint32_t value);
    double fontSize() const { return _fontSize; }
    void setFontSize(double value);
    void setWidth(double value) override;
    void setHeight(double value) override;
    uint32_t bgColor() const { return _bgColor; }
    void setBgColor(uint32_t value);
    uint32_t borderColor() const { return _borderColor; }
    void setBorderColor(uint32_t value);
    void setBorderSize(double value);
    const std::vector<uint32_t>& pointColors() const { return _pointColors; }
    void setPointColor(std::vector<uint32_t> value);   // no colour: the knob is left out

    // The painted parts, for the owner's layout and for tests: the track, the knob and the part
    // that slides (knob and both texts).
    const std::shared_ptr<rt::gpu::Image>& baseImage() const { return _baseImage; }
    const std::shared_ptr<rt::gpu::Image>& pointImage() const { return _pointImage; }
    const std::shared_ptr<rt::gpu::Sprite>& base() const { return _base; }

private:
    GpuToggleSwitch();

    void build() override;
    void releaseParts() override;
    void freeParts();
    std::shared_ptr<rt::gpu::TextField> makeText(const std::string& text, uint32_t color, double x) const;
    double endPosition() const;   // the sliding part's x in the current state
    void onTouch(rt::gpu::TouchEvent& event);

    bool _isSelected = false;
    std::shared_ptr<rt::gpu::Sprite> _base;
    std::string _offText = "OFF";
    uint32_t _offTextColor = 0x88D6C0;
    std::shared_ptr<rt::gpu::TextField> _offTextField;
    std::string _onText = "ON";
    uint32_t _onTextColor = 0x34967B;
    std::shared_ptr<rt::gpu::TextField> _onTextField;
    double _fontSize = 12;
    double _width = 64;
    double _height = 24;
    std::shared_ptr<rt::gpu::Image> _baseImage;    // the track; its texture holds the painted pixels
    uint32_t _bgColor = 0xFFFFFF;
    uint32_t _borderColor = 0xFFFFFF;
    double _borderSize = 2;
    std::shared_ptr<rt::gpu::Image> _pointImage;   // the knob, likewise
    rt::tween::Handle _tween;
    std::vector<uint32_t> _pointColors{0x64CAAE, 0x34967B};
};
