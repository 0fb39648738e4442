/*
 * Draws a switch as a fixed track with a sliding part over it that carries the knob and both
 * texts, so the state shows purely in that part's x. build() repaints all of it and then places
 * the sliding part, while a touch or setIsSelected() just moves that part. They all take the
 * target from endPosition(), which measures the sliding part and so depends on its contents being
 * in place. A running slide is cancelled before x is set directly or the parts are freed.
 */
#include "game/ui/GpuToggleSwitch.h"

#include "game/GameScreen.h"
#include "game/ui/GpuButton.h"
#include "general/CGUtil.h"
#include "rt/draw/Shape.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/TextField.h"
#include "rt/gpu/TouchEvent.h"
#include "rt/tween/Juggler.h"
#include "rt/tween/Tween.h"

using rt::gpu::Event;

std::shared_ptr<GpuToggleSwitch> GpuToggleSwitch::create() {
    std::shared_ptr<GpuToggleSwitch> toggle(new GpuToggleSwitch());
    toggle->addChild(toggle->_base);
    return toggle;
}

GpuToggleSwitch::GpuToggleSwitch() : _base(std::make_shared<rt::gpu::Sprite>()) {
    setTouchable(true);
    _base->setTouchable(true);
    scheduleBuild();
    addEventListener(Event::TOUCH, [this](Event& e) { onTouch(static_cast<rt::gpu::TouchEvent&>(e)); });
}

GpuToggleSwitch::~GpuToggleSwitch() = default;

void GpuToggleSwitch::setOffText(const std::string& value) { change(_offText, value); }
void GpuToggleSwitch::setOnText(const std::string& value) { change(_onText, value); }
void GpuToggleSwitch::setOffTextColor(uint32_t value) { change(_offTextColor, value); }
void GpuToggleSwitch::setOnTextColor(uint32_t value) { change(_onTextColor, value); }
void GpuToggleSwitch::setFontSize(double value) { change(_fontSize, value); }
void GpuToggleSwitch::setWidth(double value) { change(_width, value); }
void GpuToggleSwitch::setHeight(double value) { change(_height, value); }
void GpuToggleSwitch::setBgColor(uint32_t value) { change(_bgColor, value); }
void GpuToggleSwitch::setBorderColor(uint32_t value) { change(_borderColor, value); }
void GpuToggleSwitch::setBorderSize(double value) { change(_borderSize, value); }

void GpuToggleSwitch::setPointColor(std::vector<uint32_t> value) { store(_pointColors, std::move(value)); }

void GpuToggleSwitch::setIsSelected(bool value) {
    if (_isSelected == value) return;
    _isSelected = value;
    // A slide still running would go on writing x after the jump below.
    _tween.cancel();
    _base->setX(endPosition());
}

void GpuToggleSwitch::freeParts() {
    _tween.cancel();
    for (auto* image : {&_baseImage, &_pointImage}) {
        CGUtil::deleteGpuObject(*image);
        image->reset();
    }
    for (auto* field : {&_offTextField, &_onTextField}) {
        CGUtil::deleteGpuObject(*field);
        field->reset();
    }
}

// The sliding part stays for the next paint; only dispose frees it.
void GpuToggleSwitch::releaseParts() {
    freeParts();
    CGUtil::deleteGpuObject(_base, false);
}

void GpuToggleSwitch::build() {
    cancelBuild();
    freeParts();

    const double w = _width, h = _height, b = _borderSize;
    // The sliding part is wider than the switch, and this clip hides the text that is out of view.
    // The half unit on each side leaves room for the track's outer edge.
    setClipRect(rt::gpu::Rectangle{-0.5, -0.5, w + 1, h + 1});

    rt::draw::Shape track;
    track.graphics().lineStyle(b, _borderColor);
    track.graphics().beginFill(_bgColor);
    // The border straddles its path, so the path is set in by half the border. At 64 by 24 with a
    // border of 2 it starts at 1, 1 and measures 62 by 22, which puts the outer edge at the full
    // size.
    track.graphics().drawRoundRect(b / 2, b / 2, w - b, h - b, h / 3);
    track.graphics().endFill();
    if ((_baseImage = CGUtil::createImageFrom(track))) {
        _baseImage->setTouchable(true);
        // create() has already added the sliding part, so the track goes in at index 0 to stay
        // behind it.
        addChildAt(_baseImage, 0);
    }

    // The knob is a square that fits between the borders: 24 - 2 * 2 = 20 by default.
    const double s = h - 2 * b;
    if (!_pointColors.empty()) {
        rt::draw::Shape knob;
        GpuButton::beginColorsFill(knob.graphics(), _pointColors, GpuButton::verticalBox(s, s));
        knob.graphics().drawRoundRect(0, 0, s, s, s / 3);
        knob.graphics().endFill();
        _pointImage = CGUtil::createImageFrom(knob);
    }
    // Without a knob this is 0, and the texts take the whole width between the borders.
    const double knobWidth = _pointImage ? _pointImage->width() : 0;
    if (_pointImage) {
        _pointImage->setX(w - b - knobWidth);
        _pointImage->setY(b);
        _pointImage->setTouchable(true);
        _base->addChild(_pointImage);
    }

    // For a switch 64 wide with a border of 2 and a knob 20 wide, this is 40. In the sliding part
    // ON then covers 0 to 40, the knob 42 to 62 and OFF 64 to 104. Shifted by 64 - 104 = -40, the
    // knob shows at 2 to 22 and OFF at 24 to 64.
    const double textWidth = w - knobWidth - 2 * b;
    _offTextField = makeText(_offText, _offTextColor, w);
    _onTextField = makeText(_onText, _onTextColor, 0);
    _offTextField->setWidth(textWidth);
    _onTextField->setWidth(textWidth);

    // This has to follow the adding of the knob and the texts and the setting of their widths,
    // since the off position is worked out from the width they span.
    _base->setX(endPosition());
    dispatchEventWith(Event::RESIZE);
}

// The field starts 1 wide, and build() sets its real width. The method can be const because it
// changes the sprite that _base points to, not the pointer.
std::shared_ptr<rt::gpu::TextField> GpuToggleSwitch::makeText(const std::string& text, uint32_t color, double x) const {
    auto field = std::make_shared<rt::gpu::TextField>(1, _height, text, GameScreen::fontFace, _fontSize, color, true);
    field->setX(x);
    field->setTouchable(true);
    _base->addChild(field);
    return field;
}

// On: the ON text fills the left and the knob sits at the right end. Off: the part slides left
// until its right end meets the switch's, showing the knob at the left and the OFF text.
double GpuToggleSwitch::endPosition() const { return _isSelected ? 0 : _width - _base->width(); }

void GpuToggleSwitch::onTouch(rt::gpu::TouchEvent& event) {
    // Moves and releases are ignored, so holding or dragging a finger does not flip the switch
    // again.
    if (!event.getTouch(this, rt::gpu::TouchPhase::Began)) return;
    _tween.cancel();
    // The flip must come before endPosition() is asked, as that reads the new state. A touch in
    // the middle of a slide turns the part back from where it is.
    _isSelected = !_isSelected;
    auto tween = rt::tween::Tween::create(_base, SLIDE_TIME);
    tween->animate(rt::tween::Property::X, endPosition());
    _tween = rt::tween::Juggler::main().add(tween);
    // Listeners already read the new state here, while the knob has yet to slide to its end.
    dispatchEventWith("select");
    event.stopPropagation();
}
