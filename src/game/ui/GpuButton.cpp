#include "game/ui/GpuButton.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "game/GameScreen.h"
#include "general/CGUtil.h"
#include "rt/app/Application.h"
#include "rt/draw/Shape.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/TextField.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TouchEvent.h"

namespace {

using rt::gpu::Event;

// The top line's thickness follows the stage's short side, one pixel at the least, so small
// screens still show it.
double topLineThickness() {
    auto* scene = rt::gpu::Scene::current();
    if (!scene) return 1;
    const int m = std::min(scene->stage()->stageWidth(), scene->stage()->stageHeight());
    return std::clamp(m / 320, 1, 4);
}

double screenDpi() {
    auto* app = rt::app::Application::current();
    return app ? app->dpi() : 160;
}

std::shared_ptr<rt::gpu::Texture> rasterise(const rt::draw::Shape& shape) {
    auto texture = CGUtil::createTextureFrom(shape);
    if (!texture) throw std::runtime_error("button has no area to paint");
    return texture;
}

}

std::shared_ptr<GpuButton> GpuButton::create(int style) { return std::shared_ptr<GpuButton>(new GpuButton(style)); }

GpuButton::GpuButton(int style) : GpuPaintedControl(80, 24, 12), _style(style) { setTouchable(true); }

GpuButton::~GpuButton() = default;

void GpuButton::setText(const std::string& value) {
    _text = value;
    scheduleBuild();
}

void GpuButton::releaseParts() {
    CGUtil::deleteGpuObject(_button, false);
    _button.reset();
    _press.reset();
    _texture.reset();
    _selectedTexture.reset();
}

void GpuButton::build() {
    cancelBuild();
    releaseParts();

    const double topLine = topLineThickness();
    rt::draw::Shape shape;
    drawUp(shape.graphics(), topLine);
    _texture = rasterise(shape);
    drawDown(shape.graphics(), topLine);
    _selectedTexture = rasterise(shape);
    makeButton();
    dispatchEventWith(Event::RESIZE);
}

void GpuButton::drawUp(rt::draw::Graphics& g, double topLine) const {
    const double w = _width, h = _height;
    if (_style == STYLE_DEFAULT) {
        g.lineStyle(1, _borderColor);
        beginColorsFill(g, _bgColors, verticalBox(w, h));
        g.drawRoundRect(0.5, 0.5, w - 1, h - 1, h / 3);
        g.endFill();
        return;
    }
    g.lineStyle();
    beginColorsFill(g, _bgColors, rt::draw::Matrix::createGradientBox(w, h));
    g.drawRect(0, 0, w, h);
    g.endFill();
    drawMenuLine(g, topLine);
}

// Painted over the up look, which stays beneath it.
void GpuButton::drawDown(rt::draw::Graphics& g, double topLine) const {
    const double w = _width, h = _height;
    if (_style == STYLE_DEFAULT) {
        g.lineStyle(1, _borderColor, 0);
        beginColorsFill(g, _selectedBgColors, verticalBox(w, h));
        g.drawRoundRect(0.5, 0.5, w - 1, h - 1, h / 3);
        g.endFill();
        g.lineStyle(1, _borderColor);
        g.drawRoundRect(0.5, 0.5, w - 1, h - 1, h / 3);
        return;
    }
    g.lineStyle();
    if (!_selectedBgColors.empty()) {
        g.beginFill(_selectedBgColors.front());
        g.drawRect(0, 0, w, h);
        g.endFill();
    }
    drawMenuLine(g, topLine);
}

// Rows after the first of a menu carry a line along their top edge, pressed or not.
void GpuButton::drawMenuLine(rt::draw::Graphics& g, double topLine) const {
    if (_style != STYLE_MENU) return;
    g.beginFill(_borderColor);
    g.drawRect(0, 0, _width, topLine);
    g.endFill();
}

void GpuButton::makeButton() {
    _button = std::make_shared<rt::gpu::Button>(_texture, "", _selectedTexture);
    if (!_text.empty()) {
        auto& caption = _button->textField();
        caption.setFontName(GameScreen::fontFace);
        caption.setFontSize(_fontSize);
        caption.setColor(_fontColor);
        caption.setBold(true);
        caption.setAutoScale(true);   // a caption longer than the button shrinks to fit
        caption.setText(_text);
    }
    _button->setTouchable(true);
    // The inner button is handed out, so it may outlive this one: its listeners hold us weakly.
    // Added after the inner button's own touch handling, so a cancel here also ends its press.
    std::weak_ptr<GpuButton> self = std::static_pointer_cast<GpuButton>(shared_from_this());
    _button->addEventListener(Event::TOUCH, [self](Event& e) {
        if (auto button = self.lock()) button->onButtonTouch(static_cast<rt::gpu::TouchEvent&>(e));
    });
    _button->addEventListener(Event::TRIGGERED, [self](Event& e) {
        if (auto button = self.lock()) button->onButtonTriggered(e);
    });
    addChild(_button);
}

void GpuButton::onButtonTouch(rt::gpu::TouchEvent& event) {
    // Like the inner button, follow the first finger that came down on it.
    auto began = event.getTouch(_button.get(), rt::gpu::TouchPhase::Began);
    if (began && _press.expired()) {
        _press = began;
        _pressStart = {began->globalX(), began->globalY()};
        return;
    }
    if (!pressStrayed()) return;
    _press.reset();
    _button->cancelPress();
}

// The release is judged where the finger left, which the inner button reports before this
// button sees the touch end.
bool GpuButton::pressStrayed() const {
    auto touch = _press.lock();
    if (!touch) return false;
    const double limit = pressCancelDistance(screenDpi());
    return std::abs(touch->globalX() - _pressStart.x) >= limit || std::abs(touch->globalY() - _pressStart.y) >= limit;
}

// The inner button's own event stops here, so listeners see one "triggered", from this button.
void GpuButton::onButtonTriggered(Event& event) {
    event.stopPropagation();
    const bool strayed = pressStrayed();
    _press.reset();
    if (!strayed) dispatchEventWith(Event::TRIGGERED);
}

void GpuButton::beginColorsFill(rt::draw::Graphics& graphics, const std::vector<uint32_t>& colors,
                                const rt::draw::Matrix& box) {
    if (colors.empty()) return;
    if (colors.size() == 1) {
        graphics.beginFill(colors.front());
        return;
    }
    rt::draw::Graphics::Gradient gradient;
    gradient.colors = colors;
    gradient.alphas.assign(colors.size(), 1);
    for (std::size_t i = 0; i < colors.size(); ++i) gradient.ratios.push_back(255.0 * double(i) / double(colors.size() - 1));
    gradient.matrix = box;
    graphics.beginGradientFill(gradient);
}

rt::draw::Matrix GpuButton::verticalBox(double width, double height, double x, double y) {
    return rt::draw::Matrix::createGradientBox(width, height, std::numbers::pi / 2, x, y);
}

double GpuButton::pressCancelDistance(double dpi) { return dpi / 25.4 * PRESS_CANCEL_MM; }
