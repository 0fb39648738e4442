/*
 * Draws a text balloon whose tip points at an anchor, and opens and closes it by scaling. The
 * balloon's origin is the point of the tip, so scaling grows it out of the anchor. open and close
 * set status to "opening" or "closing" and start a motion; onTweenComplete then turns that into
 * "opened" or "closed", while the direct forms get there at once. Text is laid out in one shared
 * field and turned into a picture for each page.
 */
#include "game/Baloon.h"

#include <algorithm>
#include <cmath>

#include "game/GameScreen.h"
#include "game/PagedText.h"
#include "general/CGUtil.h"
#include "rt/draw/Rasterizer.h"
#include "rt/draw/Shape.h"
#include "rt/draw/Sprite.h"
#include "rt/draw/TextField.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Texture.h"
#include "rt/tween/Tween.h"

namespace {

// The body's rounded rectangle and the tip, grown by `grow` pixels on every side; side is +1
// for a top tip (body below the origin) and -1 for a bottom tip.
void drawBody(rt::draw::Graphics& g, double w, double h, double t, int side, double grow, uint32_t color) {
    const double tip = Baloon::TIP_HEIGHT;
    const double top = side > 0 ? tip : -tip - h;
    g.clear();
    g.beginFill(color);
    g.drawRoundRect(-w / 2 - grow, top - grow, w + 2 * grow, h + 2 * grow, 10 + grow);
    g.endFill();
    // The grown tip's base lies `grow` lower either way: below the top body's edge, inside the
    // bottom body; the body covers the difference.
    const double half = Baloon::TIP_HALF_WIDTH + grow;
    const double baseY = side * tip + grow;
    g.beginFill(color);
    // The point moves outwards by grow, up for a top tip and down for a bottom one, so the outline
    // also shows around the tip.
    g.moveTo(t, -side * grow);
    g.lineTo(t + half, baseY);
    g.lineTo(t - half, baseY);
    g.lineTo(t, -side * grow);
    g.endFill();
}

}

Baloon::Baloon()
    : _outlineShape(std::make_shared<rt::draw::Shape>()),
      _fillShape(std::make_shared<rt::draw::Shape>()),
      _shapes(std::make_shared<rt::draw::Sprite>()) {
    // The outline goes in first, so the fill covers all of it but its rim.
    _shapes->addChild(_outlineShape);
    _shapes->addChild(_fillShape);
    setTouchable(false);
}

Baloon::~Baloon() = default;

void Baloon::initialize() {
    setFrameWidth(BALOON_WIDTH);
    setFrameHeight(100);
    _field = PagedText::createLayoutField(0x404040);
    layoutPage("", true);
    drawTextPicture();
    _cursor.create(*this);
    takeClickSound();
    // Closed means out of sight until the first opening.
    setScaleX(0);
    setScaleY(0);
}

void Baloon::layoutPage(const std::string& page, bool wrap) {
    _field->setWordWrap(wrap);
    if (wrap) _field->setWidth(textWrap());
    _field->setHtmlText(page);
}

// Sizes the frame for the largest page, so turning pages does not change it. Each page is first
// laid out unwrapped to learn its natural width, and wrapped only if that exceeds textWrap(). The
// field then holds whichever page was measured last, so setCurPage(0) must lay out the first page
// again.
void Baloon::setText(const std::string& value) {
    takeText(value);
    double width = 0, height = 0;
    for (auto page = _pages.rbegin(); page != _pages.rend(); ++page) {
        layoutPage(*page, false);
        if (_field->width() > textWrap()) layoutPage(*page, true);
        width = std::max(width, _field->width() + 2 * MARGIN);
        height = std::max(height, _field->height() + 2 * MARGIN);
    }
    setFrameWidth(width);
    setFrameHeight(height);
    setCurPage(0);
}

void Baloon::setCurPage(int n) {
    // at() throws on a page that does not exist, before _curPage changes.
    layoutPage(_pages.at(size_t(n)), true);
    _curPage = n;
    drawTextPicture();
}

void Baloon::drawTextPicture() {
    // The new picture takes over the old one's visibility, so text replaced while the balloon is
    // still opening stays hidden until completeOpening shows it.
    const bool visible = _textImage ? _textImage->visible() : false;
    CGUtil::deleteGpuObject(_textImage, true);
    _textImage = PagedText::picture(*_field);
    if (!_textImage) return;
    _textImage->setVisible(visible);
    addChild(_textImage);
    placeAttachments();
}

// Keeps the panel inside the game area: at a screen width of 320 and a panel of 200, x stays
// between 100 + EDGE and 220 - EDGE. If the panel is too wide for both limits, the left one wins.
double Baloon::showX(double panelWidth) const {
    const double lowest = panelWidth / 2 + EDGE;
    const double highest = GameScreen::scrWidth - panelWidth / 2 - EDGE;
    return std::max(lowest, std::min(_fromPosition.x, highest));
}

// A balloon hanging from its anchor keeps its body's bottom EDGE above the game area's bottom;
// one standing on its anchor keeps only its tip's point EDGE below the game area's top.
rt::gpu::Point Baloon::showPosition() const {
    const double y = tipPosition == TIPPOSITION_BOTTOM
                         ? std::max(_fromPosition.y, EDGE)
                         : std::min(_fromPosition.y, GameScreen::scrHeight - EDGE - frameHeight() - TIP_HEIGHT);
    return {showX(frameWidth()), y};
}

// An open balloon jumps to its new place and an opening one gets a new motion towards it. In other
// states the anchor is only remembered for the next open.
void Baloon::setFromPosition(const rt::gpu::Point& anchor) {
    _fromPosition = anchor;
    const rt::gpu::Point to = showPosition();
    if (status == "opened") {
        setX(to.x);
        setY(to.y);
    } else if (status == "opening") {
        auto motion = makeTween(TWEEN_SECONDS, rt::tween::Easing::InOutExpo);
        motion->moveTo(to.x, to.y).scaleTo(1);
        setTween(motion);
    }
}

void Baloon::open(bool direct) {
    const rt::gpu::Point to = showPosition();
    status = "opening";
    if (direct) {
        setScaleX(1);
        setScaleY(1);
        setX(to.x);
        setY(to.y);
        completeOpening();
        return;
    }
    setScaleX(0);
    setScaleY(0);
    // The motion starts at the anchor itself and slides to the shown place, which differs when the
    // balloon had to be kept inside the game area.
    setX(_fromPosition.x);
    setY(_fromPosition.y);
    auto motion = makeTween(TWEEN_SECONDS, rt::tween::Easing::InOutExpo);
    motion->moveTo(to.x, to.y).scaleTo(1);
    setTween(motion);
}

void Baloon::close(bool direct) {
    // The cursor goes at once and does not wait for the shrinking to end.
    _cursor.setVisible(false);
    status = "closing";
    if (direct) {
        setTween(nullptr);
        setScaleX(0);
        setScaleY(0);
        status = "closed";
        return;
    }
    auto motion = makeTween(TWEEN_SECONDS, rt::tween::Easing::InOutExpo);
    motion->scaleTo(0);
    setTween(motion);
}

void Baloon::onTweenComplete() {
    FrameBox::onTweenComplete();
    // The status at the moment the motion ends decides what follows, so open and close must set it
    // before starting theirs.
    if (status == "opening") {
        completeOpening();
    } else if (status == "closing") {
        status = "closed";
    }
}

void Baloon::completeOpening() {
    setX(x());
    setY(y());
    if (_textImage) _textImage->setVisible(true);
    status = "opened";
    // Without closeByClick no cursor appears and no tap listening is started here.
    if (!closeByClick) return;
    _cursor.setVisible(true);
    _cursor.startBlink();
    listenForTaps();
}

void Baloon::placeAttachments() {
    const bool top = tipPosition == TIPPOSITION_TOP;
    if (_textImage) {
        _textImage->setX(-frameWidth() / 2 + MARGIN);
        _textImage->setY(top ? 30 : -frameHeight() - 4);
    }
    // The text picture is a child placed relative to the tip, but the cursor's position includes
    // the balloon's own x and y, and its height follows the current scale.
    const double cursorX = x() + frameWidth() / 2 - MARGIN - _cursor.width();
    const double h = (frameHeight() + TIP_HEIGHT) * scaleY();
    _cursor.moveTo(cursorX, top ? y() + h - MARGIN - _cursor.height() : y() - 30 - _cursor.height());
}

void Baloon::resize(double cx, double cy) {
    // The width is rounded up to an even number, 121.7 becoming 122, so that half of it is a whole
    // pixel.
    const double w = std::ceil(std::trunc(cx) / 2) * 2;
    const double h = std::trunc(cy);
    const double reach = cx / 2 - 10;
    // When showX has pushed the body aside, the tip shifts the other way to keep pointing at the
    // anchor. For a width of 200 the reach is 90: a difference of 50 is kept, one of 95 is cut to
    // 90. Below a width of 20 reach is negative, and the min and max keep the bounds in the order
    // std::clamp requires.
    _tipOffset = int(std::trunc(std::clamp(_fromPosition.x - showX(cx), std::min(-reach, reach), std::max(-reach, reach))));
    drawOutline(w, h);
}

void Baloon::drawOutline(double w, double h) {
    const int side = tipPosition == TIPPOSITION_TOP ? 1 : -1;
    drawBody(_outlineShape->graphics(), w, h, _tipOffset, side, 1, 0x333333);
    drawBody(_fillShape->graphics(), w, h, _tipOffset, side, 0, 0xFFFFFF);
    rt::draw::Rasterizer::Result picture = rt::draw::Rasterizer::rasterizeBounds(*_shapes);
    // An empty result leaves the previous image in place.
    if (picture.bitmap.empty()) return;
    auto texture = rt::gpu::Texture::fromBitmapData(std::move(picture.bitmap));
    if (_image) {
        _image->setTexture(texture);
        // The new texture may differ in size from the old one, and the image must follow it.
        _image->readjustSize();
    } else {
        _image = std::make_shared<rt::gpu::Image>(texture);
        _image->setTouchable(false);
        // Index 0 keeps the body behind the text picture.
        addChildAt(_image, 0);
    }
    // The picture starts at the shapes' upper left corner, so it is moved by the offset to bring
    // the tip back to the balloon's origin.
    _image->setX(picture.offsetX);
    _image->setY(picture.offsetY);
}

void Baloon::finalize() {
    FrameBox::finalize();
    releasePages();
    // Laying out a page needs this field, so no text may be set after this point unless initialize
    // makes a new one.
    _field.reset();
}
