#pragma once
#include <cstdint>
#include <vector>

#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Sprite.h"

// A control of the kit that paints itself from a set of look properties. A change of any of them
// repaints it once on the next frame, however many come in between; each paint sends "resize".
class GpuPaintedControl : public rt::gpu::Sprite {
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

    // Removes every listener (a waiting paint with them), releases the painted parts, detaches
    // and disposes.
    void dispose() override;

protected:
    GpuPaintedControl(double width, double height, double fontSize);

    // Paints now. Each paint begins with cancelBuild, so a waiting paint does not follow it.
    virtual void build() = 0;
    virtual void releaseParts() = 0;

    // Stores a changed value and schedules a paint; an equal value changes nothing.
    template <typename T>
    void change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        scheduleBuild();
    }
    void scheduleBuild();
    void cancelBuild();

    double _width;
    double _height;
    uint32_t _borderColor = 0xFFFFFF;
    uint32_t _fontColor = 0x12342B;
    double _fontSize;
    std::vector<uint32_t> _bgColors{0xFFFFFF, 0xDFDFDF};
    std::vector<uint32_t> _selectedBgColors{0x22604F, 0x34967B};

private:
    rt::gpu::EventDispatcher::ListenerPtr _buildListener;   // the waiting paint, if any
};
