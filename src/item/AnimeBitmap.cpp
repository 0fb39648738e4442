#include "item/AnimeBitmap.h"

#include <algorithm>
#include <cstdlib>

#include "game/GameScreen.h"
#include "game/QuorvaneGpuEvent.h"
#include "game/ScrBase.h"
#include "item/ItemBitmap.h"
#include "item/frame/ItemFrame.h"
#include "item/frame/ItemFrameJump.h"
#include "item/frame/ItemFrames.h"
#include "item/frame/OptionMenus.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/app/WallClock.h"
#include "rt/gpu/Event.h"
#include "rt/gpu/Texture.h"

namespace {

int64_t timerMs() {
    auto* app = rt::app::Application::current();
    return app ? app->clock().nowMs() : 0;
}

}

AnimeBitmap::AnimeBitmap() = default;
AnimeBitmap::~AnimeBitmap() = default;

// ---- item data ----

void AnimeBitmap::loadFrom(std::shared_ptr<ItemBitmap> iBmp) {
    releaseResources();
    items = std::move(iBmp);
    if (!items) return;
    takeGenBase();
    setCurWhen(_curWhen);
    if (scanFitRect) fitRect = items->getFitRect(_curWhen);
}

void AnimeBitmap::loadFromFile(const std::string& url) {
    releaseResources();
    items = std::make_shared<ItemBitmap>();
    // The item data may outlive this player; its callback must not reach a released one.
    std::weak_ptr<rt::gpu::DisplayObject> self = weak_from_this();
    items->onLoaded = [self](ItemBitmap&) {
        auto alive = std::static_pointer_cast<AnimeBitmap>(self.lock());
        if (!alive) return;
        alive->takeGenBase();
        alive->setCurWhen(alive->_curWhen);
        if (alive->scanFitRect) alive->fitRect = alive->items->getFitRect(alive->_curWhen);
        alive->play();
    };
    items->loadFromFile(url);
}

void AnimeBitmap::replaceItems(std::shared_ptr<ItemBitmap> iBmp) {
    const int at = lastImageFrame && curFrames ? curFrames->indexOf(lastImageFrame) : 0;
    removeImage();
    freeTextures();
    items = std::move(iBmp);
    if (!items || _curWhen < 0 || _curWhen > 3) return;
    curFrames = &items->frames[size_t(_curWhen)];
    const ItemFrame* same = at >= 0 && at < curFrames->length() ? curFrames->getItem(at) : nullptr;
    lastImageFrame = same && same->frameType() == ItemFrames::FRAMETYPE_IMAGE ? same : nullptr;
    resetBitmap(lastImageFrame ? lastImageFrame->materialIndex() : 0);
}

void AnimeBitmap::loadFromBitmapData(const rt::draw::BitmapData& bd) {
    releaseResources();
    items = std::make_shared<ItemBitmap>();
    items->loadFromBitmapData(bd);
}

void AnimeBitmap::takeGenBase() {
    if (items) _genBase = items->getGenBasePos(_hFlip);
}

void AnimeBitmap::releaseResources() {
    stop();
    removeImage();
    freeTextures();
}

void AnimeBitmap::freeTextures() {
    // Only the player's own textures: those of an atlas belong to the item's registry.
    for (auto& [key, texture] : _textures)
        if (texture) texture->dispose();
    _textures.clear();
}

// ---- state ----

void AnimeBitmap::setCurWhen(int n) {
    _curWhen = n;
    if (!items || n < 0 || n > 3) return;
    curFrames = &items->frames[size_t(n)];
    lastImageFrame = nullptr;
    if (curFrames->length() == 0) {
        resetBitmap(0);
        return;
    }
    rewind();
    update(1);
    if (lastImageFrame) resetBitmap(lastImageFrame->materialIndex());
}

void AnimeBitmap::setHFlip(bool value) {
    _hFlip = value;
    takeGenBase();
    if (lastImageFrame) resetBitmap(lastImageFrame->materialIndex());
}

void AnimeBitmap::setCurAlpha(int value) {
    if (value == _curAlpha) return;
    _curAlpha = value;
    setAlpha(value / 255.0);
}

void AnimeBitmap::setOpacity(int aopa, int atime) {
    _fadeTarget = aopa;
    _fadeStart = _curAlpha;
    _fadeLength = atime;
    _fadeElapsed = 0;
    if (atime <= 0) {
        _fadeLength = 0;
        setCurAlpha(aopa);
    }
}

const ItemFrame* AnimeBitmap::curFrame() const {
    if (!curFrames || index < 0 || curFrames->length() == 0) return nullptr;
    return curFrames->getItem(std::min(index, curFrames->length() - 1));
}

bool AnimeBitmap::curHFlip() const {
    const ItemFrame* f = curFrame();
    if (!f) return _hFlip;
    return _hFlip != (f->frameType() == ItemFrames::FRAMETYPE_IMAGE && f->hFlip());
}

bool AnimeBitmap::hasAction(int n) const {
    return items && n >= 0 && n < 4 && items->frames[size_t(n)].length() > 0;
}

// ---- playing ----

void AnimeBitmap::rewind() {
    index = -1;
    _passCount = 0;
    playCount = 0;
    _delayLeft = 0;
    finished = false;
    lastImageFrame = nullptr;
    _lastRepeatPoint = -1;
    _repeatStacks.clear();
    _waiting = false;
}

void AnimeBitmap::play() {
    _playStart = timerMs();
    if (!curFrames || curFrames->length() == 0) {
        resetBitmap(0);
        return;
    }
    if (playing()) return;
    _frameListener = addEventListener(rt::gpu::Event::ENTER_FRAME, [this](rt::gpu::Event&) { updateImage(GameScreen::curTime); });
    update(1);
    if (lastImageFrame) resetBitmap(lastImageFrame->materialIndex());
}

void AnimeBitmap::stop() {
    if (_frameListener) removeEventListener(rt::gpu::Event::ENTER_FRAME, _frameListener);
    _frameListener = nullptr;
}

void AnimeBitmap::updateImage(int time) {
    const int before = lastImageFrame ? lastImageFrame->materialIndex() : -1;
    const bool flipBefore = curHFlip();
    update(time);
    if (lastImageFrame && (lastImageFrame->materialIndex() != before || curHFlip() != flipBefore))
        resetBitmap(lastImageFrame->materialIndex());
}

void AnimeBitmap::update(int tm) {
    if ((GameScreen::scrBase && GameScreen::scrBase->paused()) || paused || !curFrames) return;
    if (finished) {
        if (restartTime > 0) {
            _delayLeft += tm;
            if (_delayLeft >= restartTime) rewind();
        }
        return;
    }
    if (_fadeLength > 0) {
        _fadeElapsed += tm;
        if (_fadeElapsed >= _fadeLength) {
            _fadeLength = 0;
            setCurAlpha(int(_fadeTarget));
        } else {
            setCurAlpha(int(_fadeStart + (_fadeTarget - _fadeStart) * _fadeElapsed / _fadeLength));
        }
    }
    if (_waiting) {
        waitStep(tm);
        return;
    }
    ItemFrames* const frames = curFrames;
    for (int i = 0; i < frames->length(); ++i)
        if (!step(tm) || curFrames != frames) return;   // a finished pass may have chosen another sequence
}

bool AnimeBitmap::step(int& tm) {
    const int n = curFrames->length();
    _delayLeft -= tm;
    if (_delayLeft > 0) return false;
    tm = int(-_delayLeft);
    if (index >= n - 1) {
        endPass();
        if (finished) {
            finish();
            return false;
        }
    } else {
        index = skipDisabled(index + 1, false);
    }
    if (index < 0 || index >= n) return true;
    _delayLeft = curFrames->getItem(index)->delay();
    _stopStepping = false;
    enter();
    return !_stopStepping && !finished;
}

void AnimeBitmap::endPass() {
    _delayLeft = 0;
    ++playCount;
    const bool overTime = _curWhen % 2 == 1 && eventMaxTime > 0 && std::llabs(timerMs() - _playStart) >= eventMaxTime;
    if (!curFrames->repeated || overTime) {
        finished = true;
        return;
    }
    if (curFrames->repeatCount > 0) {
        if (_passCount >= curFrames->repeatCount) {
            finished = true;
            return;
        }
        ++_passCount;
    }
    index = skipDisabled(std::max(curFrames->repeatIndex, 0), true);
}

void AnimeBitmap::finish() {
    finished = true;
    onPlayFinished();
    QuorvaneGpuEvent event(this, QuorvaneGpuEvent::FINISH);
    dispatchEvent(event);
}

int AnimeBitmap::skipDisabled(int from, bool wrap) const {
    const int n = curFrames->length();
    int at = from;
    for (int tries = 0; tries < n; ++tries, ++at) {
        if (at >= n) {
            if (!wrap) return at;
            at %= n;
        }
        if (curFrames->getItem(at)->enabled) return at;
    }
    return at;
}

void AnimeBitmap::enter() {
    const ItemFrame* f = curFrames->getItem(index);
    const int n = curFrames->length();
    switch (f->frameType()) {
    case ItemFrames::FRAMETYPE_IMAGE: lastImageFrame = f; break;
    case ItemFrames::FRAMETYPE_MESSAGE:
    case ItemFrames::FRAMETYPE_SELECT: {
        _waiting = true;
        _waitLeft = std::max(f->delay(), 0);
        _waitIndex = index;
        if (_lastRepeatPoint >= 0) {
            const int first = _lastRepeatPoint + 1;
            const ItemFrame* idle = first < index ? curFrames->getItem(first) : nullptr;
            if (idle && idle->frameType() == ItemFrames::FRAMETYPE_IMAGE) {
                lastImageFrame = idle;
                _delayLeft = idle->delay();
            } else {
                _delayLeft = 0;
            }
            _idleIndex = first;
        }
        _stopStepping = true;
        break;
    }
    case ItemFrames::FRAMETYPE_REPEATPOINT: {
        auto it = std::find_if(_repeatStacks.begin(), _repeatStacks.end(), [&](const RepeatStack& r) { return r.name == f->name(); });
        RepeatStack& stack = it == _repeatStacks.end() ? _repeatStacks.emplace_back(RepeatStack{f->name()}) : *it;
        stack.index = index;
        stack.repeatCount = f->calcRepeatCount();
        stack.playCount = 0;
        _lastRepeatPoint = index;
        break;
    }
    case ItemFrames::FRAMETYPE_REPEAT: {
        auto it = std::find_if(_repeatStacks.begin(), _repeatStacks.end(), [&](const RepeatStack& r) { return r.name == f->name(); });
        if (it == _repeatStacks.end()) break;
        ++it->playCount;
        if (it->repeatCount > 0 && it->playCount >= it->repeatCount) _repeatStacks.erase(it);
        else index = it->index;
        break;
    }
    case ItemFrames::FRAMETYPE_JUMP: {
        const auto* jump = static_cast<const ItemFrameJump*>(f);
        const ItemFrame* label = curFrames->findLabel(jump->jumpTo());
        if (label && jump->conditionHolds(rt::app::WallClock::nowMs())) index = curFrames->indexOf(label);
        break;
    }
    case ItemFrames::FRAMETYPE_BREAK: index = n; break;
    case ItemFrames::FRAMETYPE_OPACITY: setOpacity(f->opacity(), f->opacityDelay()); break;
    case ItemFrames::FRAMETYPE_EXIT:
        ++playCount;
        finished = true;
        _stopStepping = true;
        break;
    default: break;   // GENERATE starts objects, which this player does not emit; the rest do nothing
    }
}

void AnimeBitmap::waitStep(int tm) {
    const int n = curFrames->length();
    if (_waitLeft > 0) {
        _waitLeft -= tm;
        if (_waitLeft <= 0) {
            _waiting = false;
            _lastRepeatPoint = -1;
            _delayLeft = 0;
            const OptionMenus* options = curFrames->getItem(_waitIndex)->optionMenus();
            if (options && options->length() > 0)
                if (const ItemFrame* label = curFrames->findLabel(options->getItem(0).jumpTo))
                    index = curFrames->indexOf(label) - 1;
            return;
        }
    }
    if (_lastRepeatPoint < 0) return;
    _delayLeft -= tm;
    for (int i = 0; i < n && _delayLeft <= 0; ++i) {
        ++_idleIndex;
        if (_idleIndex >= _waitIndex) _idleIndex = _lastRepeatPoint + 1;
        if (_idleIndex > _lastRepeatPoint && _idleIndex < _waitIndex) {
            const ItemFrame* f = curFrames->getItem(_idleIndex);
            if (f->frameType() == ItemFrames::FRAMETYPE_IMAGE) {
                _delayLeft += f->delay();
                lastImageFrame = f;
            }
        }
    }
}

// ---- drawing ----

void AnimeBitmap::removeImage() {
    if (curBitmap) removeChild(curBitmap, true);
    curBitmap = nullptr;
}

std::shared_ptr<rt::gpu::Texture> AnimeBitmap::textureFor(int col, int idx, bool flipped) {
    if (items->textureRegions) return items->getTexture(col, idx, flipped);
    auto& texture = _textures[{col, idx, flipped}];
    if (texture) return texture;
    ItemBitmap::Bitmap bitmap = items->getMaterial(col, idx);
    if (!bitmap && col > 0) bitmap = items->getMaterial(0, idx);
    if (!bitmap || bitmap->empty()) return nullptr;
    texture = rt::gpu::Texture::fromBitmapData(flipped ? ItemBitmap::mirrorImage(*bitmap) : *bitmap);
    return texture;
}

void AnimeBitmap::resetBitmap(int idx) {
    curBitmapIndex = idx;
    if (!items) return;
    if (items->isPixelEmpty(idx)) {
        removeImage();
        return;
    }
    const bool flipped = curHFlip();
    std::shared_ptr<rt::gpu::Texture> texture = textureFor(_color, idx, flipped);
    if (!texture) return;
    removeImage();
    curBitmap = std::make_shared<rt::gpu::Image>(texture);
    curBitmap->setTouchable(false);
    addChildAt(curBitmap, 0);
    const IntPoint& base = items->charaBasePos;
    const int32_t x = flipped ? items->trimRight : items->trimLeft;
    if (!forChara) {
        curBitmap->setX(x + offset.x);
        curBitmap->setY(items->trimTop + offset.y);
    } else {
        curBitmap->setX(flipped ? x - (items->width - base.x) : x - base.x);
        curBitmap->setY(items->trimTop - base.y);
    }
}

const rt::draw::BitmapData* AnimeBitmap::curBitmapData() const {
    if (!curBitmap || !items) return nullptr;
    if (!items->textureRegions) return &curBitmap->texture()->bitmapData();
    ItemBitmap::Bitmap registered = items->getBitmapDataFromTexture(curBitmap->texture());
    return registered.get();   // the registry keeps it
}

Rect AnimeBitmap::clientRect() const {
    if (!curBitmap) return Rect();
    return Rect::Bounds(curBitmap->x(), curBitmap->y(), curBitmap->width(), curBitmap->height());
}

IntPoint AnimeBitmap::frameOrigin() const {
    if (!forChara) return offset;
    const IntPoint& base = items->charaBasePos;
    return curHFlip() ? IntPoint(-(items->width - base.x), -base.y) : IntPoint(-base.x, -base.y);
}

Rect AnimeBitmap::scrRect() const {
    Rect r = clientRect();
    if (!curBitmap) {
        if (!items || items->length() == 0) return Rect();
        const IntPoint origin = frameOrigin();
        r = Rect::Bounds(origin.x, origin.y, items->width, items->height);
    }
    r.offset(x(), y());
    return r;
}

rt::gpu::Point AnimeBitmap::centerPos() const {
    if (curBitmap) return {curBitmap->x() + curBitmap->width() / 2, curBitmap->y() + curBitmap->height() / 2};
    if (!items || items->length() == 0) return {};
    const IntPoint origin = frameOrigin();
    return {origin.x + items->width / 2.0, origin.y + items->height / 2.0};
}

bool AnimeBitmap::hitPixel(double x, double y, int) const {
    if (!curBitmap) return false;
    const Rect r = clientRect();
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

void AnimeBitmap::finalize() {
    releaseResources();
    dispose();
}
