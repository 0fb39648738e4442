/*
 * Routes each look property through the base class helpers, so that a setter stores the value and
 * schedules one paint instead of painting itself. Scalars go through change, which skips equal
 * values, and colour lists through store.
 */
#include "game/ui/GpuPaintedControl.h"

GpuPaintedControl::GpuPaintedControl(double width, double height, double fontSize)
    : _width(width), _height(height), _fontSize(fontSize) {}

GpuPaintedControl::~GpuPaintedControl() = default;

void GpuPaintedControl::setWidth(double value) { change(_width, value); }
void GpuPaintedControl::setHeight(double value) { change(_height, value); }
void GpuPaintedControl::setFontSize(double value) { change(_fontSize, value); }
void GpuPaintedControl::setFontColor(uint32_t value) { change(_fontColor, value); }
void GpuPaintedControl::setBorderColor(uint32_t value) { change(_borderColor, value); }
void GpuPaintedControl::setBgColors(std::vector<uint32_t> value) { store(_bgColors, std::move(value)); }
void GpuPaintedControl::setSelectedBgColors(std::vector<uint32_t> value) { store(_selectedBgColors, std::move(value)); }
