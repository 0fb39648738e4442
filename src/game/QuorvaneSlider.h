#pragma once
#include <memory>
#include <string>
#include <vector>

#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Sprite.h"

namespace rt::gpu {
class Image;
class Quad;
class TouchEvent;
}

// The framework's horizontal slider: a pale gradient bar with an 8-px grey thumb, the channel
// red left of the thumb (bright while pressed) and grey right of it. A touch puts the thumb under
// the finger and every touch and drag sends "slider" with the new value in nValue.
class QuorvaneSlider : public rt::gpu::Sprite {
public:
    using ListenerPtr = rt::gpu::EventDispatcher::ListenerPtr;

    static constexpr double THUMB_WIDTH = 8;
    static constexpr double CHANNEL_HEIGHT = 6;
    static constexpr double CHANNEL_LEFT = 6;       // the channel's ends, in from the bar's sides
    static constexpr double CHANNEL_RIGHT_INSET = 5;

    QuorvaneSlider();
    ~QuorvaneSlider() override;

    // Sets the size and paints; the slider has no picture and no thumb before the first call.
    void resize(double cx, double cy);

    double min = 0;
    double max = 1;

    // min + (max - min) × position. Writing sends nothing and keeps the thumb on the track: a
    // value outside min..max is taken as the nearer end, and with min equal to max the thumb
    // stands at the left end.
    double value() const { return min + (max - min) * _position; }
    void setValue(double v);
    // The value rounded to the nearest whole number, halves upward, then cut toward zero.
    int intValue() const;

    double position() const { return _position; }
    bool pressed() const { return _pressed; }
    double sliderWidth() const { return _width; }
    double sliderHeight() const { return _height; }
    const std::shared_ptr<rt::gpu::Image>& thumb() const { return _thumb; }
    const std::shared_ptr<rt::gpu::Image>& background() const { return _background; }
    const std::vector<std::shared_ptr<rt::gpu::Quad>>& fillQuads() const { return _fills; }

    // "touch" listeners go to the slider itself; every other type, "slider" included, to its own
    // dispatcher.
    ListenerPtr addEventListener(const std::string& type, ListenerPtr listener);
    ListenerPtr addEventListener(const std::string& type, rt::gpu::EventDispatcher::Listener fn);
    void removeEventListener(const std::string& type, const ListenerPtr& listener);

    void dispose() override;

private:
    void releasePictures();
    void removeFills();
    void addFill(double from, double to, uint32_t color);
    void placeThumb();
    void positionFromTouch(double x);
    void onTouch(rt::gpu::TouchEvent& event);
    void sendSlider();

    double _position = 0;
    double _width = 0;
    double _height = 0;
    bool _pressed = false;
    std::shared_ptr<rt::gpu::Image> _thumb;
    std::shared_ptr<rt::gpu::Image> _background;
    std::vector<std::shared_ptr<rt::gpu::Quad>> _fills;
    rt::gpu::EventDispatcher _dispatcher;
    ListenerPtr _touchListener;
};
