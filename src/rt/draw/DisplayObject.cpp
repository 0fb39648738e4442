/*
 * Places a display object in its parent and renders it with cairo. The coordinate conversions, the
 * parent bounds and renderInParent all build on matrix(). renderInParent applies placement,
 * visibility and alpha, then calls renderContent, which paints directly or by way of the filters.
 */
#include "rt/draw/DisplayObject.h"
#include "rt/draw/detail/Canvas.h"
#include "rt/draw/detail/GlowPass.h"
#include <algorithm>
#include <cairo.h>
#include <numbers>
#include "rt/draw/Sprite.h"

namespace rt::draw {

Matrix DisplayObject::matrix() const {
    // Translation comes last, so the position is not scaled: unrotated, with scaleX 2 and x 10,
    // local x 3 maps to 3 * 2 + 10 = 16.
    return Matrix::scaling(_scaleX, _scaleY)
        .then(Matrix::rotation(_rotation * std::numbers::pi / 180))
        .then(Matrix::translation(_x, _y));
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = matrix();
    // The nearest parent is applied first and the root last; swapping the order would give another
    // matrix.
    for (const DisplayObject* p = _parent; p; p = p->_parent) m = m.then(p->matrix());
    return m;
}

void DisplayObject::localToGlobal(double& x, double& y) const { concatenatedMatrix().transformPoint(x, y); }

void DisplayObject::globalToLocal(double& x, double& y) const { concatenatedMatrix().inverted().transformPoint(x, y); }

Rectangle DisplayObject::boundsInParent() const {
    Rectangle b = getBounds();
    if (b.isEmpty()) return {};
    Matrix m = matrix();
    // Rotation can make any corner the outermost, so all four are mapped: a 10 by 20 box turned by
    // 90 degrees measures 20 by 10.
    double xs[4] = {b.x, b.right(), b.right(), b.x}, ys[4] = {b.y, b.y, b.bottom(), b.bottom()};
    for (int i = 0; i < 4; ++i) m.transformPoint(xs[i], ys[i]);
    auto [l, r] = std::minmax_element(xs, xs + 4);
    auto [t, bt] = std::minmax_element(ys, ys + 4);
    return {*l, *t, *r - *l, *bt - *t};
}

void DisplayObject::renderContent(const detail::Canvas& canvas) const {
    if (_filters.empty()) {
        paint(canvas);
    } else {
        paintFiltered(canvas);
    }
}

void DisplayObject::paintFiltered(const detail::Canvas& canvas) const {
    cairo_t* cr = canvas.cr;
    cairo_push_group(cr);
    paint(canvas);
    cairo_pattern_t* group = cairo_pop_group(cr);
    cairo_surface_t* surface = nullptr;
    cairo_pattern_get_surface(group, &surface);
    // The surface belongs to the group pattern and is not destroyed here. The mapped image must be
    // unmapped before the group is painted, so that the filtered pixels are back in the surface.
    cairo_surface_t* image = cairo_surface_map_to_image(surface, nullptr);
    for (const GlowFilter& f : _filters) detail::GlowPass::apply(f, image);
    cairo_surface_unmap_image(surface, image);
    cairo_set_source(cr, group);
    cairo_paint(cr);
    cairo_pattern_destroy(group);
}

void DisplayObject::renderInParent(const detail::Canvas& canvas) const {
    if (!_visible || _alpha <= 0) return;
    cairo_t* cr = canvas.cr;
    cairo_save(cr);
    Matrix m = matrix();
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_transform(cr, &cm);
    // Fading the finished group as a whole keeps overlapping parts from showing through one
    // another.
    if (_alpha < 1) {
        cairo_push_group(cr);
        renderContent(canvas);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, _alpha);
    } else {
        renderContent(canvas);
    }
    cairo_restore(cr);
}

}
