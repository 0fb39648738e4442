/*
 * Paints one period of a repeating drawing: a pattern floods the canvas with its flat ground
 * colour, builds vector figures over it and composites them on top. Apart from the scales, the
 * figures are drawn wrapped, so a shape that overhangs one edge comes in again at the opposite
 * one. For the repeat to close, the cells must divide the period, and where neighbouring rows or
 * columns differ their number must be even. A period of 128 meets this for the spacings fixed
 * here.
 */
#include "GeometricPatterns.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "rt/draw/Shape.h"
#include "rt/draw/Sprite.h"
#include "rt/draw/TextField.h"

namespace wallpapers {

namespace {

using rt::draw::Graphics;
using rt::draw::Shape;

constexpr double TAU = 2 * std::numbers::pi;

// Drops the alpha byte, because the drawing calls take a 24-bit colour and a separate opacity.
uint32_t rgb(const Rgb& c) { return c.argb() & 0xFFFFFF; }

// Returns to the first point at the end, so a line style set by the caller strokes the last side
// too. The list must hold at least one point.
void polygon(Graphics& g, std::initializer_list<std::pair<double, double>> points) {
    auto it = points.begin();
    g.moveTo(it->first, it->second);
    for (++it; it != points.end(); ++it) g.lineTo(it->first, it->second);
    g.lineTo(points.begin()->first, points.begin()->second);
}

// Walks ten vertices, 36 degrees apart, switching between the outer radius and 0.42 of it. The
// quarter turn subtracted puts the first tip straight up when `turn`, in radians, is zero.
void star(Graphics& g, double cx, double cy, double outer, double turn) {
    for (int k = 0; k < 10; ++k) {
        double r = k % 2 == 0 ? outer : outer * 0.42;
        double a = turn + k * TAU / 10 - std::numbers::pi / 2;
        double x = cx + r * std::cos(a);
        double y = cy + r * std::sin(a);
        if (k == 0) g.moveTo(x, y); else g.lineTo(x, y);
    }
    g.lineTo(cx + outer * std::cos(turn - std::numbers::pi / 2), cy + outer * std::sin(turn - std::numbers::pi / 2));
}

}

// Overwrites every pixel, so it has to come before the figures are drawn.
void GeometricPatterns::ground(PeriodicCanvas& canvas, const Rgb& colour) {
    canvas.shade([&](int, int) { return colour; });
}

// Only the odd cells are painted; the ground shows through as the even ones. An odd number of
// cells across would put two cells of the same colour side by side at the seam.
void GeometricPatterns::checker(PeriodicCanvas& canvas, const Design& d, int cell) {
    ground(canvas, d.base);
    Shape s;
    Graphics& g = s.graphics();
    int n = canvas.period() / cell;
    g.beginFill(rgb(d.accent));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            if ((i + j) % 2) g.drawRect(i * cell, j * cell, cell, cell);
    g.endFill();
    g.lineStyle(1, rgb(d.detail), 0.35);
    for (int k = 0; k < n; ++k) {
        g.moveTo(k * cell + 0.5, 0);
        g.lineTo(k * cell + 0.5, canvas.period());
        g.moveTo(0, k * cell + 0.5);
        g.lineTo(canvas.period(), k * cell + 0.5);
    }
    canvas.drawWrapped(s);
}

void GeometricPatterns::diamonds(PeriodicCanvas& canvas, const Design& d, int cell, bool lines) {
    ground(canvas, d.base);
    Shape s;
    Graphics& g = s.graphics();
    int n = canvas.period() / cell;
    double h = cell / 2.0;
    g.beginFill(rgb(d.accent));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            double cx = i * cell + h, cy = j * cell + h;
            // The tips touch those of the neighbouring diamonds, so the ground left between them
            // forms diamonds of the same size.
            polygon(g, {{cx, cy - h}, {cx + h, cy}, {cx, cy + h}, {cx - h, cy}});
        }
    g.endFill();
    if (lines) {
        g.lineStyle(1.2, rgb(d.detail), 0.9);
        for (int k = -n; k <= n; ++k) {
            // Both sets of lines run at 45 degrees, one cell apart, and cross at the diamond
            // centres: with a cell of 32, the line from (0, 0) passes through (16, 16).
            double o = k * cell;
            g.moveTo(o, 0);
            g.lineTo(o + canvas.period(), canvas.period());
            g.moveTo(o, canvas.period());
            g.lineTo(o + canvas.period(), 0);
        }
    }
    canvas.drawWrapped(s);
}

void GeometricPatterns::dots(PeriodicCanvas& canvas, const Design& d) {
    ground(canvas, d.base);
    Shape s;
    Graphics& g = s.graphics();
    const int step = 32;
    int n = canvas.period() / step;
    // Rows lie half a step apart and odd ones are shifted by half a step, which staggers the dots.
    // Row 2n would fall on row 0 of the next period, so the loop stops before it.
    for (int j = 0; j < 2 * n; ++j)
        for (int i = 0; i < n; ++i) {
            double cx = i * step + (j % 2) * step / 2.0, cy = j * step / 2.0;
            g.beginFill(rgb(d.accent));
            g.drawCircle(cx, cy, 6);
            g.endFill();
            g.beginFill(rgb(d.detail), 0.45);
            // A smaller spot, up and to the left of the centre, gives the dot a highlight.
            g.drawCircle(cx - 1.6, cy - 1.6, 2.2);
            g.endFill();
        }
    canvas.drawWrapped(s);
}

void GeometricPatterns::stripes(PeriodicCanvas& canvas, const Design& d) {
    ground(canvas, d.base);
    Shape s;
    Graphics& g = s.graphics();
    const double p = canvas.period();
    const int band = 16;
    g.beginFill(rgb(d.accent));
    for (int k = 0; k < p / band; ++k) {
        double x = k * band;
        // Over the height of the canvas the stripe moves left by exactly one period, so its foot
        // meets the top of the same stripe in the tile below. The wrapped copies fill the lower
        // right corner that this slant leaves empty.
        polygon(g, {{x, 0}, {x + band / 2.0, 0}, {x + band / 2.0 - p, p}, {x - p, p}});
    }
    g.endFill();
    g.lineStyle(1, rgb(d.detail), 0.7);
    for (int k = 0; k < p / band; ++k) {
        // The stripe takes the first 8 of the band's 16 pixels, so 0.75 of the band, 12, is the
        // middle of the gap.
        double x = k * band + band * 0.75;
        g.moveTo(x, 0);
        g.lineTo(x - p, p);
    }
    canvas.drawWrapped(s);
}

void GeometricPatterns::chevron(PeriodicCanvas& canvas, const Design& d) {
    ground(canvas, d.base);
    Shape s;
    Graphics& g = s.graphics();
    const int p = canvas.period();
    const int row = 16, zig = 16, thick = 7;
    for (int r = 0; r < p / row; ++r) {
        g.beginFill(rgb(r % 2 ? d.accent : d.detail));
        double y = r * row;
        g.moveTo(0, y);
        // The upper edge is traced to the right and the lower edge back to the left, 7 pixels
        // below it, to close one zigzag band. The edge must end at the height where it began, so
        // the number of zigs has to be even: 128 / 16 = 8.
        for (int k = 1; k <= p / zig; ++k) g.lineTo(k * zig, y + (k % 2) * 8);
        for (int k = p / zig; k >= 0; --k) g.lineTo(k * zig, y + (k % 2) * 8 + thick);
        g.lineTo(0, y);
        g.endFill();
    }
    canvas.drawWrapped(s);
}

void GeometricPatterns::hexagons(PeriodicCanvas& canvas, const Design& d) {
    ground(canvas, d.base);
    Shape s;
    Graphics& g = s.graphics();
    const double p = canvas.period();
    const int columns = 4, rows = 4;
    const double dx = p / columns, dy = p / rows;
    // Columns of flat-topped hexagons interlock when they stand 1.5 radii apart, hence two thirds
    // of the column spacing. With a period of 128, dx is 32 and r about 21.3, so a right corner at
    // r meets the next column's corner at 32 - r / 2, also 21.3.
    const double r = dx * 2 / 3;
    for (int c = 0; c < columns; ++c)
        for (int j = 0; j < rows; ++j) {
            // Odd columns sink by half a row to fit between their neighbours, so the column count
            // must stay even for the left and right edges to match.
            double cx = c * dx, cy = j * dy + (c % 2) * dy / 2;
            bool filled = (c + 2 * j) % 3 == 0;
            g.lineStyle(2, rgb(d.detail), 0.9);
            g.beginFill(rgb(filled ? d.accent : d.base));
            polygon(g, {{cx - r, cy}, {cx - r / 2, cy - dy / 2}, {cx + r / 2, cy - dy / 2}, {cx + r, cy},
                        {cx + r / 2, cy + dy / 2}, {cx - r / 2, cy + dy / 2}});
            g.endFill();
        }
    canvas.drawWrapped(s);
}

void GeometricPatterns::scales(PeriodicCanvas& canvas, const Design& d) {
    ground(canvas, d.base);
    Shape s;
    Graphics& g = s.graphics();
    const int p = canvas.period();
    const int width = 32, row = 16;
    // Each row overlaps the one above it, so the rows are laid top to bottom in one pass, from
    // one row above the canvas to one below it, rather than wrapped.
    for (int j = -1; j <= p / row + 1; ++j)
        for (int i = -1; i <= p / width; ++i) {
            // Adding 2 keeps the remainder from going negative in row -1, which must be shifted
            // like the other odd rows.
            double cx = i * width + ((j + 2) % 2) * width / 2.0, cy = j * row;
            Graphics::Gradient shine;
            shine.type = Graphics::GradientType::Radial;
            shine.colors = {rgb(d.accent.mixed(Rgb{1, 1, 1}, 0.25)), rgb(d.accent), rgb(d.base)};
            shine.alphas = {1, 1, 1};
            shine.ratios = {0, 150, 255};
            // The gradient box is as wide as the scale but its centre sits 6 pixels higher, which
            // makes the light seem to fall from above. The middle stop at 150 of 255 lies about 9
            // pixels from that centre.
            shine.matrix = rt::draw::Matrix::createGradientBox(width, width, 0, cx - width / 2.0, cy - width / 2.0 - 6);
            g.lineStyle(1.2, rgb(d.detail), 0.8);
            g.beginGradientFill(shine);
            g.drawCircle(cx, cy, width / 2.0);
            g.endFill();
        }
    canvas.draw(s);
}

void GeometricPatterns::waves(PeriodicCanvas& canvas, const Design& d) {
    ground(canvas, d.base);
    Shape s;
    Graphics& g = s.graphics();
    const int p = canvas.period();
    const int spacing = 16;
    auto wave = [&](double y0, double amplitude, double thickness, const Rgb& colour, double alpha) {
        g.lineStyle(thickness, rgb(colour), alpha);
        for (int x = 0; x <= p; x += 2) {
            // Two whole waves fit the period, so the height at x = p equals that at x = 0 and the
            // line joins its wrapped copy. The period must be even for the steps of 2 to reach p.
            double y = y0 + amplitude * std::sin(TAU * x / (p / 2.0));
            if (x == 0) g.moveTo(x, y); else g.lineTo(x, y);
        }
    };
    for (int k = 0; k < p / spacing; ++k) {
        wave(k * spacing, 4, 3.5, d.accent, 1);
        // The thin line runs halfway between two thick ones, in step with them.
        wave(k * spacing + spacing / 2.0, 4, 1, d.detail, 0.6);
    }
    canvas.drawWrapped(s);
}

void GeometricPatterns::stars(PeriodicCanvas& canvas, const Design& d, const PeriodicNoise& noise) {
    ground(canvas, d.base);
    Shape s;
    Graphics& g = s.graphics();
    const int cell = 32;
    int n = canvas.period() / cell;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // A noise value of 0.5 leaves the star in the middle of its cell, and a difference of
            // 0.1 moves it by 1.4 pixels. The other samples are taken at offset positions, so that
            // size and shift do not simply follow each other.
            double jitterX = noise.value(i * cell, j * cell, canvas.period()) - 0.5;
            double jitterY = noise.value(j * cell + 3, i * cell + 5, canvas.period()) - 0.5;
            double size = 3 + 5 * noise.value(i * cell + 7, j * cell + 11, canvas.period());
            // Picks one star in four along a row, one cell further right in each row down: cell 0
            // in row 0, cell 1 in row 1.
            bool big = (i + 3 * j) % 4 == 0;
            g.beginFill(rgb(big ? d.accent : d.detail), big ? 0.95 : 0.6);
            // The horizontal jitter serves as the turn as well, which tilts the stars by differing
            // small angles.
            star(g, i * cell + cell / 2.0 + jitterX * 14, j * cell + cell / 2.0 + jitterY * 14, big ? size + 3 : size,
                 jitterX);
            g.endFill();
        }
    canvas.drawWrapped(s);
}

void GeometricPatterns::suits(PeriodicCanvas& canvas, const Design& d) {
    ground(canvas, d.base);
    static const char* symbols[] = {"\u2660", "\u2665", "\u2663", "\u2666"};
    rt::draw::Sprite sprite;
    const int cell = 32;
    int n = canvas.period() / cell;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            auto field = std::make_shared<rt::draw::TextField>();
            field->setDefaultTextFormat(rt::draw::TextFormat("Verdana", 18, rgb((i + j) % 2 ? d.accent : d.detail)));
            field->setAutoSize(rt::draw::TextField::AutoSize::Left);
            // A row runs through the four symbols in turn, and the next row starts two symbols
            // further on, so equal symbols do not stack up.
            field->setText(symbols[(i + 2 * j) % 4]);
            // Even rows start at 8 and odd rows at 24, so the staggered symbols keep the same
            // distance from both edges.
            double cx = i * cell + (j % 2) * cell / 2.0 + cell / 4.0, cy = j * cell + cell / 2.0;
            // Centring relies on the measured size, so the format and the text must already be
            // set.
            field->setX(cx - field->width() / 2);
            field->setY(cy - field->height() / 2);
            field->setAlpha(0.35);
            sprite.addChild(field);
        }
    canvas.drawWrapped(sprite);
}

void GeometricPatterns::grid(PeriodicCanvas& canvas, const Design& d) {
    ground(canvas, d.base);
    Shape s;
    Graphics& g = s.graphics();
    const int p = canvas.period();
    for (int k = 0; k < p; k += 16) {
        bool major = k % 64 == 0;
        g.lineStyle(1, rgb(major ? d.detail : d.accent), major ? 0.5 : 0.3);
        g.moveTo(k + 0.5, 0);
        g.lineTo(k + 0.5, p);
        g.moveTo(0, k + 0.5);
        g.lineTo(p, k + 0.5);
    }
    canvas.drawWrapped(s);
}

void GeometricPatterns::pinpoints(PeriodicCanvas& canvas, const Design& d) {
    ground(canvas, d.base);
    Shape s;
    Graphics& g = s.graphics();
    const int p = canvas.period();
    for (int y = 0; y < p; y += 8)
        for (int x = 0; x < p; x += 8) {
            bool accent = (x / 8 + y / 8) % 2 == 0;
            g.beginFill(rgb(accent ? d.accent : d.detail), accent ? 0.5 : 0.25);
            // Odd rows shift by half the spacing of 8. Points in the first row and column are
            // centred on the edge, and their cut-off parts come from the wrapped copies.
            g.drawCircle(x + 4 * ((y / 8) % 2), y, accent ? 1.4 : 1.0);
            g.endFill();
        }
    canvas.drawWrapped(s);
}

}
