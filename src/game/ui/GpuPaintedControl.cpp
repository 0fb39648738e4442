#include "game/ui/GpuPaintedControl.h"

using rt::gpu::Event;

GpuPaintedControl::GpuPaintedControl(double width, double height, double fontSize)
    : _width(width), _height(height), _fontSize(fontSize) {}

GpuPaintedControl::~GpuPaintedControl() = default;

void GpuPaintedControl::setWidth(double value) { change(_width, value); }
void GpuPaintedControl::setHeight(double value) { change(_height, value); }
void GpuPaintedControl::setFontSize(double value) { change(_fontSize, value); }
void GpuPaintedControl::setFontColor(uint32_t value) { change(_fontColor, value); }
void GpuPaintedControl::setBorderColor(uint32_t value) { change(_borderColor, value); }

void GpuPaintedControl::setBgColors(std::vector<uint32_t> value) {
    _bgColors = std::move(value);
    scheduleBuild();
}

void GpuPaintedControl::setSelectedBgColors(std::vector<uint32_t> value) {
    _selectedBgColors = std::move(value);
    scheduleBuild();
}

// The handler belongs to this control's own listener table, so it cannot outlive the control.
void GpuPaintedControl::scheduleBuild() {
    if (_buildListener) return;
    _buildListener = addEventListener(Event::ENTER_FRAME, [this](Event&) { build(); });
}

void GpuPaintedControl::cancelBuild() {
    if (_buildListener) removeEventListener(Event::ENTER_FRAME, _buildListener);
    _buildListener.reset();
}

void GpuPaintedControl::dispose() {
    removeEventListeners();
    _buildListener.reset();
    releaseParts();
    removeFromParent();
    rt::gpu::Sprite::dispose();
}
