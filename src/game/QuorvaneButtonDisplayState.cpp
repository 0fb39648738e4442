/*
 * Paints one state of a button as vector graphics, entirely within the constructor. paintLook
 * chooses a painter by style, and the painters end either in a gradient rectangle or in bitmap
 * fills laid down by placeBitmap and placeSlice. The bitmaps come from pictures(), which draws
 * them in code on first use and shares them between instances. A pressed state is mostly shown by
 * a shift of two pixels right and down, so pictures and slices can reach past the nominal width
 * and height.
 */
#include "game/QuorvaneButtonDisplayState.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "general/CGUtil.h"
#include "rt/app/Application.h"
#include "rt/draw/Shape.h"

using rt::draw::BitmapData;
using rt::draw::Graphics;
using rt::draw::Matrix;

namespace {

// A picture of w × h drawn by `draw`; an invisible box keeps its origin at the top-left corner.
BitmapData drawPicture(int w, int h, const std::function<void(Graphics&)>& draw) {
    rt::draw::Shape shape;
    Graphics& g = shape.graphics();
    // The box has to span the full w × h: the glyphs drawn after it leave margins, such as the
    // speaker starting at x = 2, and those margins count only if the shape's bounds include them.
    g.beginFill(0, 0);
    g.drawRect(0, 0, w, h);
    g.endFill();
    draw(g);
    return CGUtil::createBitmapDataFrom(shape);
}

// The box is turned a quarter circle, so the colours run along y instead of x. The ramp is h
// pixels long, which lets a caller end it before the bottom of its shape, as paintGradient does
// with half the height.
Graphics::Gradient downwards(uint32_t top, uint32_t bottom, double w, double h, double y = 0) {
    Graphics::Gradient gradient;
    gradient.colors = {top, bottom};
    gradient.alphas = {1, 1};
    gradient.ratios = {0, 255};
    gradient.matrix = Matrix::createGradientBox(w, h, std::numbers::pi / 2, 0, y);
    return gradient;
}

// A grey plate with rounded corners under the small symbol pictures.
void plate(Graphics& g, int size, bool down) {
    g.lineStyle(1, 0x404040, 1, true);
    g.beginGradientFill(down ? downwards(0xB0B0B0, 0x707070, size, size) : downwards(0xFFFFFF, 0xC0C0C0, size, size));
    // A 1-px line is centred on its path, so the half-pixel inset makes it fill whole pixels. For
    // size 20 the edges lie at 0.5 and 19.5, and the strokes cover 0 to 1 and 19 to 20, just
    // inside the picture.
    g.drawRoundRect(0.5, 0.5, size - 1, size - 1, 6);
    g.endFill();
}

void speaker(Graphics& g, uint32_t color) {
    g.lineStyle();
    g.beginFill(color);
    g.moveTo(2, 6);
    g.lineTo(5, 6);
    g.lineTo(9, 2);
    g.lineTo(9, 14);
    g.lineTo(5, 10);
    g.lineTo(2, 10);
    g.lineTo(2, 6);
    g.endFill();
}

BitmapData mutePicture(bool down) {
    return drawPicture(16, 16, [down](Graphics& g) {
        speaker(g, down ? 0x202020 : 0x404040);
        // The cross starts at x = 11 to stay clear of the speaker, whose cone ends at x = 9.
        g.lineStyle(2, 0xC02020, 1, true);
        g.moveTo(11, 5);
        g.lineTo(15, 11);
        g.moveTo(15, 5);
        g.lineTo(11, 11);
    });
}

BitmapData bgmPicture(bool down) {
    return drawPicture(16, 16, [down](Graphics& g) {
        const uint32_t color = down ? 0x202020 : 0x404040;
        g.lineStyle();
        g.beginFill(color);
        g.drawEllipse(2, 10, 5, 4);
        g.drawEllipse(9, 9, 5, 4);
        g.endFill();
        // Each stem starts at the middle height of its note head, 10 + 4 / 2 = 12 and 9 + 4 / 2 =
        // 11, and half a pixel inside the head's right edge, so that stem and head join without a
        // gap.
        g.lineStyle(1.5, color, 1, true);
        g.moveTo(6.5, 12);
        g.lineTo(6.5, 2.5);
        g.lineTo(13.5, 1.5);
        g.lineTo(13.5, 11);
    });
}

// The round style's three-slice source: a pill whose 18-px ends are the caps.
BitmapData buttonPicture() {
    return drawPicture(64, 40, [](Graphics& g) {
        g.lineStyle(2, 0x1E3A78, 1, true);
        g.beginGradientFill(downwards(0x7FA4F0, 0x2A55B8, 64, 40));
        // The 1-px inset and the corner radius of 17 end the curve at column 18, which is
        // ROUND_CAP. Columns 18 to 45 are therefore alike and can be repeated by paintRound; a
        // change to these numbers must keep the curves, the highlight's included, inside the caps.
        g.drawRoundRect(1, 1, 62, 38, 34);
        g.endFill();
        g.lineStyle();
        g.beginFill(0xFFFFFF, 0.25);
        g.drawRoundRect(6, 4, 52, 14, 14);
        g.endFill();
    });
}

BitmapData closePicture(bool down) {
    return drawPicture(20, 20, [down](Graphics& g) {
        plate(g, 20, down);
        g.lineStyle(2.5, 0x404040, 1, true);
        g.moveTo(6, 6);
        g.lineTo(14, 14);
        g.moveTo(14, 6);
        g.lineTo(6, 14);
    });
}

BitmapData pausePicture(bool down) {
    return drawPicture(20, 20, [down](Graphics& g) {
        plate(g, 20, down);
        // Ends the cross-free plate's outline style, which would otherwise also be drawn around
        // the two bars.
        g.lineStyle();
        g.beginFill(0x404040);
        g.drawRect(6, 5, 3, 10);
        g.drawRect(11, 5, 3, 10);
        g.endFill();
    });
}

BitmapData portalPicture(bool hover) {
    return drawPicture(80, 20, [hover](Graphics& g) {
        g.lineStyle(1, 0x5A2A00, 1, true);
        g.beginGradientFill(hover ? downwards(0xFFE08A, 0xF09A20, 80, 20) : downwards(0xFFC860, 0xD07800, 80, 20));
        g.drawRoundRect(0.5, 0.5, 79, 19, 10);
        g.endFill();
        // No fill is open here, so the circle is only outlined and the gradient shows through it.
        g.lineStyle(2, 0xFFFFFF, 1, true);
        g.drawCircle(10, 10, 5);
        g.moveTo(12, 12);
        g.lineTo(16, 16);
        g.lineStyle();
        g.beginFill(0xFFFFFF, 0.8);
        g.drawRect(22, 8, 50, 4);
        g.endFill();
    });
}

}

const QuorvaneButtonDisplayState::Pictures& QuorvaneButtonDisplayState::pictures() {
    // The values are matched to the members of Pictures by position alone. All have the same type,
    // so a swapped pair would still compile and show the wrong picture.
    static const Pictures art{mutePicture(false), mutePicture(true),   bgmPicture(false),     bgmPicture(true),
                              buttonPicture(),    closePicture(false), closePicture(true),    pausePicture(false),
                              pausePicture(true), portalPicture(false), portalPicture(true)};
    return art;
}

// Sizes are cut to whole pixels and never go below zero: 79.9 becomes 79 and -5 becomes 0.
// Painting comes last because it reads the style, type and size fields.
QuorvaneButtonDisplayState::QuorvaneButtonDisplayState(int astyle, int atype, double wd, double ht, std::string tx,
                                                       double ftsz)
    : _style(astyle),
      _type(atype),
      _width(std::max(0, int(wd))),
      _height(std::max(0, int(ht))),
      _fontSize(ftsz),
      _caption(std::move(tx)) {
    paintLook();
}

QuorvaneButtonDisplayState::~QuorvaneButtonDisplayState() = default;

void QuorvaneButtonDisplayState::paintLook() {
    const Pictures& art = pictures();
    switch (_style) {
    case QUOBTN_STYLE_QUORVANENET:
        paintPicture(art.quorvanenetImage, art.quorvanenetHoverImage, true);
        break;
    case QUOBTN_STYLE_GREY:
        paintGradient();
        break;
    case QUOBTN_STYLE_ROUND:
        paintRound();
        break;
    case QUOBTN_STYLE_MUTE:
        paintCentred(art.muteImage, art.muteDownImage);
        break;
    case QUOBTN_STYLE_BGM:
        paintCentred(art.bgmImage, art.bgmDownImage);
        break;
    case QUOBTN_STYLE_CLOSE:
        paintPicture(art.closeImage, art.closeDownImage, true);
        break;
    case QUOBTN_STYLE_PAUSE:
        // With false the pause picture changes when pressed but stays in place, unlike the close
        // picture.
        paintPicture(art.pauseImage, art.pauseDownImage, false);
        break;
    default:
        // These styles have pictures only in the atlas; an empty drawing would leave the button
        // without a texture, so it shows the plain grey look with its caption instead.
        rt::app::trace("QuorvaneButton: style " + std::to_string(_style) +
                       " has no atlas picture, painted as the grey style");
        paintGradient();
        break;
    }
}

void QuorvaneButtonDisplayState::paintGradient() {
    Graphics& g = graphics();
    const double w = _width, h = _height;
    g.lineStyle();
    g.beginFill(0, 0);
    g.drawRect(0, 0, w + 1, h + 1);   // the bounds take in the outline's right and bottom edges
    g.endFill();
    g.lineStyle(0, 0x000000, 1, true, Graphics::ScaleMode::Normal, Graphics::Caps::Round, Graphics::Joints::Round, 3);
    // Hover and down share the darker gradient; only the inset below tells them apart.
    const bool released = _type == QUOBTN_TYPE_NORMAL;
    g.beginGradientFill(released ? downwards(0xFFFFFF, 0xD5D5D5, w, h / 2) : downwards(0xE2E2E2, 0x959595, w, h / 2));
    // The pressed rectangle moves its left and top edges in by 2 but keeps the right and bottom
    // ones, since 2 + (w - 2) = w.
    if (pressed())
        g.drawRect(2, 2, w - 2, h - 2);
    else
        g.drawRect(0, 0, w, h);
    g.endFill();
}

void QuorvaneButtonDisplayState::paintRound() {
    const BitmapData& source = pictures().buttonImage;
    const int w = _width;
    const double shift = pressed() ? 2 : 0;
    graphics().lineStyle();
    // For a width of 100 the left cap covers 0 to 18, the middle 18 to 82 and the right cap 82 to
    // 100. The 64-px middle repeats the source's 28 middle columns twice and cuts the third copy.
    // When pressed, all three move by 2 together.
    if (w > 2 * ROUND_CAP) {
        placeSlice(source, 0, ROUND_CAP, shift, shift, ROUND_CAP);
        placeSlice(source, ROUND_CAP, source.width() - 2 * ROUND_CAP, shift + ROUND_CAP, shift, w - 2 * ROUND_CAP);
        placeSlice(source, source.width() - ROUND_CAP, ROUND_CAP, shift + w - ROUND_CAP, shift, ROUND_CAP);
        return;
    }
    // Too narrow for a middle: the two caps share the width, each cut to its half.
    rt::app::trace("QuorvaneButton: round style needs a width above " + std::to_string(2 * ROUND_CAP) + ", got " +
                   std::to_string(w) + "; painted its caps only");
    // An odd pixel goes to the right cap: a width of 21 gives 10 and 11, the latter taken from
    // source columns 53 to 63 so that the outer curve is kept. A width of 0 paints nothing.
    const int left = w / 2, right = w - left;
    if (left > 0) placeSlice(source, 0, left, shift, shift, left);
    if (right > 0) placeSlice(source, source.width() - right, right, shift + left, shift, right);
}

// The gradient goes first so that the picture lies on top of it. Hover keeps the normal picture
// over the darker gradient. A 16-px picture on a 40-px button starts at 12, or at 14 when pressed;
// on a button smaller than the picture the offset turns negative and the picture overhangs evenly.
void QuorvaneButtonDisplayState::paintCentred(const BitmapData& normal, const BitmapData& down) {
    paintGradient();
    const BitmapData& picture = pressed() ? down : normal;
    const double shift = pressed() ? 2 : 0;
    placeBitmap(picture, (_width - picture.width()) / 2.0 + shift, (_height - picture.height()) / 2.0 + shift);
}

// Hover already uses the second picture, but only a pressed state can move it.
void QuorvaneButtonDisplayState::paintPicture(const BitmapData& normal, const BitmapData& other, bool moves) {
    const double shift = moves && pressed() ? 2 : 0;
    placeBitmap(_type == QUOBTN_TYPE_NORMAL ? normal : other, shift, shift);
}

void QuorvaneButtonDisplayState::placeBitmap(const BitmapData& bitmap, double x, double y) {
    Graphics& g = graphics();
    g.lineStyle();
    // The fill needs the same offset as the rectangle, because a bitmap fill is laid out from the
    // drawing's origin and not from the rectangle's corner.
    g.beginBitmapFill(bitmap, Matrix::translation(x, y), false);
    g.drawRect(x, y, bitmap.width(), bitmap.height());
    g.endFill();
}

// Columns [fromColumn, fromColumn + columns) of the source, stretched to the painted height and
// repeated across `width` pixels from (x, y), the last copy cut at the end.
void QuorvaneButtonDisplayState::placeSlice(const BitmapData& source, int fromColumn, int columns, double x, double y,
                                            double width) {
    if (columns <= 0 || width <= 0 || _height <= 0) return;
    // The columns are copied into a bitmap of their own because a repeating fill repeats its whole
    // bitmap; filling from the source directly would bring the caps into the middle.
    BitmapData slice(columns, source.height());
    slice.copyPixels(source, {double(fromColumn), 0, double(columns), double(source.height())}, 0, 0);
    Graphics& g = graphics();
    const double stretch = double(_height) / source.height();
    // Scaling comes before the move, so that y is not scaled too. A height of 20 on the 40-px
    // source gives a stretch of 0.5, while the columns keep their width.
    g.beginBitmapFill(slice, Matrix::scaling(1, stretch).then(Matrix::translation(x, y)), true, true);
    g.drawRect(x, y, width, _height);
    g.endFill();
}
