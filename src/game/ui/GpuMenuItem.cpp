/*
 * Paints a menu row from its stored look and turns touches on it into a highlight and a
 * "triggered" event. Setters store a value and leave the painting to the next frame, while build
 * replaces the background, text and line in one go. The highlight is the exception: it recolours
 * the existing background without a repaint.
 */
#include "game/ui/GpuMenuItem.h"

#include <algorithm>
#include <cmath>

#include "game/GameScreen.h"
#include "game/ui/GpuButton.h"
#include "game/ui/GpuMenuBacking.h"
#include "general/CGUtil.h"
#include "rt/app/Application.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/TextField.h"
#include "rt/gpu/TouchEvent.h"

namespace {

using rt::gpu::Event;

double screenDpi() {
    auto* app = rt::app::Application::current();
    return app ? app->dpi() : 160;
}

// Thicker on larger screens; none at all on a stage whose short side is under 320.
double lineThickness() { return std::min(4, int(GpuMenuBacking::shortSide() / 320)); }

}

// The touch listener is made once here but registered in build, so a row answers no touch before
// its first paint.
GpuMenuItem::GpuMenuItem() : GpuPaintedControl(80, 24, 12) {
    _pressThreshold = GpuButton::pressCancelDistance(screenDpi());
    _touchListener = makeListener([this](Event& e) { onTouch(static_cast<rt::gpu::TouchEvent&>(e)); });
    setTouchable(true);
}

GpuMenuItem::~GpuMenuItem() = default;

void GpuMenuItem::setText(const std::string& value) {
    _text = value;
    scheduleBuild();
}

void GpuMenuItem::setTopLine(bool value) { change(_topLine, value); }

// The pointers are emptied as well as the objects deleted, because colourBackground takes a null
// background to mean an unpainted row.
void GpuMenuItem::releaseParts() {
    CGUtil::deleteGpuObject(_textField);
    CGUtil::deleteGpuObject(_background);
    CGUtil::deleteGpuObject(_line);
    _textField.reset();
    _background.reset();
    _line.reset();
}

void GpuMenuItem::build() {
    cancelBuild();
    releaseParts();

    _background = std::make_shared<rt::gpu::Quad>(_width, _height);
    colourBackground(_selected ? _selectedBgColors : _bgColors);
    addChild(_background);

    _textField = std::make_shared<rt::gpu::TextField>(0, 0, _text, GameScreen::fontFace, _fontSize, _fontColor, true);
    _textField->setAutoSize(rt::gpu::TextField::AutoSize::BothDirections);
    // Centring needs the measured text, so auto-size is set first. A row 80 wide with a text 50
    // wide puts it at x = 15.
    _textField->setX((_width - _textField->width()) / 2);
    _textField->setY((_height - _textField->height()) / 2);
    addChild(_textField);

    // A short side of 1080 gives 3.375, cut to 3; the limit of 4 is reached at 1280.
    if (const double t = lineThickness(); _topLine && t > 0) {
        _line = std::make_shared<rt::gpu::Quad>(_width, t, _borderColor);
        addChild(_line);
    }

    addEventListener(Event::TOUCH, _touchListener);
    dispatchEventWith(Event::RESIZE);
}

// Left corners take the first colour and right corners the last: a left-to-right gradient.
void GpuMenuItem::colourBackground(const std::vector<uint32_t>& colors) {
    if (!_background || colors.empty()) return;
    using rt::gpu::Quad;
    for (int corner : {Quad::TOP_LEFT, Quad::BOTTOM_LEFT}) _background->setVertexColor(corner, colors.front());
    for (int corner : {Quad::TOP_RIGHT, Quad::BOTTOM_RIGHT}) _background->setVertexColor(corner, colors.back());
}

// Before the first paint only the flag changes, and build then picks the matching colours.
void GpuMenuItem::setSelected(bool value) {
    if (_selected == value) return;
    _selected = value;
    colourBackground(_selected ? _selectedBgColors : _bgColors);
}

void GpuMenuItem::onTouch(rt::gpu::TouchEvent& event) {
    auto touch = event.getTouch(this);
    if (!touch) return;
    // An empty _pressStart means no press is under way, so moves and releases are ignored until a
    // new touch begins.
    if (!_pressStart) {
        if (touch->phase() != rt::gpu::TouchPhase::Began) return;
        _pressStart = rt::gpu::Point{touch->globalX(), touch->globalY()};
        setSelected(true);
        return;
    }
    if (touch->phase() == rt::gpu::TouchPhase::Ended) {
        // The press is ended before the event goes out, so a listener finds the row idle and
        // unlit.
        _pressStart.reset();
        setSelected(false);
        dispatchEventWith(Event::TRIGGERED);
        return;
    }
    if (touch->phase() != rt::gpu::TouchPhase::Moved) return;
    // Each axis is tested alone: with a threshold of 30, a move of 29 both ways keeps the press.
    // Once dropped, it does not resume when the finger comes back.
    if (std::abs(touch->globalX() - _pressStart->x) >= _pressThreshold ||
        std::abs(touch->globalY() - _pressStart->y) >= _pressThreshold) {
        _pressStart.reset();
        setSelected(false);
    }
}
