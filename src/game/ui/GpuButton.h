#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rt/draw/Graphics.h"
#include "game/ui/GpuPaintedControl.h"
#include "rt/gpu/Point.h"

namespace rt::gpu {
class Button;
class Texture;
class Touch;
class TouchEvent;
}

// A text button whose up and down looks are painted as vector drawings and shown through the
// scene graph's button. A property change repaints once on the next frame, then "resize" follows;
// a press sends "triggered" from the GpuButton itself.
class GpuButton : public GpuPaintedControl {
public:
    static constexpr int STYLE_DEFAULT = 0;
    static constexpr int STYLE_MENUFIRST = 1;
    static constexpr int STYLE_MENU = 2;

    // A press is cancelled once the finger strays this far from where it came down, in x or in y,
    // so a touch that scrolls the list under the button does not also press it.
    static constexpr double PRESS_CANCEL_MM = 5;

    static std::shared_ptr<GpuButton> create(int style = STYLE_DEFAULT);
    ~GpuButton() override;

    // Paints now and cancels a waiting rebuild; callers that need the size at once call it.
    // Throws std::runtime_error when the button has no area to paint.
    void build() override;

    const std::string& text() const { return _text; }
    void setText(const std::string& value);
    int style() const { return _style; }

    const std::shared_ptr<rt::gpu::Button>& button() const { return _button; }

    // The fill a colour list gives: one colour flat, several a linear gradient through the box
    // (spread evenly), none no fill at all. Shared by the painted controls of this kit.
    static void beginColorsFill(rt::draw::Graphics& graphics, const std::vector<uint32_t>& colors,
                                const rt::draw::Matrix& box);
    // A gradient box running from the top edge of the box to its bottom edge.
    static rt::draw::Matrix verticalBox(double width, double height, double x = 0, double y = 0);
    // PRESS_CANCEL_MM in pixels for a screen DPI.
    static double pressCancelDistance(double dpi);

private:
    explicit GpuButton(int style);

    // The inner button and both textures.
    void releaseParts() override;
    void drawUp(rt::draw::Graphics& graphics, double topLine) const;
    void drawDown(rt::draw::Graphics& graphics, double topLine) const;
    void drawMenuLine(rt::draw::Graphics& graphics, double topLine) const;
    void makeButton();
    void onButtonTouch(rt::gpu::TouchEvent& event);
    void onButtonTriggered(rt::gpu::Event& event);
    bool pressStrayed() const;

    std::string _text;
    std::shared_ptr<rt::gpu::Texture> _texture;            // up look, owned; holds its own pixels
    std::shared_ptr<rt::gpu::Texture> _selectedTexture;    // down look, owned
    std::shared_ptr<rt::gpu::Button> _button;
    int _style;

    std::weak_ptr<rt::gpu::Touch> _press;                  // the touch holding the inner button
    rt::gpu::Point _pressStart;                            // where it came down, stage coordinates
};
