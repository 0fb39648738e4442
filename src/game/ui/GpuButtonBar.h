#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/GpuPaintedControl.h"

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
class GpuButtonBar : public GpuPaintedControl {
public:
    static std::shared_ptr<GpuButtonBar> create();
    ~GpuButtonBar() override;

    // Text n, "" for a segment not set.
    std::string getItemText(int n) const;
    // Setting text n adds segments up to n.
    void setItemText(int n, const std::string& text);
    int length() const { return int(_itemTexts.size()); }

    // -1: none. Sends nothing.
    int selectedIndex() const { return _selectedIndex; }
    void setSelectedIndex(int value);

    uint32_t selectedFontColor() const { return _selectedFontColor; }
    void setSelectedFontColor(uint32_t value);
    uint32_t dividerColor() const { return _dividerColor; }
    void setDividerColor(uint32_t value);

    // The painted bar (null before the first paint).
    const std::shared_ptr<rt::gpu::Image>& baseImage() const { return _baseImage; }

private:
    GpuButtonBar();

    void build() override;
    void releaseParts() override;
    void drawSelection(rt::draw::Graphics& g, double cw) const;
    void onTouch(rt::gpu::TouchEvent& event);

    uint32_t _dividerColor = 0x51C3A5;
    uint32_t _selectedFontColor = 0xFFFFFF;
    int _selectedIndex = -1;
    std::shared_ptr<rt::gpu::Image> _baseImage;   // its texture holds the painted pixels
    std::vector<std::string> _itemTexts;
};
