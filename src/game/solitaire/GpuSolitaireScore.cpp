/*
 * Lays out a score board as a dark bar with rows of caption and number, and flies the glyphs up
 * into it one after another. prepare measures the rows, adds the bar and then the glyphs; each
 * movement goes through addTween, which lists it in _running. When the last listed tween
 * completes, onTweenComplete calls onFinished, once. The sizes, atlas and callback have to be set
 * before prepare, and the board must already be owned by a shared_ptr.
 */
#include "game/solitaire/GpuSolitaireScore.h"

#include <algorithm>
#include <numbers>

#include "game/MapCharSprite.h"
#include "general/CGUtil.h"
#include "rt/draw/Graphics.h"
#include "rt/draw/Matrix.h"
#include "rt/draw/Shape.h"
#include "rt/gpu/Image.h"
#include "rt/tween/Juggler.h"
#include "rt/tween/Tween.h"

namespace {

using Chars = std::vector<std::string>;

struct RowTexts {
    Chars caption;
    Chars number;
};

}

GpuSolitaireScore::~GpuSolitaireScore() = default;

void GpuSolitaireScore::prepare(const std::vector<Row>& rows) {
    if (_background) return;
    std::vector<RowTexts> texts;
    double captionWidth = 0;
    double numberWidth = 0;
    for (const auto& row : rows) {
        RowTexts t;
        // A row without a name shows no number either, but still takes up its height, which makes
        // it a spacer.
        if (!row.name.empty()) {
            t.caption = MapCharSprite::splitChars(row.name);
            t.number = MapCharSprite::splitChars(std::to_string(row.number));
        }
        captionWidth = std::max(captionWidth, double(t.caption.size()) * charSize.x);
        numberWidth = std::max(numberWidth, double(t.number.size()) * charSize.x);
        texts.push_back(std::move(t));
    }
    const double count = double(rows.size());
    // With padding 10, characters 20 by 30, scorePadding 15 and linePadding 4, two rows of at most
    // 5 caption characters and 3 digits give 20 + 100 + 15 + 60 = 195 by 20 + 60 + 4 = 84.
    boxSize = {2 * padding + captionWidth + scorePadding + numberWidth,
               2 * padding + count * charSize.y + std::max(0.0, count - 1) * linePadding};
    addBackground();

    double delay = FIRST_DELAY;
    for (size_t i = 0; i < texts.size(); ++i) {
        const double rowY = padding + double(i) * (charSize.y + linePadding);
        const double rowDelay = delay;
        addGlyphs(texts[i].caption, rowY, padding, charSize.x, rowDelay);
        delay += GLYPH_DELAY * double(texts[i].caption.size());
        // Numbers are right-aligned by laying them from the last digit leftwards: 120 flies in as
        // 0, 2, 1. They start together with their caption, and the caption's length alone delays
        // the next row.
        Chars digits(texts[i].number.rbegin(), texts[i].number.rend());
        addGlyphs(digits, rowY, boxSize.x - padding - charSize.x, -charSize.x, rowDelay);
    }
}

// The glyphs fly in the order given, each GLYPH_DELAY after the one before, from x onwards by step.
void GpuSolitaireScore::addGlyphs(const Chars& chars, double rowY, double startX, double step, double delay) {
    auto self = std::static_pointer_cast<GpuSolitaireScore>(shared_from_this());
    for (size_t i = 0; i < chars.size(); ++i) {
        auto glyph = MapCharSprite::createDirectTextureAtlas(startX + double(i) * step, screenSize.y, chars[i],
                                                             textureAtlas, texturePrefix, mapChar, int(charSize.x),
                                                             int(charSize.y));
        addChild(glyph);
        _glyphs.push_back(glyph);
        auto tween = rt::tween::Tween::create(glyph, FLY_TIME, rt::tween::Easing::OutBack);
        tween->animate(rt::tween::Property::Y, rowY).setDelay(delay + GLYPH_DELAY * double(i));
        addTween(tween);
    }
}

void GpuSolitaireScore::addBackground() {
    rt::draw::Shape shape;
    auto& g = shape.graphics();
    rt::draw::Graphics::Gradient gradient;
    gradient.colors = {0x000000, 0x444444};
    gradient.alphas = {0.8, 0.8};
    gradient.ratios = {0, 255};
    gradient.matrix = rt::draw::Matrix::createGradientBox(boxSize.x, boxSize.y, std::numbers::pi / 2);
    g.beginGradientFill(gradient);
    g.drawRoundRect(0, 0, boxSize.x, boxSize.y, padding);
    g.endFill();
    _background = CGUtil::createImageFrom(shape);
    // Without an image there is no bar and no fade, and the glyphs still fly.
    if (!_background) return;
    _background->setAlpha(0);
    addChildAt(_background, 0);
    auto tween = rt::tween::Tween::create(_background, FADE_TIME);
    tween->fadeTo(1);
    addTween(tween);
}

void GpuSolitaireScore::addTween(const std::shared_ptr<rt::tween::Tween>& tween, bool play, bool addToList) {
    std::weak_ptr<GpuSolitaireScore> self = std::static_pointer_cast<GpuSolitaireScore>(shared_from_this());
    // The bare pointer serves only to find the entry in _running; capturing the shared_ptr would
    // make the tween own itself through its callback.
    const rt::tween::Tween* key = tween.get();
    tween->onComplete([self, key] {
        if (auto board = self.lock()) board->onTweenComplete(key);
    });
    rt::tween::Handle handle;
    if (play) handle = rt::tween::Juggler::main().add(tween);
    if (addToList) _running.push_back({tween, std::move(handle)});
}

void GpuSolitaireScore::onTweenComplete(const rt::tween::Tween* tween) {
    auto it = std::find_if(_running.begin(), _running.end(), [tween](const Running& r) { return r.tween.get() == tween; });
    // Tweens added with addToList false end here, so they neither delay nor trigger the finish.
    if (it == _running.end()) return;
    _running.erase(it);
    if (!_running.empty() || finished) return;
    finished = true;
    if (onFinished) onFinished();
}

// Emptying _running first means that a completion arriving afterwards finds no entry and cannot
// report the board as finished.
void GpuSolitaireScore::dispose() {
    _running.clear();
    CGUtil::deleteGpuObject(_background, true);
    _background.reset();
    for (auto& glyph : _glyphs) glyph->finalize();
    _glyphs.clear();
    onFinished = nullptr;
    removeFromParent();
    Sprite::dispose();
}
