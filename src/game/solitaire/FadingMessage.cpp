/*
 * Shows a text over a dark bar that fades in, stays a while, fades out and then takes itself off
 * its layer. The constructor splits the text once, builds one group sprite and hands its fades to
 * the main juggler. Bar and text fields are children of that group, so a new layout can replace
 * them while the fade goes on. The group pointer doubles as the state: once it is null, the
 * message is over.
 */
#include "game/solitaire/FadingMessage.h"

#include <algorithm>

#include "rt/gpu/Quad.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/TextField.h"
#include "rt/tween/Juggler.h"
#include "rt/tween/Sequence.h"
#include "rt/tween/Tween.h"

std::vector<std::string> FadingMessage::splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Empty lines are kept, and the rest after the last break is always added: "a\n" gives "a" and
    // "", and an empty text gives one empty line.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

// Counted per character of the UTF-8 text: continuation bytes are parts of one character.
int FadingMessage::halfWidthUnits(const std::string& line) {
    int units = 0;
    for (unsigned char c : line) {
        if ((c & 0xC0) == 0x80) continue;
        units += c < 0x80 ? 1 : 2;
    }
    return units;
}

double FadingMessage::fontSize(const std::vector<std::string>& lines, double width, double height) {
    int widest = 0;
    for (const auto& line : lines) widest = std::max(widest, halfWidthUnits(line));
    const double byHeight = height / double(lines.size() + 1);
    if (widest == 0) return byHeight;
    // A unit is half the font size wide, hence the doubling. With width 300, height 100, three
    // lines and 20 units, the width allows 24 and the height 25, so 24 is taken.
    return std::min(width * 0.8 / widest * 2, byHeight);
}

FadingMessage::FadingMessage(const std::shared_ptr<rt::gpu::DisplayObjectContainer>& layer, const std::string& text,
                             const rt::gpu::Rectangle& rect, double seconds, const std::string& fontFace)
    : _lines(splitLines(text)), _fontFace(fontFace) {
    _messageBase = std::make_shared<rt::gpu::Sprite>();
    _messageBase->setTouchable(false);
    _messageBase->setAlpha(0);
    layOut(rect);
    layer->addChild(_messageBase);

    auto fadeIn = rt::tween::Tween::create(_messageBase, FADE_SECONDS);
    fadeIn->fadeTo(SHOWN_ALPHA);
    auto fadeOut = rt::tween::Tween::create(_messageBase, FADE_SECONDS);
    fadeOut->fadeTo(0).setDelay(seconds);
    auto fade = std::make_shared<rt::tween::Sequence>();
    fade->add(fadeIn).add(fadeOut);
    fade->onComplete([this] { remove(); });
    _messageTween = rt::tween::Juggler::main().add(fade);
}

void FadingMessage::layOut(const rt::gpu::Rectangle& rect) {
    // After the fade has ended there is nothing left to lay out.
    if (!_messageBase) return;
    removeParts();
    const double s = fontSize(_lines, rect.width, rect.height);
    const int n = int(_lines.size());
    const double barHeight = LINE_PITCH * s * (n - 1) + 2 * s;
    _messageQuad = std::make_shared<rt::gpu::Quad>(rect.width, barHeight, 0x000000);
    _messageQuad->setTouchable(false);
    _messageBase->addChild(_messageQuad);
    for (int i = 0; i < n; ++i) {
        auto field = std::make_shared<rt::gpu::TextField>(rect.width, 2 * s, _lines[std::size_t(i)], _fontFace, s, 0xFFFFFF);
        field->setY(LINE_PITCH * s * i);
        field->setTouchable(false);
        _messageBase->addChild(field);
        _messageTexts.push_back(field);
    }
    _messageBase->setX(rect.x);
    _messageBase->setY(rect.y + (rect.height - barHeight) / 2);
}

FadingMessage::~FadingMessage() {
    // The completion callback holds a bare this, so the tween is cancelled before the members go.
    _messageTween.cancel();
    remove();
}

// Disposing the group frees the texts' textures with it.
void FadingMessage::remove() {
    _messageTexts.clear();
    _messageQuad.reset();
    if (_messageBase) _messageBase->removeFromParent(true);
    _messageBase.reset();
}

// Leaves the group itself in place, since the running tweens act on it.
void FadingMessage::removeParts() {
    for (const auto& field : _messageTexts) field->removeFromParent(true);
    _messageTexts.clear();
    if (_messageQuad) _messageQuad->removeFromParent(true);
    _messageQuad.reset();
}
