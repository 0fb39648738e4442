/*
 * Drives a paged message panel through opening, opened, closing and closed, and draws its frame
 * and the picture of the current page. initialize() makes the layout field that setText() and
 * setCurPage() need; the field is drawn into an image placed just above the box on its parent.
 * open() and close() start tweens and onTweenComplete() moves status on when they end, while
 * openDirect() skips the tween. The text picture is shown once the box has opened and hidden as it
 * starts to close.
 */
#include "game/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/GameScreen.h"
#include "game/PagedText.h"
#include "general/CGUtil.h"
#include "rt/draw/Shape.h"
#include "rt/draw/TextField.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Texture.h"
#include "rt/tween/Tween.h"

using rt::draw::Graphics;

namespace {

Graphics::Gradient twoColours(uint32_t from, uint32_t to, const rt::draw::Matrix& box,
                              Graphics::Spread spread = Graphics::Spread::Pad) {
    Graphics::Gradient gradient;
    gradient.colors = {from, to};
    gradient.alphas = {1, 1};
    gradient.ratios = {0, 255};
    gradient.matrix = box;
    gradient.spread = spread;
    return gradient;
}

void rail(Graphics& g, const Graphics::Gradient& gradient, double x0, double y0, double x1, double y1) {
    g.lineStyle(6, 0, 1, false, Graphics::ScaleMode::Normal, Graphics::Caps::Square);
    g.lineGradientStyle(gradient);
    g.moveTo(x0, y0);
    g.lineTo(x1, y1);
}

constexpr uint32_t RAIL_LIGHT = 0x9D8773;
constexpr uint32_t RAIL_DARK = 0x423A2A;

}

MessageBox::MessageBox() { setAlpha(0.9); }

MessageBox::~MessageBox() = default;

void MessageBox::initialize() {
    setFrameWidth(MESBOX_WIDTH);
    setFrameHeight(fixHeight > 0 ? fixHeight : 100);
    if (!_field) {
        _field = PagedText::createLayoutField(0xFFFFFF);
        _field->setWordWrap(true);
        _field->setWidth(MESBOX_WIDTH - 2 * MARGIN);
    }
    _cursor.create(*this);
    takeClickSound();
    placeAttachments();
}

void MessageBox::setText(const std::string& value) {
    if (cursorVisible) {
        _cursor.setVisible(true);
        _cursor.startBlink();
    }
    takeText(value);
    double textHeight = 0;
    // Measures each page so that the box fits the tallest. Going from last to first leaves the
    // first page in the field, which is the one drawn below.
    for (auto page = _pages.rbegin(); page != _pages.rend(); ++page) {
        _field->setHtmlText(*page);
        textHeight = std::max(textHeight, _field->height() + 2 * MARGIN);
    }
    drawTextPicture(status == "opened");
    if (fixHeight == 0) setFrameHeight(textHeight);
    placeAttachments();
}

void MessageBox::setCurPage(int n) {
    _field->setHtmlText(_pages.at(size_t(n)));
    _curPage = n;
    // The new picture takes over the old one's visibility, so changing the page does not reveal
    // text on a hidden box.
    drawTextPicture(_textImage ? _textImage->visible() : status == "opened");
}

void MessageBox::drawTextPicture(bool visible) {
    CGUtil::deleteGpuObject(_textImage, true);
    _textImage = PagedText::picture(*_field);
    auto holder = parent();
    if (!_textImage || !holder) return;
    _textImage->setVisible(visible);
    holder->addChildAt(_textImage, holder->getChildIndex(this) + 1);
    placeAttachments();
}

std::optional<double> MessageBox::openY(double h) const {
    if (posY == "top") return 10;
    if (posY == "center") return (GameScreen::scrHeight - h) / 2;
    if (posY == "bottom") return GameScreen::scrHeight - 10 - h;
    return std::nullopt;
}

// The point the box grows from or shrinks to: the centre of its open rectangle, moved by edge
// towards the screen's edge for "top" and "bottom".
std::optional<double> MessageBox::centreY(double h, double edge) const {
    // With h = 100 and edge = 10 the centre is y = 60, matching openY()'s top of 10. With edge = 0
    // it is 50, so close() ends 10 px nearer the screen's edge than open() began.
    if (posY == "top") return edge + h / 2;
    if (posY == "center") return GameScreen::scrHeight / 2.0;
    if (posY == "bottom") return GameScreen::scrHeight - edge - h / 2;
    return std::nullopt;
}

void MessageBox::resetPosition() {
    setX((GameScreen::scrWidth - frameWidth()) / 2);
    if (auto top = openY(frameHeight())) setY(*top);
}

void MessageBox::open() {
    setX(GameScreen::scrWidth / 2.0);
    if (auto y = centreY(frameHeight(), 10)) setY(*y);
    setScaleX(0);
    setScaleY(0);
    status = "opening";
    _cursor.setVisible(false);
    auto motion = makeTween(TWEEN_SECONDS, rt::tween::Easing::InOutBack);
    // x and y are the top left corner, so position and scale must run together to keep the centre
    // still: on an 800 px wide screen x goes from 400 to 120 while the 560 px box grows.
    motion->moveTo((GameScreen::scrWidth - frameWidth()) / 2, openY(frameHeight()).value_or(y())).scaleTo(1);
    setTween(motion);
}

void MessageBox::openDirect() {
    setScaleX(1);
    setScaleY(1);
    status = "opened";
    resetPosition();
    if (_textImage) _textImage->setVisible(true);
    if (cursorVisible) listenForTaps();
}

void MessageBox::close() {
    if (_textImage) _textImage->setVisible(false);
    _cursor.setVisible(false);
    status = "closing";
    auto motion = makeTween(TWEEN_SECONDS, rt::tween::Easing::InQuint);
    motion->moveTo(GameScreen::scrWidth / 2.0, centreY(frameHeight(), 0).value_or(y())).scaleTo(0);
    setTween(motion);
}

void MessageBox::onTweenComplete() {
    FrameBox::onTweenComplete();
    if (status == "opening") {
        startOpened();
    } else if (status == "closing") {
        status = "closed";
    }
}

void MessageBox::startOpened() {
    if (_textImage) _textImage->setVisible(true);
    if (cursorVisible) {
        _cursor.setVisible(true);
        _cursor.startBlink();
    }
    status = "opened";
    if (cursorVisible) listenForTaps();
}

void MessageBox::placeAttachments() {
    if (_textImage) {
        _textImage->setX(x() + MARGIN);
        _textImage->setY(y() + MARGIN);
    }
    // The scaled size keeps the cursor by the visible lower right corner during a tween: at scale
    // 0.5 the 560 px box counts as 280 px.
    const double w = frameWidth() * scaleX(), h = frameHeight() * scaleY();
    _cursor.moveTo(x() + w - MARGIN - _cursor.width(), y() + h - MARGIN - _cursor.height());
}

void MessageBox::resize(double cx, double cy) {
    releasePicture();
    if (cx <= 0 || cy <= 0) return;
    drawFramePicture(cx, cy);
}

void MessageBox::drawFramePicture(double cx, double cy) {
    rt::draw::Shape shape;
    Graphics& g = shape.graphics();
    g.lineStyle(1, 0x231A0F, fillAlpha, false, Graphics::ScaleMode::Normal, Graphics::Caps::Square);
    g.drawRect(0, 0, cx - 1, cy - 1);

    g.lineStyle();
    const double down = std::numbers::pi / 2;
    // The gradient is half the box high and padded, so the lower half is filled with the dark end
    // colour alone.
    g.beginGradientFill(twoColours(0x7097BA, 0x314D67, rt::draw::Matrix::createGradientBox(cx, cy / 2, down)));
    g.drawRect(6, 6, cx - 13, cy - 13);
    g.endFill();

    // A 6 px line about y = 4 covers y 1 to 7, and its square caps add 3 px at each end. The side
    // rails are drawn from 10 to cy - 10 and so reach 7 and cy - 7, where the horizontal ones
    // stop.
    rail(g, twoColours(RAIL_LIGHT, RAIL_DARK, rt::draw::Matrix::createGradientBox(cx, 8, down, 0, 3)), 4, 4, cx - 4, 4);
    rail(g, twoColours(RAIL_LIGHT, RAIL_DARK, rt::draw::Matrix::createGradientBox(cx, 8, down, 0, cy - 4)), 4, cy - 4,
         cx - 4, cy - 4);
    // The pattern repeats every 7 px across x: in a 560 px box the right rail starts at 553, which
    // is 79 * 7, so it begins on the light colour.
    const auto side = twoColours(RAIL_LIGHT, RAIL_DARK, rt::draw::Matrix::createGradientBox(7, 7), Graphics::Spread::Repeat);
    rail(g, side, 4, 10, 4, cy - 10);
    rail(g, side, cx - 4, 10, cx - 4, cy - 10);

    g.lineStyle(1, 0xCBB99C);
    g.moveTo(1, 1);
    g.lineTo(cx - 2, 1);
    g.moveTo(6, cy - 7);
    g.lineTo(cx - 7, cy - 7);

    g.lineStyle(1, 0x000000, 1, false, Graphics::ScaleMode::Normal, Graphics::Caps::Square);
    g.drawRect(7, 7, cx - 15, cy - 15);

    _image = CGUtil::createImageFrom(shape);
    if (_image) addChild(_image);
}

void MessageBox::finalize() {
    FrameBox::finalize();
    releasePages();
}
