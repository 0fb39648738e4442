#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "rt/gpu/Point.h"
#include "rt/gpu/Sprite.h"
#include "rt/tween/Handle.h"

namespace rt::gpu {
class Button;
class Quad;
class Texture;
}

// A bar of picture buttons docked to one edge of the screen: an even grid on a translucent
// backing, laid out on the next frame after a change (or at once by rebuild), sliding in and out
// along its edge. A press sends "quorvane_click" with the button's index in nValue.
class GpuToolbar : public rt::gpu::Sprite {
public:
    static constexpr int ALIGN_TOP = 0;
    static constexpr int ALIGN_BOTTOM = 1;
    static constexpr int ALIGN_LEFT = 2;
    static constexpr int ALIGN_RIGHT = 3;

    static constexpr double SLIDE_TIME = 0.3;   // seconds

    static std::shared_ptr<GpuToolbar> create();
    ~GpuToolbar() override;

    // Without a down picture the button takes the scene graph's own pressed look.
    std::shared_ptr<rt::gpu::Button> addButton(std::shared_ptr<rt::gpu::Texture> up,
                                               std::shared_ptr<rt::gpu::Texture> down = nullptr);
    std::shared_ptr<rt::gpu::Button> getItem(int n) const;   // null outside 0 .. length - 1
    // Enables or disables button n. A disabled button shows its picture and every picture it
    // carries (the Joker's marks) in grey as well as dimmed, so that coloured pictures read as
    // off like white ones; enabling it again brings the very pictures back.
    void setItemEnabled(int n, bool on);
    int length() const { return int(_buttons.size()); }
    // Releases every button with its textures; schedules no layout.
    void clearButtons();

    // The size of the screen in the bar's own units: the stage size divided by the bar's scale.
    const rt::gpu::Point& screenSize() const { return _screenSize; }
    void setScreenSize(const rt::gpu::Point& value);
    int align() const { return _align; }
    void setAlign(int value);
    int marginHorz() const { return _marginHorz; }
    void setMarginHorz(int value);
    int marginVert() const { return _marginVert; }
    void setMarginVert(int value);
    uint32_t bgColor() const { return _bgColor; }
    void setBgColor(uint32_t value);
    double bgAlpha() const { return _bgAlpha; }
    void setBgAlpha(double value);

    // Lays out now and cancels a scheduled layout.
    void rebuild();
    void show();
    void hide();
    bool shown() const { return _shown; }

    // Cancels the layout and the slide, releases buttons and backing, detaches and disposes.
    void finalize();

private:
    GpuToolbar() = default;

    void scheduleLayout();
    void cancelLayout();
    void layOutRows(double cw, double ch);
    void layOutColumns(double cw, double ch);
    void place();
    double restingPosition(bool shown) const;   // x at the sides, y at the top and bottom
    void slideTo(double target);
    void onTriggered(rt::gpu::Event& event);
    std::shared_ptr<rt::gpu::Texture> shownAs(const std::shared_ptr<rt::gpu::Texture>& picture, bool on);
    void showPicturesAs(rt::gpu::DisplayObjectContainer& parent, bool on);

    std::shared_ptr<rt::gpu::Quad> _backing;
    int _align = ALIGN_TOP;
    int _marginVert = 0;
    int _marginHorz = 0;
    uint32_t _bgColor = 0x000000;
    double _bgAlpha = 0.8;
    rt::tween::Handle _slide;
    bool _shown = true;
    rt::gpu::Point _screenSize;
    std::vector<std::shared_ptr<rt::gpu::Button>> _buttons;
    struct Greyed {
        std::shared_ptr<rt::gpu::Texture> picture, grey;
    };
    std::vector<Greyed> _greyed;   // each picture a disabled button showed, with its grey copy

    rt::gpu::EventDispatcher::ListenerPtr _layoutListener;    // the scheduled layout, if any
    rt::gpu::EventDispatcher::ListenerPtr _triggeredListener;
};
