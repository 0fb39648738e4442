/*
 * Paints a window off screen and shows the result as a single picture. The constructor gathers
 * border, bar and caption under _base, which is never added to the window itself; resize lays them
 * out, rasterises _base and puts the image beneath the other children. Changes to the caption,
 * font size, captionX or barPos therefore show only after the next resize.
 */
#include "game/CustomWindow.h"

#include <algorithm>
#include <numbers>

#include "game/GameScreen.h"
#include "general/CGUtil.h"
#include "rt/draw/Shape.h"
#include "rt/draw/Sprite.h"
#include "rt/draw/TextField.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Texture.h"

using rt::draw::Graphics;

CustomWindow::CustomWindow()
    : _shapeBorder(std::make_shared<rt::draw::Shape>()),
      _shapeBar(std::make_shared<rt::draw::Shape>()),
      _textCaption(std::make_shared<rt::draw::TextField>()),
      _base(std::make_shared<rt::draw::Sprite>()) {
    _textCaption->setDefaultTextFormat(rt::draw::TextFormat(GameScreen::fontFace, _fontSize, 0x000000, false));
    _textCaption->setEmbedFonts(false);
    _textCaption->setAutoSize(rt::draw::TextField::AutoSize::Left);
    _textCaption->setEditable(false);
    _textCaption->setMultiline(false);
    _base->addChild(_shapeBorder);
    _base->addChild(_shapeBar);
    _base->addChild(_textCaption);
}

CustomWindow::~CustomWindow() = default;

std::string CustomWindow::caption() const { return _textCaption->text(); }

void CustomWindow::setCaption(const std::string& value) { _textCaption->setText(value); }

void CustomWindow::setFontSize(double value) {
    _fontSize = value;
    rt::draw::TextFormat format;
    format.size = value;
    format.color = 0x000000;
    format.bold = false;
    _textCaption->setDefaultTextFormat(_textCaption->defaultTextFormat().overlaid(format));
}

void CustomWindow::resize(int width, int height) {
    drawBody(width, height);
    drawBar(width);
    _textCaption->setX(captionX);
    // Centres the caption in the space above the bar: with barPos.y 22 and a text height of 18, y
    // is 2. Text taller than barPos.y gets a negative y.
    _textCaption->setY((barPos.y - _textCaption->height()) / 2);

    releaseImage();
    _imageBitmap = CGUtil::createBitmapDataFrom(*_base);
    // The old picture is already gone here, so an empty bitmap leaves the window with no image.
    if (_imageBitmap.empty()) return;
    _image = std::make_shared<rt::gpu::Image>(rt::gpu::Texture::fromBitmapData(_imageBitmap));
    _image->setTouchable(false);
    addChildAt(_image, 0);
}

void CustomWindow::drawBody(int width, int height) {
    Graphics& g = _shapeBorder->graphics();
    g.clear();
    g.lineStyle();
    g.beginFill(0, 0);
    g.drawRect(0, 0, width, height);   // fixes the drawing's size
    g.endFill();
    const double w = width - 1, h = height - 1;
    g.lineStyle(2, 0x3F3F3F, 1);
    Graphics::Gradient gradient;
    gradient.colors = {0xEFEFEF, 0x8F8F8F};
    gradient.alphas = {1, 1};
    gradient.ratios = {0, 255};
    gradient.matrix = rt::draw::Matrix::createGradientBox(w, h, std::numbers::pi / 2);
    g.beginGradientFill(gradient);
    g.drawRoundRect(0, 0, w, h, h / 10);
    g.endFill();
}

void CustomWindow::drawBar(int width) {
    Graphics& g = _shapeBar->graphics();
    g.clear();
    _shapeBar->setX(barPos.x);
    _shapeBar->setY(barPos.y);
    // Equal margins on both sides: width 300 with barPos.x 2 gives 299 - 4 = 295. A window
    // narrower than its margins gets length 0.
    const double length = std::max(0.0, (width - 1) - 2 * barPos.x);
    g.lineStyle(0, 0x808080);
    g.moveTo(0, 0);
    g.lineTo(length, 0);
    g.lineStyle(0, 0xFFFFFF);
    g.moveTo(0, 1);
    g.lineTo(length, 1);
}

// A negative limit is off. With minTop 50, maxBottom 400 and height 380, a value of 30 becomes 50,
// then 20. Resizing does not reapply the limits; only another setY does.
void CustomWindow::setY(double value) {
    if (minTop >= 0) value = std::max(value, double(minTop));
    if (maxBottom >= 0) value = std::min(value, maxBottom - height());
    rt::gpu::Sprite::setY(value);
}

void CustomWindow::releaseImage() {
    CGUtil::deleteGpuObject(_image, true);
    _image = nullptr;
    _imageBitmap.dispose();
}

void CustomWindow::finalize() {
    releaseImage();
    removeFromParent();
    dispose();
}
