#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/MapStringSprite.h"
#include "rt/gpu/Point.h"

namespace rt::gpu {
class TextureAtlas;
}

// A status counter in atlas glyphs: an integer shown as a count, a clock or a fraction, kept
// aligned at an anchor point in its parent's coordinates.
class GpuStatusUI : public MapStringSprite {
public:
    static constexpr int FORMAT_INT = 0;
    static constexpr int FORMAT_TIME_HMMSS = 1;   // milliseconds as H:MM:SS
    static constexpr int FORMAT_TIME_MMSS = 2;    // milliseconds as MM:SS
    static constexpr int FORMAT_FRACTION = 3;     // value/denominator

    static constexpr int ALIGN_LEFT = 0;
    static constexpr int ALIGN_CENTER = 1;
    static constexpr int ALIGN_RIGHT = 2;

    // Shows nothing and stands at (0, 0) until the first value or position.
    GpuStatusUI(int format, rt::gpu::Point position, int align, const std::shared_ptr<rt::gpu::TextureAtlas>& atlas,
                const std::string& prefix, const std::string& map, rt::gpu::Point charSize);

    int format() const { return _format; }
    int align() const { return _align; }

    rt::gpu::Point position() const { return _position; }
    void setPosition(rt::gpu::Point value);

    int32_t value() const { return _value; }
    // The value already shown costs nothing; another renders and re-aligns.
    void setValue(int32_t v);

    // Both render at once and leave the position until the next value or position.
    int32_t denominator() const { return _denominator; }
    void setDenominator(int32_t v);
    int32_t digit() const { return _digit; }
    // At most 9: ten digits would overflow the 32-bit modulus.
    void setDigit(int32_t v);

    // 0 when digit is 0 or less, else 10 to the power digit.
    int32_t modular() const;

private:
    static constexpr int32_t MAX_DIGIT = 9;

    std::string formatValue(int32_t v) const;   // the text the format gives; the current one for an unknown format

    int32_t shownUnit(int32_t v) const;   // values with one unit show the same text
    void showValue();
    void alignPosition();

    int _format;
    int _align;
    rt::gpu::Point _position;
    int32_t _value = -1;
    bool _valueShown = false;
    int32_t _denominator = 0;
    int32_t _digit = 0;
};
