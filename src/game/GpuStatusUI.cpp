/*
 * Turns an integer into text by the chosen format, hands that text to the inherited glyph display
 * and shifts the sprite so that its left edge, centre or right edge meets the anchor. A new value
 * is first compared in the unit the format displays, which spares clocks most of the rendering.
 */
#include "game/GpuStatusUI.h"

#include <algorithm>
#include <cstdlib>

#include "general/Module.h"

GpuStatusUI::GpuStatusUI(int format, rt::gpu::Point position, int align,
                         const std::shared_ptr<rt::gpu::TextureAtlas>& atlas, const std::string& prefix,
                         const std::string& map, rt::gpu::Point charSize)
    : _format(format), _align(align), _position(position) {
    initializeAtlas(atlas, prefix, map, int(charSize.x), int(charSize.y));
}

void GpuStatusUI::setPosition(rt::gpu::Point value) {
    _position = value;
    alignPosition();
}

void GpuStatusUI::setValue(int32_t v) {
    if (v == _value) return;
    // A clock going from 5016 to 5033 stays in unit 5, while 6000 gives unit 6 and renders.
    // _valueShown is needed for the first value: the initial -1 and a first 500 both divide to 0.
    const bool sameText = _valueShown && shownUnit(v) == shownUnit(_value);
    _value = v;
    if (sameText) return;   // a time display is set every frame but changes once a second
    showValue();
    alignPosition();
}

void GpuStatusUI::setDenominator(int32_t v) {
    _denominator = v;
    showValue();
}

void GpuStatusUI::setDigit(int32_t v) {
    _digit = std::min(v, MAX_DIGIT);
    showValue();
}

int32_t GpuStatusUI::modular() const {
    int32_t m = 1;
    for (int32_t i = 0; i < _digit; ++i) m *= 10;
    return _digit <= 0 ? 0 : m;
}

std::string GpuStatusUI::formatValue(int32_t v) const {
    const int32_t m = modular();
    const int32_t seconds = v / 1000;
    switch (_format) {
    case FORMAT_INT: {
        if (m == 0) return std::to_string(v);
        // llabs widens before negating, so the lowest int32 does not overflow. The minus sign then
        // replaces the first character, which keeps the text at the same length.
        auto text = Module::intToStr(static_cast<int32_t>(std::llabs(v) % m), _digit);
        if (v < 0) text[0] = '-';
        return text;
    }
    case FORMAT_TIME_HMMSS:
        // 3725000 ms is 3725 seconds and shows 1:02:05. Only the last digit of the hours is kept,
        // so ten hours show as 0.
        return std::to_string(seconds / 3600 % 10) + ":" + Module::intToStr(seconds % 3600 / 60, 2) + ":" +
               Module::intToStr(seconds % 60, 2);
    case FORMAT_TIME_MMSS:
        return Module::intToStr(seconds / 60 % 100, 2) + ":" + Module::intToStr(seconds % 60, 2);
    case FORMAT_FRACTION:
        if (m == 0) return std::to_string(v) + "/" + std::to_string(_denominator);
        return Module::intToStr(v % m, _digit) + "/" + Module::intToStr(_denominator % m, _digit);
    default:
        return text();
    }
}

int32_t GpuStatusUI::shownUnit(int32_t v) const {
    const bool time = _format == FORMAT_TIME_HMMSS || _format == FORMAT_TIME_MMSS;
    return time ? v / 1000 : v;
}

void GpuStatusUI::showValue() {
    setText(formatValue(_value));
    _valueShown = true;
}

// The displayed width includes the owner's scale.
void GpuStatusUI::alignPosition() {
    // Reads the width, so the new text must be set first. With an anchor at 100 and a width of 40,
    // x becomes 100, 80 or 60 for left, centre or right.
    switch (_align) {
    case ALIGN_LEFT: setX(_position.x); break;
    case ALIGN_CENTER: setX(_position.x - width() / 2); break;
    case ALIGN_RIGHT: setX(_position.x - width()); break;
    default: break;
    }
    setY(_position.y);
}
