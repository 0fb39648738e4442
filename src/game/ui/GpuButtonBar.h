#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rt/gpu/Sprite.h"

namespace rt::draw {
class Graphics;
}
namespace rt::gpu {
class Image;
class TouchEvent;
}

// A segmented control: a row of equal segments with texts, one of which may be selected,
// painted as one picture. A touch that begins on another segment selects it, sends "select" and
// goes no further. A property change repaints on the next frame, then "resize" follows.
class GpuButtonBar : public rt::gpu::Sprite {
public:
    static std::shared_ptr<GpuButtonBar> create();
    ~GpuButtonBar() override;

    void dispose() override;

    // Text n, "" for a segment not set.
    std::string getItemText(int n) const;
    // Setting text n adds segments up to n.
    void setItemText(int n, const std::string& text);
    int length() const { return int(_itemTexts.size()); }

    // -1: none. Sends nothing.
    int selectedIndex() const { return _selectedIndex; }
    void setSelectedIndex(int value);

    void setWidth(double value) override;
    void setHeight(double value) override;
    double fontSize() const { return _fontSize; }
    void setFontSize(double value);
    uint32_t fontColor() const { return _fontColor; }
    void setFontColor(uint32_t value);
    uint32_t selectedFontColor() const { return _selectedFontColor; }
    void setSelectedFontColor(uint32_t value);
    uint32_t borderColor() const { return _borderColor; }
    void setBorderColor(uint32_t value);
    uint32_t dividerColor() const { return _dividerColor; }
    void setDividerColor(uint32_t value);
    const std::vector<uint32_t>& bgColors() const { return _bgColors; }
    void setBgColors(std::vector<uint32_t> value);
    const std::vector<uint32_t>& selectedBgColors() const { return _selectedBgColors; }
    void setSelectedBgColors(std::vector<uint32_t> value);

    // The painted bar (null before the first paint).
    const std::shared_ptr<rt::gpu::Image>& baseImage() const { return _baseImage; }

private:
    GpuButtonBar();

    template <typename T> void change(T& field, const T& value);
    void scheduleBuild();
    void build();
    void freeImage();
    void drawSelection(rt::draw::Graphics& g, double cw) const;
    void onTouch(rt::gpu::TouchEvent& event);

    double _width = 160;
    double _height = 24;
    uint32_t _borderColor = 0xFFFFFF;
    uint32_t _fontColor = 0x12342B;
    double _fontSize = 14;
    uint32_t _dividerColor = 0x51C3A5;
    uint32_t _selectedFontColor = 0xFFFFFF;
    int _selectedIndex = -1;
    std::shared_ptr<rt::gpu::Image> _baseImage;   // its texture holds the painted pixels
    std::vector<std::string> _itemTexts;
    std::vector<uint32_t> _bgColors{0xFFFFFF, 0xDFDFDF};
    std::vector<uint32_t> _selectedBgColors{0x22604F, 0x34967B};

    rt::gpu::EventDispatcher::ListenerPtr _buildListener;
};
