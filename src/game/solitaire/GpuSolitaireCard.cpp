/*
 * Builds a card from child images around (0, 0) and swaps or hides them as its state changes.
 * loadFromTexture drops the old parts, lays the face and overlays and puts the border on top. Once
 * setCardScale has given a scale, press bakes face and overlays into one picture, and showSide
 * chooses which texture the face image carries. The border frames are static and shared, so
 * prepareSelectTextures has to run before a card is selected for its border to crawl.
 */
#include "game/solitaire/GpuSolitaireCard.h"

#include <numbers>
#include <stdexcept>
#include <string>

#include "game/PressedPictures.h"
#include "rt/gpu/ColorMatrixFilter.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"
#include "rt/tween/Juggler.h"
#include "rt/tween/Tween.h"

namespace {

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::shared_ptr<rt::gpu::Texture> atlasTexture(rt::gpu::TextureAtlas& atlas, const std::string& name) {
    auto texture = atlas.getTexture(name);
    if (!texture) throw std::runtime_error("texture " + name + " is not in the atlas");
    return texture;
}

// A 4 x 4 checker of half-transparent red: the top-right and bottom-left quarters are set.
uint32_t tilePixel(int x, int y) {
    constexpr uint32_t RED = 0x7FFF0000;
    return ((x >= 2) != (y >= 2)) ? RED : 0;
}

}

GpuSolitaireCard::GpuSolitaireCard(Command* owner) : _owner(owner) {}

GpuSolitaireCard::~GpuSolitaireCard() = default;

// The checkered rim is a tenth of the width on all four sides: 100 wide gives 10, and under 10
// wide it comes out empty. The old frames go first, so a zero size leaves none.
void GpuSolitaireCard::prepareSelectTextures(rt::gpu::Point cardSize) {
    releaseSelectTextures();
    const int w = static_cast<int>(cardSize.x);
    const int h = static_cast<int>(cardSize.y);
    if (w <= 0 || h <= 0) return;   // no frames: cards show the handed-in border instead
    const int b = w / 10;
    for (int i = 0; i < SELECT_FRAMES; ++i) {
        rt::draw::BitmapData frame(w, h, true, 0);
        for (int y = 0; y < h; ++y) {
            const bool band = y < b || y >= h - b;
            for (int x = 0; x < w; ++x) {
                // Adding the frame number to y moves the checker up one row per frame. It repeats
                // after 4 rows and there are 4 frames, so the last leads into the first without a
                // jump.
                if (band || x < b || x >= w - b) frame.setPixel32(x, y, tilePixel(x % 4, (y + i) % 4));
            }
        }
        _imageSelectTextures.push_back(rt::gpu::Texture::fromBitmapData(frame));
        _imageSelectBitmaps.push_back(std::move(frame));
    }
}

void GpuSolitaireCard::releaseSelectTextures() {
    _imageSelectTextures.clear();
    _imageSelectBitmaps.clear();
}

void GpuSolitaireCard::loadFromTexture(const std::shared_ptr<rt::gpu::TextureAtlas>& atlas, int mark, int number,
                                       std::shared_ptr<rt::gpu::Texture> back,
                                       std::shared_ptr<rt::gpu::Texture> selection, int style) {
    _mark = mark;
    _number = number;
    _style = style;
    // Read before removeParts, which drops the border image that selected() looks at.
    const bool wasSelected = selected();
    removeParts();
    const bool suited = mark >= 0 && mark <= CARD_SUIT_MAX;
    _texture = atlasTexture(*atlas, suited ? "card" : "card" + std::to_string(mark) + "_" + std::to_string(number));
    _textureBack = std::move(back);
    const double w = _texture->width();
    const double h = _texture->height();
    const double left = -w / 2;
    const double top = -h / 2;
    _image = addImage(_texture, left, top);
    if (suited) {
        if (style == 1) addStyle1Overlays(*atlas, left, top, w, h);
        else addStyle0Overlays(*atlas, left, top, w, h);
    }
    // A scale set earlier, even before the first load, is still held; the overlays must exist by
    // now to be baked in.
    if (_pressScale > 0) press();
    addSelectImage(selection, left, top);
    _imageSelect->setVisible(wasSelected);
    showSide();
}

// The turned suit and glyph mirror the upright ones through the card's centre. On a card 100 wide,
// a suit 20 wide stands at x 28 and covers 28 to 48; the turned one stands at -28 and, spinning
// about its corner, covers -48 to -28.
void GpuSolitaireCard::addStyle1Overlays(rt::gpu::TextureAtlas& atlas, double left, double top, double w, double h) {
    auto suit = atlasTexture(atlas, "suite" + std::to_string(_mark));
    auto glyph = atlasTexture(atlas, (_mark <= 1 ? "cardnor" : "cardnob") + twoDigits(displayNumber()));
    const double ox = w >= 64 ? 5 : 3;
    const double oy = w >= 64 ? 6 : 4;
    _imageSuite = addImage(suit, left + w - 2 - suit->width(), top + 3);
    _imageSuite2 = addImage(suit, left + 2 + suit->width(), top + h - 3, true);
    _imageSNumber = addImage(glyph, left + ox, top + oy);
    _imageLNumber = addImage(glyph, left + w - ox, top + h - oy, true);
}

// Offsets are shares of the card's size cut to whole units: at width 90 the suit goes 118 * 90 /
// 180 = 59 from the left edge. This style makes no second suit.
void GpuSolitaireCard::addStyle0Overlays(rt::gpu::TextureAtlas& atlas, double left, double top, double w, double h) {
    const std::string n = std::to_string(_number);
    _imageSuite = addImage(atlasTexture(atlas, "suite" + std::to_string(_mark)), left + int(118 * w / 180),
                           top + int(10 * h / 269));
    _imageSNumber = addImage(atlasTexture(atlas, "snumber" + n), left + int(10 * w / 180), top + int(8 * h / 269));
    _imageLNumber = addImage(atlasTexture(atlas, "lnumber" + n), left + int(19 * w / 180), top + int(100 * h / 269));
}

// A turned part spins half a turn about its own top-left corner, which stands at (x, y).
std::shared_ptr<rt::gpu::Image> GpuSolitaireCard::addImage(const std::shared_ptr<rt::gpu::Texture>& texture, double x,
                                                           double y, bool turned) {
    auto image = std::make_shared<rt::gpu::Image>(texture);
    image->setX(x);
    image->setY(y);
    if (turned) image->setRotation(std::numbers::pi);
    addChild(image);
    return image;
}

void GpuSolitaireCard::addSelectImage(const std::shared_ptr<rt::gpu::Texture>& selection, double left, double top) {
    auto texture = _imageSelectTextures.empty() ? selection : _imageSelectTextures[0];
    if (!texture) throw std::runtime_error("no selection border for the card");
    _imageSelect = addImage(texture, left, top);
    _imageSelect->setVisible(false);
}

// No _image is made, so showSide and both veils pass the marker by, and setCardScale scales it
// without pressing anything.
void GpuSolitaireCard::prepareNullCard(rt::gpu::Point cardSize, std::shared_ptr<rt::gpu::Texture> selection) {
    removeParts();
    _quad = std::make_shared<rt::gpu::Quad>(cardSize.x, cardSize.y);
    _quad->setAlpha(0);
    _quad->setX(-cardSize.x / 2);
    _quad->setY(-cardSize.y / 2);
    addChild(_quad);
    addSelectImage(selection, -cardSize.x / 2, -cardSize.y / 2);
}

std::vector<std::shared_ptr<rt::gpu::Image>> GpuSolitaireCard::overlays() const {
    std::vector<std::shared_ptr<rt::gpu::Image>> parts;
    for (const auto& part : {_imageSuite, _imageSuite2, _imageSNumber, _imageLNumber})
        if (part) parts.push_back(part);
    return parts;
}

void GpuSolitaireCard::setBackside(bool value) {
    if (value == _backside) return;
    _backside = value;
    showSide();
}

// Showing the back takes both the flag and a back texture; without the texture the face picture
// stays on.
void GpuSolitaireCard::showSide() {
    if (!_image) return;
    const bool back = _backside && _textureBack;
    const bool pressed = _pressScale > 0;
    const auto shown = back ? (pressed ? pressedBack() : _textureBack) : (pressed ? _pressedFace : _texture);
    if (_image->texture() != shown) {
        _image->setTexture(shown);
        _image->readjustSize();
    }
    for (const auto& part : overlays()) part->setVisible(!_backside);
}

void GpuSolitaireCard::setCardScale(double scale) {
    setScaleX(scale);
    setScaleY(scale);
    // The scale is already applied here; this skips the baking for a repeated scale or one of zero
    // or less. Without an image the scale waits for loadFromTexture.
    if (scale == _pressScale || scale <= 0) return;
    _pressScale = scale;
    if (_image) press();
}

// The overlays leave the display list so that they are not drawn again over the baked face. The
// members still hold them, so a later scale can bake from the same parts.
void GpuSolitaireCard::press() {
    const auto parts = overlays();
    for (const auto& part : parts) part->removeFromParent();
    const bool suited = _mark >= 0 && _mark <= CARD_SUIT_MAX;
    // Suited faces get distinct keys while the number stays within 0 to 12: style 1, mark 2,
    // number 5 gives 1 + (1 * 4 + 2) * 13 + 5 = 84.
    _pressedFace = pressedPicture(_texture, suited ? 1 + (_style * (CARD_SUIT_MAX + 1) + _mark) * 13 + _number : 0, parts);
    _pressedBack.reset();
    // Drawn at the card's scale, the picture comes out at its own size in pixels.
    const double toCard = 1 / _pressScale;
    // At scale 0.5, toCard is 2: a face pressed to 50 pixels spans 100 in card space, starts at
    // -50 and is drawn 50 wide again.
    _image->setScaleX(toCard);
    _image->setScaleY(toCard);
    _image->setX(-_pressedFace->width() * toCard / 2);
    _image->setY(-_pressedFace->height() * toCard / 2);
    showSide();
}

std::shared_ptr<rt::gpu::Texture> GpuSolitaireCard::pressedBack() {
    if (!_pressedBack && _textureBack) _pressedBack = pressedPicture(_textureBack, -1, {});
    return _pressedBack;
}

std::shared_ptr<rt::gpu::Texture> GpuSolitaireCard::pressedPicture(const std::shared_ptr<rt::gpu::Texture>& source, int face,
                                                                   const std::vector<std::shared_ptr<rt::gpu::Image>>& parts) {
    // The parts stand in the card's own space, its centre at (0, 0).
    return PressedPictures::picture(source, _pressScale, face, parts, {-source->width() / 2, -source->height() / 2});
}

void GpuSolitaireCard::setTextureBack(std::shared_ptr<rt::gpu::Texture> value) {
    _textureBack = std::move(value);
    _pressedBack.reset();
    showSide();
}

bool GpuSolitaireCard::selected() const { return _imageSelect && _imageSelect->visible(); }

void GpuSolitaireCard::setSelected(bool value) {
    if (!_imageSelect) return;
    _imageSelect->setVisible(value);
    if (!value) {
        _selectTimer.cancel();
        return;
    }
    auto* app = rt::app::Application::current();
    if (_imageSelectTextures.empty() || _selectTimer.active() || !app) return;
    // Held weakly, so a running timer does not keep the card alive.
    std::weak_ptr<GpuSolitaireCard> self = std::static_pointer_cast<GpuSolitaireCard>(shared_from_this());
    _selectTimer = app->setInterval(SELECT_INTERVAL, [self] {
        if (auto card = self.lock()) card->nextSelectFrame();
    });
}

// The timer can still tick after the border image or the shared frames are gone, and then nothing
// happens. The index survives a deselection, so the crawl goes on from where it stopped.
void GpuSolitaireCard::nextSelectFrame() {
    if (!_imageSelect || _imageSelectTextures.empty()) return;
    _selectTextureIndex = (_selectTextureIndex + 1) % SELECT_FRAMES;
    _imageSelect->setTexture(_imageSelectTextures[_selectTextureIndex % _imageSelectTextures.size()]);
}

// Sized by the unscaled texture because, as a child, the veil takes on the card's scale. It needs
// _texture, so the callers check _image first.
std::shared_ptr<rt::gpu::Quad> GpuSolitaireCard::addVeil(uint32_t color, double alpha) {
    const double w = _texture->width();
    const double h = _texture->height();
    auto veil = std::make_shared<rt::gpu::Quad>(w, h, color);
    veil->setX(-w / 2);
    veil->setY(-h / 2);
    veil->setAlpha(alpha);
    veil->setTouchable(false);
    addChild(veil);
    return veil;
}

void GpuSolitaireCard::removeVeil(std::shared_ptr<rt::gpu::Quad>& veil) {
    if (!veil) return;
    veil->removeFromParent(true);
    veil.reset();
}

// Clearing first makes a repeated call restart the pulses instead of stacking veils. A blinkLoop
// of 3 gives 6 halves of blinkTime each, and the even count ends at alpha 0.
void GpuSolitaireCard::setBlink(bool value) {
    _tweenBlink.cancel();
    removeVeil(_blinkQuad);
    if (!value || !_image) return;
    _blinkQuad = addVeil(blinkColor, 0);
    // Up and back down is one pulse: a reversed repeat per half.
    auto tween = rt::tween::Tween::create(_blinkQuad, blinkTime);
    tween->fadeTo(blinkAlpha).setRepeatCount(blinkLoop * 2).setReverse(true);
    tween->onComplete([this] {
        _tweenBlink.cancel();
        removeVeil(_blinkQuad);
    });
    _tweenBlink = rt::tween::Juggler::main().add(tween);
}

// The early return keeps a second veil from replacing the first, which would stay on the card with
// no member left to remove it by.
void GpuSolitaireCard::setGray(bool value) {
    if (value == gray()) return;
    if (value && _image) _grayQuad = addVeil(GRAY_COLOR, GRAY_ALPHA);
    else removeVeil(_grayQuad);
}

void GpuSolitaireCard::setBright(double value) {
    if (value == _bright) return;
    _bright = value;
    if (value == 0) {
        setFilter(nullptr);
        return;
    }
    const auto add = static_cast<float>(value * 255);
    rt::gpu::ColorMatrixFilter::Values m = rt::gpu::ColorMatrixFilter::IDENTITY;
    // These are the constant terms of the red, green and blue rows, five values to a row; a value
    // of 0.2 adds 51 to each.
    m[4] = m[9] = m[14] = add;
    setFilter(std::make_shared<rt::gpu::ColorMatrixFilter>(m));
}

rt::gpu::Rectangle GpuSolitaireCard::displayRect() const {
    auto p = parent();
    return bounds(p ? static_cast<const rt::gpu::DisplayObject*>(p.get()) : this);
}

// Stops the blink before its quad goes. Textures, scale, face-down flag and selection timer stay
// for the rebuild in loadFromTexture.
void GpuSolitaireCard::removeParts() {
    _tweenBlink.cancel();
    removeVeil(_blinkQuad);
    removeVeil(_grayQuad);
    for (auto* part : {&_image, &_imageSuite, &_imageSuite2, &_imageSNumber, &_imageLNumber, &_imageSelect}) {
        if (*part) (*part)->removeFromParent(true);
        part->reset();
    }
    if (_quad) _quad->removeFromParent(true);
    _quad.reset();
}

void GpuSolitaireCard::finalize() {
    _selectTimer.cancel();
    removeParts();
    _textureBack.reset();
    _texture.reset();
    _pressedFace.reset();
    _pressedBack.reset();
    // Comes last, as the parent may hold the final reference to the card.
    removeFromParent(true);
}
