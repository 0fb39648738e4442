/*
 * Shows two messages that do not depend on each other. The notice is a FadingMessage laid out in
 * the rectangle its area callback returns, and the callback is kept so that a relayout can ask it
 * again. The rising message is drawn in a native text field, turned into a picture and moved by a
 * tween on the main juggler; its lines are kept so that the picture can be drawn anew for another
 * screen size.
 */
#include "game/solitaire/SolitaireMessages.h"

#include <algorithm>

#include "game/GameScreen.h"
#include "game/solitaire/FadingMessage.h"
#include "general/CGUtil.h"
#include "rt/app/Application.h"
#include "rt/draw/TextField.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Sprite.h"
#include "rt/tween/Juggler.h"
#include "rt/tween/Tween.h"

namespace {

constexpr uint32_t TWEEN_MESSAGE_COLOR = 0xFFEF39;
constexpr uint32_t TWEEN_MESSAGE_GLOW = 0x7F0000;
constexpr double TWEEN_MESSAGE_SECONDS = 0.6;
constexpr double TWEEN_MESSAGE_ROOM = 0.96;   // the share of the screen width the message may take

// The rising message's lines in a native text field, sized to them, glowing.
void setUpTweenMessageField(rt::draw::TextField& field, const std::vector<std::string>& lines, rt::gpu::Point screen) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    // The text size is the shorter screen side over 22, cut to a whole number and at most 30: a
    // 480 by 800 screen gives 21, and from 660 up it stays 30.
    rt::draw::TextFormat format(GameScreen::fontFace, int(std::min(30.0, std::min(screen.x, screen.y) / 22.0)),
                                TWEEN_MESSAGE_COLOR, true);
    format.leading = 8;
    field.setDefaultTextFormat(format);
    field.setMultiline(true);
    field.setWordWrap(false);
    field.setSelectable(false);
    field.setAutoSize(rt::draw::TextField::AutoSize::Left);
    field.setText(text);
    field.setFilters({rt::draw::GlowFilter(TWEEN_MESSAGE_GLOW, 1, 8, 8, 16)});
}

// A long line on a narrow screen is drawn smaller rather than cut off at both edges.
void fitRisingImage(rt::gpu::Image& image, rt::gpu::Point screen) {
    // Back to full scale before measuring, since a relayout passes in an image that may already be
    // shrunk. On a screen 500 wide the room is 480: an image 600 wide gets scale 0.8 on both axes,
    // becomes 480 wide and stands at x = 10.
    image.setScaleX(1);
    image.setScaleY(1);
    const double room = screen.x * TWEEN_MESSAGE_ROOM;
    if (image.width() > room) {
        image.setScaleX(room / image.width());
        image.setScaleY(image.scaleX());
    }
    image.setX((screen.x - image.width()) / 2);
}

}

SolitaireMessages::SolitaireMessages() = default;

SolitaireMessages::~SolitaireMessages() {
    deleteNotice();
    deleteRising();
}

void SolitaireMessages::showNotice(const std::shared_ptr<rt::gpu::Sprite>& layer, const std::string& text, Area area,
                                   double seconds, rt::gpu::Point screen) {
    // The old notice goes even when there is no layer for a new one.
    deleteNotice();
    if (!layer) return;
    // The size is copied into the callback, so this default area remains the screen as it was at
    // this call, also when the notice is laid out again.
    if (!area) area = [screen] { return rt::gpu::Rectangle{0, 0, screen.x, screen.y}; };
    _notice = std::make_unique<FadingMessage>(layer, text, area(), seconds, GameScreen::fontFace);
    _noticeArea = std::move(area);
}

void SolitaireMessages::relayNotice() {
    // The area is asked only while a notice is still showing; a finished one is left as it is.
    if (_notice && !_notice->finished()) _notice->layOut(_noticeArea());
}

void SolitaireMessages::deleteNotice() {
    _notice.reset();
    _noticeArea = {};
}

void SolitaireMessages::showRising(const std::vector<std::string>& lines,
                                   const std::shared_ptr<rt::gpu::DisplayObjectContainer>& parent, double targetY,
                                   rt::gpu::Point screen, std::function<void()> arrived) {
    rt::draw::TextField field;
    setUpTweenMessageField(field, lines, screen);
    auto image = CGUtil::createImageFrom(field);
    // A missing parent ends here too. The members are not touched on this path, and arrived must
    // hold a function, as calling an empty one throws.
    if (!image || !parent) {
        if (image) CGUtil::deleteGpuObject(image);
        rt::app::trace("rising message not shown: it draws to nothing");
        arrived();
        return;
    }
    _risingImage = image;
    _risingLines = lines;
    image->setTouchable(false);
    parent->addChild(image);
    fitRisingImage(*image, screen);
    // The top of the picture starts level with the bottom edge of the screen, just out of sight.
    // The fit sets only scale and x, which leaves y to the tween, here and in a later relayout.
    image->setY(screen.y);
    auto rise = rt::tween::Tween::create(image, TWEEN_MESSAGE_SECONDS, rt::tween::Easing::InOutBack);
    rise->animate(rt::tween::Property::Y, targetY);
    rise->onComplete(std::move(arrived));
    // The handle has to be kept: dropping it would stop the rise.
    _risingTween = rt::tween::Juggler::main().add(rise);
}

// The same picture object takes the new drawing, so a rise still running carries on with it.
void SolitaireMessages::relayRising(rt::gpu::Point screen) {
    if (!_risingImage) return;
    rt::draw::TextField field;
    setUpTweenMessageField(field, _risingLines, screen);
    auto texture = CGUtil::createTextureFrom(field);
    // Without a new texture the old picture stays up, size and place unchanged.
    if (!texture) return;
    _risingImage->setTexture(std::move(texture));
    // The image must take the new texture's size first, because the fit measures its width.
    _risingImage->readjustSize();
    fitRisingImage(*_risingImage, screen);
}

void SolitaireMessages::deleteRising() {
    // The tween is stopped before the image it moves is deleted.
    _risingTween.cancel();
    CGUtil::deleteGpuObject(_risingImage);
    _risingImage.reset();
    _risingLines.clear();
}
