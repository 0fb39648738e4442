#include "game/ui/GpuRadioButton.h"

#include "game/ui/GpuButton.h"
#include "general/CGUtil.h"
#include "rt/draw/Shape.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TouchEvent.h"

using rt::gpu::Event;

namespace {

// A linear gradient from `first` at the box's top edge to `second` at its bottom edge, padded
// with the end colours beyond the box.
void beginDownwardFill(rt::draw::Graphics& g, uint32_t first, uint32_t second, double width, double height) {
    GpuButton::beginColorsFill(g, {first, second}, GpuButton::verticalBox(width, height));
}

}

std::shared_ptr<GpuRadioButton> GpuRadioButton::create(double size) {
    std::shared_ptr<GpuRadioButton> button(new GpuRadioButton(size));
    button->build();
    return button;
}

GpuRadioButton::GpuRadioButton(double size) : _size(size) {
    _buttons.push_back(this);
    addEventListener(Event::TOUCH, [this](Event& e) { onTouch(static_cast<rt::gpu::TouchEvent&>(e)); });
}

GpuRadioButton::~GpuRadioButton() { leaveRegistry(); }

void GpuRadioButton::leaveRegistry() { std::erase(_buttons, this); }

void GpuRadioButton::setSize(double value) { store(_size, value); }

void GpuRadioButton::setSelected(bool value) {
    if (_selected == value) return;
    _selected = value;
    if (_image) _image->setTexture(_textures[_selected]);
    if (!_selected) return;
    for (auto* other : _buttons)
        if (other != this && other->groupId == groupId) other->setSelected(false);
}

void GpuRadioButton::freePictures() {
    CGUtil::deleteGpuObject(_image, false);
    _image.reset();
    for (auto& texture : _textures) texture.reset();
}

void GpuRadioButton::releaseParts() {
    freePictures();
    leaveRegistry();
}

void GpuRadioButton::build() {
    cancelBuild();
    freePictures();
    _textures = {paintPicture(false), paintPicture(true)};
    if (!_textures[_selected]) return;   // a diameter under one pixel shows nothing
    _image = std::make_shared<rt::gpu::Image>(_textures[_selected]);
    _image->setTouchable(true);
    addChild(_image);
}

std::shared_ptr<rt::gpu::Texture> GpuRadioButton::paintPicture(bool on) const {
    const double s = _size;
    rt::draw::Shape shape;
    auto& g = shape.graphics();
    // The outer disc shades over its upper half and keeps the darker colour below.
    g.lineStyle(1, 0x434749);
    beginDownwardFill(g, 0xEAEDEE, 0x9CA7AC, s, s / 2);
    g.drawCircle(s / 2, s / 2, s / 2);
    g.endFill();
    // The inner disc is lit from below: its first colour at the centre line, its second at the top.
    g.lineStyle(1, 0x808080);
    const uint32_t first = on ? 0x1A7CC0 : 0xC9D1D5, second = on ? 0x4799D1 : 0x82898D;
    beginDownwardFill(g, second, first, s / 2, s / 2);
    g.drawCircle(s / 2, s / 2, s / 4);
    g.endFill();
    if (on) {
        g.lineStyle();
        g.beginFill(0xFFFFFF, 0.3);
        g.drawCircle(0.4 * s, 0.4 * s, s / 10);
        g.endFill();
    }
    return CGUtil::createTextureFrom(shape);
}

void GpuRadioButton::onTouch(rt::gpu::TouchEvent& event) {
    if (_selected || !event.getTouch(this, rt::gpu::TouchPhase::Began)) return;
    setSelected(true);
    dispatchEventWith("select");
}
