#pragma once
#include <memory>
#include <string>

#include "rt/gpu/DisplayObjectContainer.h"

namespace rt::gpu {

class Image;
class TextField;
class Texture;
class TouchEvent;

// A pressable button: an up picture, an optional down picture and an optional caption centred
// on it, drawn beneath any children the owner adds (badges, marks). Sends "triggered"
// (bubbling) when a touch that began on it ends over it. While held it shows the down
// picture, or without one shrinks to DOWN_SCALE about its centre, children included; sliding
// off restores the up look and sliding back presses it again. A disabled button shows at
// DISABLED_ALPHA, still takes the touches that land on it and ignores them.
class Button : public DisplayObjectContainer {
public:
    static constexpr double DOWN_SCALE = 0.9;
    static constexpr double DISABLED_ALPHA = 0.5;

    // Throws std::invalid_argument on a null up picture.
    explicit Button(std::shared_ptr<Texture> upState, const std::string& text = "",
                    std::shared_ptr<Texture> downState = nullptr);
    ~Button() override;

    const std::shared_ptr<Texture>& upState() const { return _upState; }
    void setUpState(std::shared_ptr<Texture> texture);         // throws std::invalid_argument on null
    const std::shared_ptr<Texture>& downState() const { return _downState; }
    void setDownState(std::shared_ptr<Texture> texture);       // null: the shrinking look

    // The caption; made on first use, sized to the up picture and centred in it.
    const std::string& text() const;
    void setText(const std::string& text);
    TextField& textField();

    bool enabled() const { return _enabled; }
    void setEnabled(bool on);
    bool isDown() const { return _isDown; }
    // Drops the press in progress: the up look returns and the touch that held the button ends
    // without "triggered". The next touch that begins on it presses it as usual.
    void cancelPress();

    Rectangle bounds(const DisplayObject* targetSpace) const override;
    std::shared_ptr<DisplayObject> hitTest(const Point& local) override;
    void render(detail::Painter& painter) override;
    void dispose() override;

private:
    void onTouch(TouchEvent& event);
    bool isOver(double globalX, double globalY) const;
    Rectangle upArea() const;
    Matrix lookMatrix() const;   // the pressed look's shrinking, in own coordinates

    std::shared_ptr<Texture> _upState;
    std::shared_ptr<Texture> _downState;
    // The look is drawn by the button itself, not kept among its children, which stay the owner's.
    std::shared_ptr<Image> _body;
    std::shared_ptr<TextField> _caption;
    bool _enabled = true;
    bool _isDown = false;
    int _touchId = -1;                    // the touch holding the button, -1 for none
};

}
