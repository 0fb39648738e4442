#pragma once
#include <cstdint>
#include <vector>

#include "game/ui/GpuPaintedSprite.h"

// A control of the kit that paints itself from a set of look properties. A change of any of them
// repaints it once on the next frame, however many come in between; each paint sends "resize".
class GpuPaintedControl : public GpuPaintedSprite {
public:
    ~GpuPaintedControl() override;

    // The size to paint; width() and height() read the painted size (nothing before the first paint).
    void setWidth(double value) override;
    void setHeight(double value) override;
    double fontSize() const { return _fontSize; }
    void setFontSize(double value);
    uint32_t fontColor() const { return _fontColor; }
    void setFontColor(uint32_t value);
    uint32_t borderColor() const { return _borderColor; }
    void setBorderColor(uint32_t value);
    // Stored as given, with no test for an equal list.
    const std::vector<uint32_t>& bgColors() const { return _bgColors; }
    void setBgColors(std::vector<uint32_t> value);
    const std::vector<uint32_t>& selectedBgColors() const { return _selectedBgColors; }
    void setSelectedBgColors(std::vector<uint32_t> value);

protected:
    GpuPaintedControl(double width, double height, double fontSize);

    double _width;
    double _height;
    uint32_t _borderColor = 0xFFFFFF;
    uint32_t _fontColor = 0x12342B;
    double _fontSize;
    std::vector<uint32_t> _bgColors{0xFFFFFF, 0xDFDFDF};
    std::vector<uint32_t> _selectedBgColors{0x22604F, 0x34967B};
};
