#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>
#include "rt/draw/BitmapData.h"
#include "rt/draw/Matrix.h"
#include "rt/draw/Rectangle.h"

namespace rt::draw {

namespace detail {
struct Canvas;
}

// A vector drawing recorder: fills, gradients, bitmap fills and strokes recorded in the order
// given and replayed onto the canvas. Each fill is painted when it ends, then the lines
// drawn while it was open; a line style change starts a new stroke from the current point.
class Graphics {
public:
    enum class Caps { None, Round, Square };
    enum class Joints { Miter, Round, Bevel };
    enum class ScaleMode { Normal, None, Vertical, Horizontal };
    enum class GradientType { Linear, Radial };
    enum class Spread { Pad, Reflect, Repeat };

    // Colours 0xRRGGBB, alphas 0..1, ratios 0..255, one per colour.
    struct Gradient {
        GradientType type = GradientType::Linear;
        std::vector<uint32_t> colors;
        std::vector<double> alphas;
        std::vector<double> ratios;
        Matrix matrix;                 // from Matrix::createGradientBox
        Spread spread = Spread::Pad;
        double focalPointRatio = 0;    // radial only: -1..1 along the gradient's x axis
    };

    Graphics();
    ~Graphics();
    Graphics(const Graphics&);
    Graphics& operator=(const Graphics&);

    // thickness NaN: no line; 0: a hairline, one device pixel whatever the scale. ScaleMode::None
    // keeps the thickness in device pixels; Vertical and Horizontal scale like Normal.
    void lineStyle(double thickness = NAN, uint32_t color = 0, double alpha = 1, bool pixelHinting = false,
                   ScaleMode scaleMode = ScaleMode::Normal, Caps caps = Caps::Round,
                   Joints joints = Joints::Round, double miterLimit = 3);
    // Replaces the colour of the current line style (lineStyle first) with a gradient or a bitmap.
    void lineGradientStyle(const Gradient& gradient);
    void lineBitmapStyle(const BitmapData& bitmap, const Matrix& matrix = {}, bool repeat = true, bool smooth = false);

    void beginFill(uint32_t color, double alpha = 1);
    void beginGradientFill(const Gradient& gradient);
    void beginBitmapFill(const BitmapData& bitmap, const Matrix& matrix = {}, bool repeat = true, bool smooth = false);
    void endFill();
    void clear();

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);   // quadratic
    void drawRect(double x, double y, double width, double height);
    // ellipseHeight NaN: the same as ellipseWidth.
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = NAN);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);

    // Union of every shape, strokes widened by half their thickness; invisible fills count.
    Rectangle bounds() const;
    bool empty() const;
    void render(const detail::Canvas& canvas) const;

private:
    struct Recording;
    std::unique_ptr<Recording> _rec;
};

}
