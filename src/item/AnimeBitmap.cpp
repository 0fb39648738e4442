/*
 * Runs one frame sequence of the item data against elapsed time and keeps a single image child in
 * step with it. While playing, a frame event calls updateImage, whose update advances record by
 * record through step and enter; the image is then rebuilt if its material or mirroring changed.
 * index, _delayLeft and lastImageFrame carry the place in the script between updates. curFrames
 * and lastImageFrame point into the data held by items, so they must be taken anew when items is
 * exchanged. Objects from GENERATE records live in the generator and appear as further child
 * sprites.
 */
#include "item/AnimeBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/GameScreen.h"
#include "game/QuorvaneGpuEvent.h"
#include "game/ScrBase.h"
#include "item/ItemBitmap.h"
#include "item/frame/ItemFrame.h"
#include "item/frame/ItemFrameGenerate.h"
#include "item/frame/ItemFrames.h"
#include "item/frame/OptionMenus.h"
#include "item/objframe/ObjFrameCollection.h"
#include "item/objframe/ObjFrameCollectionItem.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/app/WallClock.h"
#include "rt/gpu/Event.h"
#include "rt/gpu/Texture.h"

namespace {

// Without a running application the time is a constant 0, so the elapsed time in endPass is 0 too
// and eventMaxTime is not reached.
int64_t timerMs() {
    auto* app = rt::app::Application::current();
    return app ? app->clock().nowMs() : 0;
}

}

AnimeBitmap::AnimeBitmap() = default;
AnimeBitmap::~AnimeBitmap() {
    // The objects' sprites go with the player; nothing must call back into it now.
    if (_generator) _generator->onObjDelete = [](IconFrameGenObj&, GenObj&) {};
}

// ---- item data ----

void AnimeBitmap::loadFrom(std::shared_ptr<ItemBitmap> iBmp) {
    releaseResources();
    items = std::move(iBmp);
    if (!items) return;
    // Comes before setCurWhen, because the update made there may already place generated objects,
    // and they are positioned from _genBase.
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
    // The callback is set before the load starts, so it is in place however early the load
    // finishes.
    items->loadFromFile(url);
}

void AnimeBitmap::replaceItems(std::shared_ptr<ItemBitmap> iBmp) {
    // The position has to be looked up before items is exchanged, since lastImageFrame belongs to
    // the old data. With no image shown yet, record 0 of the new sequence is tried.
    const int at = lastImageFrame && curFrames ? curFrames->indexOf(lastImageFrame) : 0;
    removeImage();
    freeTextures();
    items = std::move(iBmp);
    if (!items || _curWhen < 0 || _curWhen > 3) return;
    curFrames = &items->frames[size_t(_curWhen)];
    const ItemFrame* same = at >= 0 && at < curFrames->length() ? curFrames->getItem(at) : nullptr;
    // Only an IMAGE record at the same position can take over; otherwise material 0 is shown until
    // stepping reaches the next image. index and the remaining delay are left alone, which is what
    // lets playback go on.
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
    _textures.clear();
}

// ---- state ----

void AnimeBitmap::setCurWhen(int n) {
    // Stored even when there is no data or no such sequence, so that a later loadFrom can select
    // it.
    _curWhen = n;
    if (!items || n < 0 || n > 3) return;
    curFrames = &items->frames[size_t(n)];
    lastImageFrame = nullptr;
    if (curFrames->length() == 0) {
        resetBitmap(0);
        return;
    }
    rewind();
    // After the rewind no delay is left, so this enters the first record at once and takes the
    // millisecond off its delay: 100 becomes 99. While paused it does nothing, lastImageFrame
    // stays null and the previous picture remains.
    update(1);
    if (lastImageFrame) resetBitmap(lastImageFrame->materialIndex());
}

void AnimeBitmap::setHFlip(bool value) {
    _hFlip = value;
    if (_generator) _generator->ownerHFlip = value;
    takeGenBase();
    if (lastImageFrame) resetBitmap(lastImageFrame->materialIndex());
}

void AnimeBitmap::setCurAlpha(int value) {
    if (value == _curAlpha) return;
    _curAlpha = value;
    setAlpha(value / 255.0);
}

// The fade returns the opacity to apply right now; the later values come from advance in update.
void AnimeBitmap::setOpacity(int aopa, int atime) { setCurAlpha(_fade.start(aopa, atime, _curAlpha)); }

const ItemFrame* AnimeBitmap::curFrame() const {
    if (!curFrames || index < 0 || curFrames->length() == 0) return nullptr;
    // The clamp covers replaceItems having put in a shorter sequence while index still holds the
    // old position.
    return curFrames->getItem(std::min(index, curFrames->length() - 1));
}

bool AnimeBitmap::curHFlip() const {
    const ItemFrame* f = curFrame();
    if (!f) return _hFlip;
    // The two mirrorings cancel out: a mirrored record in a mirrored player is drawn unmirrored.
    // The record at index counts here, not lastImageFrame, so on a record of another type the
    // player's own setting decides alone.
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
    // With no delay left the next step enters the first record immediately. Opacity, a running
    // fade and the frame listener are not touched by a rewind.
    _delayLeft = 0;
    finished = false;
    lastImageFrame = nullptr;
    _lastRepeatPoint = -1;
    _repeatStacks.clear();
    _waiting = false;
    dropGenerator();
}

void AnimeBitmap::dropGenerator() {
    if (!_generator) return;
    // The member is emptied before finalize runs, so code called back from there finds no
    // generator and cannot finalize it twice.
    std::unique_ptr<IconFrameGenerator> generator = std::move(_generator);
    generator->finalize();
}

void AnimeBitmap::play() {
    // Taken on each call, even when already playing, so the time limit in endPass counts from the
    // latest call.
    _playStart = timerMs();
    if (!curFrames || curFrames->length() == 0) {
        // An empty sequence is a still picture: material 0 is shown and no listener is added, so
        // playing() stays false.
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
    // resetBitmap builds a new image object each time, so the state before and after the update is
    // compared and an unchanged picture is left as it is.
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
            // Once finished, _delayLeft counts up towards restartTime instead of down. The rewind
            // clears finished, and the first record is entered by the following update. A
            // restartTime of 0 leaves the player finished.
            _delayLeft += tm;
            if (_delayLeft >= restartTime) rewind();
        }
        if (finished) dropGenerator();
        return;
    }
    // Fades advance before the waiting check, so they go on during a MESSAGE or SELECT wait,
    // whereas generated objects stand still until it ends.
    if (_fade.running()) setCurAlpha(_fade.advance(tm));
    if (_waiting) {
        waitStep(tm);
        return;
    }
    // A finish is reported where stepping stops, before the objects move; whatever the report
    // does to the player (rewind, another sequence, release), it still exists for the rest of
    // this update.
    auto keep = weak_from_this().lock();
    // step lowers tm to what is left after each delay, but the generator needs the full elapsed
    // time.
    const int whole = tm;
    for (int i = 0; curFrames && i < curFrames->length(); ++i)
        if (!step(tm)) break;
    if (_generator) {
        _generator->update(whole);
        placeObjects();
    }
}

// Time beyond a record's delay is carried into the next one. With 30 left and tm 50, _delayLeft
// becomes -20 and tm 20; the next record, with a delay of 100, is entered, and the following step
// leaves it 80.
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
        index = curFrames->skipDisabled(index + 1, false);
    }
    if (index < 0 || index >= n) return true;
    // Set before enter, because a waiting record replaces it there with the delay of its idle
    // image.
    _delayLeft = curFrames->getItem(index)->delay();
    _stopStepping = false;
    enter();
    return !_stopStepping && !finished;
}

void AnimeBitmap::endPass() {
    _delayLeft = 0;
    ++playCount;
    // Only sequences 1 and 3 obey eventMaxTime, and only here, so a pass under way is played to
    // its end even when the time is up.
    const bool overTime = _curWhen % 2 == 1 && eventMaxTime > 0 && std::llabs(timerMs() - _playStart) >= eventMaxTime;
    if (!curFrames->repeated || overTime) {
        finished = true;
        return;
    }
    // The count is of repeats after the first pass: with repeatCount 2, _passCount goes to 1 and 2
    // and the third pass end finishes. Zero or a negative count repeats without limit.
    if (curFrames->repeatCount > 0) {
        if (_passCount >= curFrames->repeatCount) {
            finished = true;
            return;
        }
        ++_passCount;
    }
    // A negative repeat index from the data counts as the start of the sequence.
    index = curFrames->skipDisabled(std::max(curFrames->repeatIndex, 0), true);
}

void AnimeBitmap::finish() {
    finished = true;
    onPlayFinished();
    QuorvaneGpuEvent event(this, QuorvaneGpuEvent::FINISH);
    dispatchEvent(event);
}

void AnimeBitmap::enter() {
    // True means the record was dealt with as part of a loop, so the switch must not treat it
    // again.
    if (curFrames->enterLoopRecord(index, _repeatStacks, _lastRepeatPoint, rt::app::WallClock::nowMs())) return;
    const ItemFrame* f = curFrames->getItem(index);
    switch (f->frameType()) {
    case ItemFrames::FRAMETYPE_IMAGE: lastImageFrame = f; break;
    case ItemFrames::FRAMETYPE_GENERATE: generate(*f); break;
    case ItemFrames::FRAMETYPE_MESSAGE:
    case ItemFrames::FRAMETYPE_SELECT: {
        _waiting = true;
        // A delay of zero or less leaves nothing for waitStep to count down, so such a wait lasts
        // until a rewind.
        _waitLeft = std::max(f->delay(), 0);
        _waitIndex = index;
        if (_lastRepeatPoint >= 0) {
            // The records between the repeat point and this one are the idle loop: with the point
            // at 2 and the wait at 6, records 3 to 5. If the first is no image, the zero delay
            // makes waitStep look for one on its next call.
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
    case ItemFrames::FRAMETYPE_OPACITY: setOpacity(f->opacity(), f->opacityDelay()); break;
    // This ends the sequence without passing through finish, so neither onPlayFinished nor the
    // FINISH event follows.
    case ItemFrames::FRAMETYPE_EXIT:
        ++playCount;
        finished = true;
        _stopStepping = true;
        break;
    default: break;   // LABEL, MARK and GROUP do nothing
    }
}

void AnimeBitmap::generate(const ItemFrame& f) {
    const std::string name = f.objName();
    if (name.empty()) return;
    // A stop record never creates a generator; with none present there is nothing to stop.
    if (f.stopped()) {
        if (_generator) _generator->stop(name);
        return;
    }
    if (!_generator) {
        _generator = std::make_unique<IconFrameGenerator>(items->objFrames);
        _generator->ownerHFlip = _hFlip;
        _generator->onObjGenerate = [this](IconFrameGenObj&, GenObj& p) {
            p.control = std::make_shared<rt::gpu::Sprite>();
            p.control->setTouchable(false);
            addChild(p.control);
        };
        _generator->onObjDelete = [this](IconFrameGenObj&, GenObj& p) {
            if (p.control) removeChild(p.control, true);
            p.control = nullptr;
        };
    }
    _generator->play(name);
}

void AnimeBitmap::placeObjects() {
    for (int i = 0; i < _generator->objectLength(); ++i) placeObject(_generator->getObject(i));
}

namespace {

// An object's place in whole pixels, halves rounded upward; places far off any screen are held
// at a bound before they become integers.
double pixelOf(double v) {
    constexpr double LIMIT = 1e9;
    // NaN is replaced first because clamp would let it through. 2.5 gives 3 and -2.5 gives -2.
    return std::floor(std::clamp(std::isnan(v) ? 0.0 : v, -LIMIT, LIMIT) + 0.5);
}

}

void AnimeBitmap::placeObject(GenObj& p) {
    if (!p.control) return;
    auto& sprite = *p.control;
    const ItemFrame* image = p.lastImageFrame();
    const int material = image ? image->materialIndex() : -1;
    // Requested unmirrored, since the sprite's negative x scale below does the mirroring.
    std::shared_ptr<rt::gpu::Texture> texture =
        material >= 0 && material < items->length() ? textureFor(_color, material, false, false) : nullptr;
    if (!texture) {
        sprite.removeChildren(true);
        return;
    }
    auto shown = sprite.numChildren() > 0 ? std::dynamic_pointer_cast<rt::gpu::Image>(sprite.getChildAt(0)) : nullptr;
    if (!shown || shown->texture() != texture) {
        sprite.removeChildren(true);
        shown = std::make_shared<rt::gpu::Image>(texture);
        shown->setTouchable(false);
        const Rect& trim = items->getItem(material).trimRect;
        // The middle of the item's frame is put on the sprite's origin, so that scaling by -1
        // mirrors about the middle. For a width of 65 and a trim left of 10, x is 10 - 32 = -22.
        shown->setX(trim.left - std::floor(items->width / 2.0));
        shown->setY(trim.top - std::floor(items->height / 2.0));
        sprite.addChild(shown);
    }
    sprite.setX(_genBase.x + pixelOf(p.x));
    sprite.setY(_genBase.y + pixelOf(p.y));
    sprite.setAlpha(p.curAlpha() / 255.0);
    sprite.setScaleX(p.curHFlip() ? -1 : 1);
    if (!curBitmap) return;
    // Far-side objects belong below the image and the others above it. A sprite is moved only when
    // it is on the wrong side, which otherwise keeps the objects' order among themselves.
    const int at = getChildIndex(p.control), imageAt = getChildIndex(curBitmap);
    if (p.source->farSide && at > imageAt) setChildIndex(p.control, 0);
    else if (!p.source->farSide && at < imageAt) setChildIndex(p.control, numChildren() - 1);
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
            // A SELECT that runs out of time takes its first option. index is put one before the
            // label because the next step advances by one; without a matching label play goes on
            // after the waiting record.
            if (options && options->length() > 0)
                if (const ItemFrame* label = curFrames->findLabel(options->getItem(0).jumpTo))
                    index = curFrames->indexOf(label) - 1;
            return;
        }
    }
    if (_lastRepeatPoint < 0) return;
    _delayLeft -= tm;
    // The bound is needed because only images add delay; an idle loop without any would never end.
    // Overshoot is carried: -30 plus a delay of 100 leaves 70.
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

std::shared_ptr<rt::gpu::Texture> AnimeBitmap::textureFor(int col, int idx, bool flipped, bool anyPalette) {
    if (items->textureRegions) return items->getTexture(col, idx, flipped);
    // A failed lookup leaves a null entry behind, which counts as missing, so the next call tries
    // again.
    auto& texture = _textures[{col, idx, flipped}];
    if (texture) return texture;
    ItemBitmap::Bitmap bitmap = items->getMaterial(col, idx);
    if (!bitmap && col > 0 && anyPalette) bitmap = items->getMaterial(0, idx);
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
    // Here the old picture stays, unlike for a material known to be empty, which removes it.
    if (!texture) return;
    removeImage();
    curBitmap = std::make_shared<rt::gpu::Image>(texture);
    curBitmap->setTouchable(false);
    // The new image goes to the very bottom; placeObject moves far-side objects below it again.
    addChildAt(curBitmap, 0);
    const IntPoint& base = items->charaBasePos;
    const int32_t x = flipped ? items->trimRight : items->trimLeft;
    if (!forChara) {
        curBitmap->setX(x + offset.x);
        curBitmap->setY(items->trimTop + offset.y);
    } else {
        // The base point lies on the player's origin. Mirrored, it is as far from the left as it
        // was from the right: with width 100 and base.x 40, 60 is subtracted instead of 40.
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

// The image's rectangle decides, its transparent corners included; amin is taken and not used.
bool AnimeBitmap::hitPixel(double x, double y, int) const {
    if (!curBitmap) return false;
    const Rect r = clientRect();
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

void AnimeBitmap::finalize() {
    // Goes first, while the delete callback can still take the objects' sprites out of this
    // player.
    dropGenerator();
    releaseResources();
    dispose();
}
