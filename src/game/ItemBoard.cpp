/*
 * Paints a count-down board and runs its clock. resize draws the frame, the time panel and the
 * caption panel into one picture; _multiline indexes the size tables, so it has to be set before
 * resize, setCaption and the first slide. slideToPlace starts a tween, and onTweenComplete builds
 * the digits at its end; until then setLeftTime merely stores the time. update takes the owner's
 * frame time off, and setLeftTime rewrites the cells that differ, turns the digits red and sounds
 * the tick.
 */
#include "game/ItemBoard.h"

#include <algorithm>
#include <numbers>

#include "game/CommandList.h"
#include "game/EmbeddedPicture.h"
#include "game/GameScreen.h"
#include "game/GameSound.h"
#include "game/GameSoundFactory.h"
#include "game/MapCharSprite.h"
#include "game/ScrBase.h"
#include "general/CGUtil.h"
#include "room/RoomViewer.h"
#include "rt/draw/Graphics.h"
#include "rt/draw/Shape.h"
#include "rt/draw/TextField.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Texture.h"
#include "rt/tween/Tween.h"

using rt::draw::Graphics;

namespace {

constexpr int COLON = 2;   // the middle of the five cells

// Every line of the board: opaque, hinted, unscaled, rounded, mitre limit 3.
void line(Graphics& g, double thickness, uint32_t color) {
    g.lineStyle(thickness, color, 1, true, Graphics::ScaleMode::None, Graphics::Caps::Round, Graphics::Joints::Round, 3);
}

// A linear gradient at 3π/8 over a w × h box at the origin.
void beginPanelFill(Graphics& g, uint32_t from, uint32_t to, double w, double h) {
    Graphics::Gradient gradient;
    gradient.colors = {from, to};
    gradient.alphas = {1, 1};
    gradient.ratios = {0, 255};
    // 3π/8 is 67.5 degrees, so the blend runs mostly downwards with a slight sideways lean.
    gradient.matrix = rt::draw::Matrix::createGradientBox(w, h, 3 * std::numbers::pi / 8);
    g.beginGradientFill(gradient);
}

}

ItemBoard::ItemBoard(CommandList* owner) : owner(owner) {
    frameColor = -1;
    bgColor = -1;
    borderColors[0] = 0x192647;
    _tick = GameSoundFactory::add(GameSound::TIMELEFT_NAME);
    createBitmaps();
}

// A board dropped without finalize still gives its tick sound back.
ItemBoard::~ItemBoard() { GameSoundFactory::remove(_tick); }

// A function static: the pictures are loaded on the first call and shared by every board after it.
const ItemBoard::Pictures& ItemBoard::createBitmaps() {
    static const Pictures pictures{
        EmbeddedPicture::bitmap(EmbeddedPicture::TIME_LABEL), EmbeddedPicture::bitmap(EmbeddedPicture::TIME_NUM),
        EmbeddedPicture::bitmap(EmbeddedPicture::TIME_NUM_SMALL), EmbeddedPicture::bitmap(EmbeddedPicture::TIME_NUM_RED),
        EmbeddedPicture::bitmap(EmbeddedPicture::TIME_NUM_SMALL_RED)};
    return pictures;
}

const rt::draw::BitmapData& ItemBoard::strip(bool red) const {
    const auto& p = createBitmaps();
    if (multiline()) return red ? p.timeNumRedImage : p.timeNumImage;
    return red ? p.timeNumSmallRedImage : p.timeNumSmallImage;
}

void ItemBoard::resize(double cx, double cy) {
    if (cx <= 0 || cy <= 0) {
        releasePicture();
        return;
    }
    // With the two-line P of 100 the time panel's outline spans 6 to 105 and the caption panel's
    // starts at 107. On a board 600 wide the latter ends at 593, as far from the edge as the
    // bottom lines are.
    const double P = PANEL_WIDTH[_multiline], X = TIMEFACE_X[_multiline], Y = TIMEFACE_Y[_multiline];
    const double W = TIMENUM_WIDTH[_multiline], H = TIMENUM_HEIGHT[_multiline];
    rt::draw::Shape shape;
    auto& g = shape.graphics();
    drawFrame(g, cx, cy);

    line(g, 1, 0x182444);
    g.drawRect(6, 6, P - 1, cy - 13);
    line(g, 1, 0x3C5AA8);
    beginPanelFill(g, 0x3C5AA8, 0x243564, P - 3, cy - 15);
    g.drawRect(7, 7, P - 3, cy - 15);
    g.endFill();

    // One path runs clockwise round the panel, with a new line style before each side. Each lineTo
    // starts where the last one ended, so the sides cannot be reordered. A light top and left
    // against a dark right and bottom make the panel look raised.
    line(g, 2, 0x5876C4);
    g.moveTo(8, 8);
    g.lineTo(4 + P, 8);
    line(g, 2, 0x273A6D);
    g.lineTo(4 + P, cy - 7);
    line(g, 2, 0x1A274A);
    g.lineTo(8, cy - 7);
    line(g, 2, 0x526DB2);
    g.lineTo(8, 8);

    // The shading is reversed here, dark on the left and top, so the time face looks sunken. In
    // the two-line layout the five cells cover x 16 to 96 and this edge lies at 12 and 99.
    line(g, 1, 0x26386A);
    g.moveTo(X - 4, Y + H + 3);
    g.lineTo(X - 4, Y - 4);
    g.lineTo(X + 5 * W + 3, Y - 4);
    line(g, 1, 0x6580C8);
    g.lineTo(X + 5 * W + 3, Y + H + 3);
    g.lineTo(X - 4, Y + H + 3);

    line(g, 1, 0x2F4785);
    g.beginFill(0x0E1426);
    g.drawRect(X - 3, Y - 3, 5 * W + 5, H + 5);
    g.endFill();

    line(g, 1, 0x286245);
    g.drawRect(7 + P, 6, cx - P - 14, cy - 13);
    line(g, 1, 0x398C63);
    beginPanelFill(g, 0x5EBE8F, 0x2E704F, cx - P - 16, cy - 15);
    g.drawRect(8 + P, 7, cx - P - 16, cy - 15);
    g.endFill();

    auto texture = CGUtil::createTextureFrom(shape);
    if (!texture) return;
    // Index 0 keeps the picture beneath the label, digits and caption. Later sizes reuse the
    // image, so that order holds.
    if (!_image) {
        _image = std::make_shared<rt::gpu::Image>(texture);
        addChildAt(_image, 0);
        return;
    }
    _image->setTexture(texture);
    _image->readjustSize();
}

// Minutes past 99 would need a third cell: such times show as 99:59 until they come down.
void ItemBoard::setLeftTime(int value) {
    _leftTime = std::max(0, value);
    if (!_digits[0]) return;
    // 125000 ms gives M = 2 and S = 5, so the cells read 0, 2, -1, 0, 5 and show 02:05. The -1
    // marks the colon, which is skipped below.
    const int t = std::min(_leftTime, MAX_SHOWN_MS);
    const int M = t / 60000, S = (t / 1000) % 60;
    const int cells[] = {M / 10, M % 10, -1, S / 10, S % 10};
    bool changed = false;
    for (size_t i = 0; i < _digits.size(); ++i) {
        if (cells[i] < 0) continue;
        const std::string c(1, char('0' + cells[i]));
        if (_digits[i]->getChar() == c) continue;
        _digits[i]->setChar(c);
        changed = true;
    }
    // Most frames end here, since the time falls by less than a second; this is what keeps the
    // tick to one per shown change.
    if (!changed) return;
    // Tested before the tick, so the change from 00:10 to 00:09 already sounds. At exactly 10000
    // ms the digits are not yet red.
    if (!_red && _leftTime < RED_BELOW_MS) turnRed();
    if (_red && _tick) {
        _tick->setVolume(GameScreen::volume());
        _tick->playEx(0, 0);
    }
}

// One way: nothing here sets _red back, so a board given more time stays red and goes on ticking.
// initialize puts each sprite's current character back from the red strip, colon included.
void ItemBoard::turnRed() {
    _red = true;
    const int w = TIMENUM_WIDTH[_multiline], h = TIMENUM_HEIGHT[_multiline];
    for (auto& digit : _digits) digit->initialize(strip(true), TIME_MAP, w, h);
}

std::string ItemBoard::shownTime() const {
    std::string shown;
    for (const auto& digit : _digits) shown += digit ? digit->getChar() : "";
    return shown;
}

std::string ItemBoard::caption() const { return _captionField ? _captionField->text() : ""; }

void ItemBoard::setCaption(const std::string& html) {
    if (html.empty()) {
        releaseCaptionImage();
        _captionField.reset();
        return;
    }
    if (!_captionField) {
        _captionField = std::make_unique<rt::draw::TextField>();
        rt::draw::TextFormat format(GameScreen::fontFace, 16, 0xFFFFFF);
        format.leading = 4;
        _captionField->setDefaultTextFormat(format);
        _captionField->setMultiline(true);
        _captionField->setWordWrap(false);
        _captionField->setAutoSize(rt::draw::TextField::AutoSize::Center);
        _captionField->setSelectable(false);
    }
    _captionField->setHtmlText(html);
    // The old picture goes before the new one is made, so a caption that yields no image leaves
    // none on show.
    releaseCaptionImage();
    _captionImage = CGUtil::createImageFrom(*_captionField);
    if (!_captionImage) return;
    _captionImage->setTouchable(false);
    addChild(_captionImage);
    // C is the caption panel's left side. With two lines and a frame 600 wide the room runs from
    // 106 to 594, so a field 200 wide goes to x = 250. resize does not repeat this: size the board
    // before setting its caption.
    const double C = 6 + PANEL_WIDTH[_multiline];
    _captionImage->setX(C + (frameWidth() - 6 - C - _captionField->fieldWidth()) / 2);
    _captionImage->setY((frameHeight() - _captionField->fieldHeight()) / 2);
}

void ItemBoard::releaseCaptionImage() {
    CGUtil::deleteGpuObject(_captionImage);
    _captionImage.reset();
}

void ItemBoard::update() {
    // stoppedTime starts out true, so nothing counts until the owner clears it.
    if (tweening() || stoppedTime || !owner) return;
    setLeftTime(_leftTime - owner->curTime);
    // Set here and not in setLeftTime. 00:00 is shown from 999 ms down, so timeOver can follow the
    // last change of digits by almost a second.
    timeOver = _leftTime == 0;
}

// The slide-in's end is when the board is first seen: it builds its label and digits then.
void ItemBoard::onTweenComplete() {
    FrameBox::onTweenComplete();
    // The board may slide again later; this test and the one for the digits keep a second slide
    // from adding them twice.
    if (multiline() && !_label) {
        _label = std::make_shared<rt::gpu::Image>(rt::gpu::Texture::fromBitmapData(createBitmaps().timeImage.clone()));
        _label->setX(TIMELABEL_X);
        _label->setY(TIMELABEL_Y);
        _label->setTouchable(false);
        addChild(_label);
    }
    if (!_digits[0]) makeDigits();
}

void ItemBoard::makeDigits() {
    const int w = TIMENUM_WIDTH[_multiline], h = TIMENUM_HEIGHT[_multiline];
    for (size_t i = 0; i < _digits.size(); ++i) {
        auto digit = std::make_shared<MapCharSprite>();
        digit->initialize(strip(_red), TIME_MAP, w, h);
        digit->setX(TIMEFACE_X[_multiline] + w * double(i));
        digit->setY(TIMEFACE_Y[_multiline]);
        digit->setTouchable(false);
        // setLeftTime never writes this cell, so the colon is put in once here.
        if (i == COLON) digit->setChar(":");
        addChild(digit);
        _digits[i] = digit;
    }
    // Writes the time stored so far into the new cells. If it is already under ten seconds, the
    // digits turn red and tick at once.
    setLeftTime(_leftTime);
}

void ItemBoard::finalize() {
    GameSoundFactory::remove(_tick);
    // Cleared so that the destructor does not hand the same sound back a second time.
    _tick.reset();
    CGUtil::deleteGpuObject(_label);
    _label.reset();
    releaseCaptionImage();
    _captionField.reset();
    for (auto& digit : _digits) {
        if (digit) digit->finalize();
        digit.reset();
    }
    FrameBox::finalize();
}

// In the game area, above the room's bottom edge when the room ends higher up the screen.
void ItemBoard::slideToPlace() {
    const double W = GameScreen::scrWidth, H = GameScreen::scrHeight;
    const double wd = frameWidth(), ht = frameHeight();
    const auto& px = positionX;
    // Any value other than left or center places the board at the right.
    const double x = px == ITEMBOARD_POSX_LEFT     ? 10
                     : px == ITEMBOARD_POSX_CENTER ? (W - wd) / 2
                                                   : W - 10 - wd;
    double y = H - 10 - ht;
    if (positionY == ITEMBOARD_POSY_TOP) {
        y = (GameScreen::scrBase ? GameScreen::scrBase->systemBarHeight() : 0) + 10;
    } else if (const auto& room = GameScreen::roomViewer) {
        const auto parent = room->parent();
        // The room can move the board up but not down. With a screen height of 480 and a board
        // height of 124, y starts at 346; a room ending at 300 brings it to 300.
        y = std::min(y, (parent ? parent->y() : 0) + room->roomHeight() * room->scaleY());
    }
    // shared_from_this needs the board to be held by a shared_ptr already, so this cannot be
    // called from a constructor.
    auto slide = rt::tween::Tween::create(std::static_pointer_cast<ItemBoard>(shared_from_this()), 0.6, rt::tween::Easing::InOutBack);
    slide->moveTo(x, y).scaleTo(1);
    setTween(slide);
}
