/*
 * Records drawing calls as path operations and replays them through cairo. The recording is a list
 * of items, each with an optional fill and the strokes drawn while it was current; a segment goes
 * into the fill path and the current stroke alike. Paints become cairo patterns when a style or
 * fill is set, so replay only builds paths and paints them. New fills and strokes start at the
 * pen, so each drawing method must leave it at its last point.
 */
#include "rt/draw/Graphics.h"
#include "rt/draw/detail/Canvas.h"
#include <algorithm>
#include <cairo.h>
#include <optional>
#include "rt/draw/detail/CairoImage.h"

namespace rt::draw {

namespace {

using PatternPtr = std::shared_ptr<cairo_pattern_t>;

constexpr double KAPPA = 0.5522847498307936;   // cubic Bézier control distance for a quarter ellipse
constexpr double GRADIENT_HALF = 819.2;

PatternPtr own(cairo_pattern_t* p) { return PatternPtr(p, cairo_pattern_destroy); }

double channel(uint32_t rgb, int shift) { return double((rgb >> shift) & 255) / 255.0; }

PatternPtr solid(uint32_t rgb, double alpha) {
    return own(cairo_pattern_create_rgba(channel(rgb, 16), channel(rgb, 8), channel(rgb, 0), std::clamp(alpha, 0.0, 1.0)));
}

// Cairo's pattern matrix goes from the drawing to the pattern, while m goes from the pattern to
// the drawing, hence the inverse. With m scaling by 2, drawing x 10 samples pattern x 5.
void setMatrix(cairo_pattern_t* p, const Matrix& m) {
    Matrix inv = m.inverted();
    cairo_matrix_t cm{inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty};
    cairo_pattern_set_matrix(p, &cm);
}

PatternPtr gradient(const Graphics::Gradient& g) {
    PatternPtr p = own(g.type == Graphics::GradientType::Linear
                           ? cairo_pattern_create_linear(-GRADIENT_HALF, 0, GRADIENT_HALF, 0)
                           : cairo_pattern_create_radial(std::clamp(g.focalPointRatio, -1.0, 1.0) * GRADIENT_HALF, 0, 0,
                                                         0, 0, GRADIENT_HALF));
    // Lists of unequal length are cut to the shortest: 3 colours with 2 ratios give 2 stops.
    size_t n = std::min({g.colors.size(), g.alphas.size(), g.ratios.size()});
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = g.colors[i];
        cairo_pattern_add_color_stop_rgba(p.get(), std::clamp(g.ratios[i], 0.0, 255.0) / 255.0, channel(c, 16),
                                          channel(c, 8), channel(c, 0), std::clamp(g.alphas[i], 0.0, 1.0));
    }
    // Indexed by Spread, so the order has to match that enum.
    static constexpr cairo_extend_t extend[] = {CAIRO_EXTEND_PAD, CAIRO_EXTEND_REFLECT, CAIRO_EXTEND_REPEAT};
    cairo_pattern_set_extend(p.get(), extend[int(g.spread)]);
    setMatrix(p.get(), g.matrix);
    return p;
}

PatternPtr bitmapPattern(const BitmapData& bitmap, const Matrix& m, bool repeat, bool smooth) {
    // Transparent paint rather than null, because a null fill means no fill and the shape would
    // drop out of bounds().
    if (bitmap.empty()) return solid(0, 0);
    detail::CairoImage::SurfacePtr surface = detail::CairoImage::fromBitmap(bitmap);
    PatternPtr p = own(cairo_pattern_create_for_surface(surface.get()));   // the pattern keeps its own reference
    cairo_pattern_set_extend(p.get(), repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(p.get(), smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    setMatrix(p.get(), m);
    return p;
}

// p holds x, y pairs: one for Move and Line, control and anchor for Quad, two controls and the end
// point for Cubic. Values an operation leaves out are 0.
struct PathOp {
    enum Kind { Move, Line, Quad, Cubic, Close } kind;
    double p[6];
};

struct Path {
    std::vector<PathOp> ops;
    // Stays false while there are only moves, which keeps such a path out of both painting and
    // bounds().
    bool hasSegments = false;

    void add(const PathOp& op) {
        ops.push_back(op);
        if (op.kind != PathOp::Move) hasSegments = true;
    }
};

struct LineStyle {
    double thickness = 0;
    PatternPtr paint;
    bool pixelHinting = false;
    Graphics::ScaleMode scaleMode = Graphics::ScaleMode::Normal;
    Graphics::Caps caps = Graphics::Caps::Round;
    Graphics::Joints joints = Graphics::Joints::Round;
    double miterLimit = 3;

    bool hairline() const { return thickness <= 0; }
    bool deviceWidth() const { return hairline() || scaleMode == Graphics::ScaleMode::None; }
    double width() const { return hairline() ? 1 : thickness; }
};

struct Stroke {
    LineStyle style;
    int styleId;
    Path path;
};

struct Item {
    // Null for strokes drawn outside a fill.
    PatternPtr fill;
    Path fillPath;
    std::vector<Stroke> strokes;
};

// Maps a user-space point to the pixel grid so that a line of the given device width lands on
// whole pixels: odd widths on pixel centres, even widths on pixel edges.
struct Snapper {
    cairo_t* cr = nullptr;
    double deviceWidth = 0;

    void operator()(double& x, double& y) const {
        if (!cr) return;
        cairo_user_to_device(cr, &x, &y);
        // Width 1 moves device x 10.3 to 10.5, width 2 moves it to 10.
        bool odd = int(std::lround(deviceWidth)) % 2 != 0;
        auto snap = [odd](double v) { return odd ? std::floor(v) + 0.5 : std::round(v); };
        x = snap(x);
        y = snap(y);
        cairo_device_to_user(cr, &x, &y);
    }
};

void buildPath(cairo_t* cr, const Path& path, const Snapper& snap = {}) {
    cairo_new_path(cr);
    for (const PathOp& op : path.ops) {
        double p[6];
        std::copy(op.p, op.p + 6, p);
        for (int i = 0; i < 6; i += 2) snap(p[i], p[i + 1]);
        switch (op.kind) {
            case PathOp::Move: cairo_move_to(cr, p[0], p[1]); break;
            case PathOp::Line: cairo_line_to(cr, p[0], p[1]); break;
            case PathOp::Quad: {
                double x0, y0;
                cairo_get_current_point(cr, &x0, &y0);
                // Cairo has only cubic curves, so the control points sit two thirds of the way
                // from each end to the quadratic's control: from 0 to 6 with control 3 they are 2
                // and 4.
                cairo_curve_to(cr, x0 + 2.0 / 3 * (p[0] - x0), y0 + 2.0 / 3 * (p[1] - y0),
                               p[2] + 2.0 / 3 * (p[0] - p[2]), p[3] + 2.0 / 3 * (p[1] - p[3]), p[2], p[3]);
                break;
            }
            case PathOp::Cubic: cairo_curve_to(cr, p[0], p[1], p[2], p[3], p[4], p[5]); break;
            case PathOp::Close: cairo_close_path(cr); break;
        }
    }
}

void paintStroke(cairo_t* cr, const Stroke& s) {
    const LineStyle& st = s.style;
    cairo_save(cr);
    Snapper snap;
    if (st.pixelHinting || st.hairline()) {
        double w = st.width(), zero = 0;
        // The snapper needs the width in device pixels: thickness 2 under a scale of 1.5 becomes 3
        // and snaps as odd. The length of the transformed vector is used, so rotation doesn't
        // change it.
        if (!st.deviceWidth()) cairo_user_to_device_distance(cr, &w, &zero);
        snap = {cr, std::hypot(w, zero)};
    }
    // The path is built under the drawing's transform and cairo keeps it in device space, so the
    // switch to the identity matrix below alters only the pen. Built after it, the shape would
    // lose its position and scale.
    buildPath(cr, s.path, snap);
    cairo_set_source(cr, st.paint.get());   // locks the paint to the drawing's own coordinates
    if (st.deviceWidth()) cairo_identity_matrix(cr);
    static constexpr cairo_line_cap_t caps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
    static constexpr cairo_line_join_t joins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_BEVEL};
    cairo_set_line_width(cr, st.width());
    cairo_set_line_cap(cr, caps[int(st.caps)]);
    cairo_set_line_join(cr, joins[int(st.joints)]);
    cairo_set_miter_limit(cr, std::max(1.0, st.miterLimit));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Box of the path widened by grow on each side: a line from (0, 0) to (10, 0) with grow 2 gives x
// -2, y -2, width 14, height 4.
Rectangle extents(cairo_t* cr, const Path& path, double grow) {
    buildPath(cr, path);
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    // A zero-area extent still counts (a straight line), so widen it by a hair before uniting.
    Rectangle r{x0 - grow, y0 - grow, x1 - x0 + 2 * grow, y1 - y0 + 2 * grow};
    if (r.width <= 0) r.width = 1e-9;
    if (r.height <= 0) r.height = 1e-9;
    return r;
}

}

struct Graphics::Recording {
    std::vector<Item> items;
    std::optional<LineStyle> line;
    int styleId = 0;
    double penX = 0, penY = 0;

    // Lines can come before any fill, so the first item is made on demand and has none.
    Item& item() {
        if (items.empty()) items.emplace_back();
        return items.back();
    }

    // Returns the stroke for the current style, or null when there is no line. A new one opens
    // with a move to the pen, so callers that add a segment must update the pen afterwards, or the
    // stroke would start at the segment's end.
    Stroke* stroke() {
        if (!line) return nullptr;
        Item& it = item();
        if (it.strokes.empty() || it.strokes.back().styleId != styleId) {
            it.strokes.push_back({*line, styleId, {}});
            it.strokes.back().path.add({PathOp::Move, {penX, penY}});
        }
        return &it.strokes.back();
    }

    void add(const PathOp& op) {
        Item& it = item();
        if (it.fill) it.fillPath.add(op);
        if (Stroke* s = stroke()) s->path.add(op);
    }

    // Starts the fill path at the pen, so a lineTo straight after beginFill has a starting point.
    // The new item has no strokes, so the next operation opens a fresh one in the line style in
    // force.
    void beginItem(PatternPtr fill) {
        items.push_back({std::move(fill), {}, {}});
        items.back().fillPath.add({PathOp::Move, {penX, penY}});
        ++styleId;
    }
};

Graphics::Graphics() : _rec(std::make_unique<Recording>()) {}
Graphics::~Graphics() = default;
// Copies the paths but shares the paints, which are not altered once recorded. With copying
// declared, moves copy too, so _rec is never null.
Graphics::Graphics(const Graphics& o) : _rec(std::make_unique<Recording>(*o._rec)) {}
Graphics& Graphics::operator=(const Graphics& o) {
    *_rec = *o._rec;
    return *this;
}

void Graphics::lineStyle(double thickness, uint32_t color, double alpha, bool pixelHinting, ScaleMode scaleMode,
                         Caps caps, Joints joints, double miterLimit) {
    ++_rec->styleId;
    // NaN has to be caught before the clamp: it means no line, while 0 and below become a
    // hairline.
    if (std::isnan(thickness)) {
        _rec->line.reset();
        return;
    }
    _rec->line = LineStyle{std::clamp(thickness, 0.0, 255.0), solid(color, alpha), pixelHinting, scaleMode,
                           caps, joints, miterLimit};
}

void Graphics::lineGradientStyle(const Gradient& g) {
    if (!_rec->line) return;
    ++_rec->styleId;
    // Strokes already recorded hold their own pointer to the old paint, so only later ones change.
    _rec->line->paint = gradient(g);
}

void Graphics::lineBitmapStyle(const BitmapData& bitmap, const Matrix& m, bool repeat, bool smooth) {
    if (!_rec->line) return;
    ++_rec->styleId;
    _rec->line->paint = bitmapPattern(bitmap, m, repeat, smooth);
}

void Graphics::beginFill(uint32_t color, double alpha) { endFill(); _rec->beginItem(solid(color, alpha)); }
void Graphics::beginGradientFill(const Gradient& g) { endFill(); _rec->beginItem(gradient(g)); }
void Graphics::beginBitmapFill(const BitmapData& bitmap, const Matrix& m, bool repeat, bool smooth) {
    endFill();
    _rec->beginItem(bitmapPattern(bitmap, m, repeat, smooth));
}

void Graphics::endFill() {
    // Only a filled item needs ending; a repeated endFill adds nothing. Lines that follow go into
    // the new item without a fill and so paint over this one.
    if (!_rec->items.empty() && _rec->items.back().fill) _rec->beginItem(nullptr);
}

void Graphics::clear() { *_rec = Recording(); }

void Graphics::moveTo(double x, double y) {
    // The pen moves first here, so a stroke opened by this call starts at the new point.
    _rec->penX = x;
    _rec->penY = y;
    _rec->add({PathOp::Move, {x, y}});
}

void Graphics::lineTo(double x, double y) {
    // Added before the pen moves: after a style change at (0, 0), lineTo(10, 0) opens a stroke at
    // (0, 0) rather than at (10, 0).
    _rec->add({PathOp::Line, {x, y}});
    _rec->penX = x;
    _rec->penY = y;
}

void Graphics::curveTo(double cx, double cy, double ax, double ay) {
    _rec->add({PathOp::Quad, {cx, cy, ax, ay}});
    _rec->penX = ax;
    _rec->penY = ay;
}

void Graphics::drawRect(double x, double y, double w, double h) {
    moveTo(x, y);
    lineTo(x + w, y);
    lineTo(x + w, y + h);
    lineTo(x, y + h);
    lineTo(x, y);
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    if (std::isnan(eh)) eh = ew;
    // The ellipse sizes are full widths, limited to the rectangle's: with w 100, ew 30 gives a
    // radius of 15 and ew 300 gives 50.
    double rx = std::clamp(ew, 0.0, std::abs(w)) / 2, ry = std::clamp(eh, 0.0, std::abs(h)) / 2;
    if (rx <= 0 || ry <= 0) return drawRect(x, y, w, h);
    double kx = rx * KAPPA, ky = ry * KAPPA, r = x + w, b = y + h;
    moveTo(x + rx, y);
    lineTo(r - rx, y);
    _rec->add({PathOp::Cubic, {r - rx + kx, y, r, y + ry - ky, r, y + ry}});
    lineTo(r, b - ry);
    _rec->add({PathOp::Cubic, {r, b - ry + ky, r - rx + kx, b, r - rx, b}});
    lineTo(x + rx, b);
    _rec->add({PathOp::Cubic, {x + rx - kx, b, x, b - ry + ky, x, b - ry}});
    lineTo(x, y + ry);
    _rec->add({PathOp::Cubic, {x, y + ry - ky, x + rx - kx, y, x + rx, y}});
    // The curves bypass the pen, which the last lineTo left at (x, y + ry).
    _rec->penX = x + rx;
    _rec->penY = y;
}

void Graphics::drawCircle(double x, double y, double radius) { drawEllipse(x - radius, y - radius, 2 * radius, 2 * radius); }

void Graphics::drawEllipse(double x, double y, double w, double h) {
    double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry, kx = rx * KAPPA, ky = ry * KAPPA;
    moveTo(cx + rx, cy);
    _rec->add({PathOp::Cubic, {cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry}});
    _rec->add({PathOp::Cubic, {cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy}});
    _rec->add({PathOp::Cubic, {cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry}});
    _rec->add({PathOp::Cubic, {cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy}});
    _rec->penX = cx + rx;
    _rec->penY = cy;
}

bool Graphics::empty() const { return bounds().isEmpty(); }

Rectangle Graphics::bounds() const {
    // Cairo measures only through a context; nothing is painted, and the untransformed 1 by 1
    // surface gives extents in own coordinates without clipping them.
    detail::CairoImage::SurfacePtr scratch = detail::CairoImage::createSurface(1, 1);
    cairo_t* cr = cairo_create(scratch.get());
    Rectangle r;
    for (const Item& it : _rec->items) {
        if (it.fill && it.fillPath.hasSegments) r = r.united(extents(cr, it.fillPath, 0));
        for (const Stroke& s : it.strokes) {
            if (s.path.hasSegments) r = r.united(extents(cr, s.path, s.style.width() / 2));
        }
    }
    cairo_destroy(cr);
    return r;
}

void Graphics::render(const detail::Canvas& canvas) const {
    cairo_t* cr = canvas.cr;
    cairo_save(cr);
    // Overlapping shapes in one fill cut holes: a circle drawn inside a rectangle leaves the
    // circle unfilled.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (const Item& it : _rec->items) {
        if (it.fill && it.fillPath.hasSegments) {
            buildPath(cr, it.fillPath);
            cairo_set_source(cr, it.fill.get());
            cairo_fill(cr);
        }
        for (const Stroke& s : it.strokes) {
            if (s.path.hasSegments) paintStroke(cr, s);
        }
    }
    cairo_restore(cr);
}

}
