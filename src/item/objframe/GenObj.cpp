/*
 * Runs one emitted object's frame sequence in time. update advances the opacity fade and then
 * steps through records, handing the time left over from one to the next; enter acts on the record
 * reached, and endPass decides between another pass and the end. Once _finished is set, update
 * does nothing until rewind.
 */
#include "item/objframe/GenObj.h"

#include <algorithm>

#include "item/frame/ItemFrame.h"
#include "item/frame/ItemFrames.h"
#include "item/objframe/ObjFrameCollectionItem.h"
#include "rt/app/WallClock.h"

GenObj::GenObj(IconFrameGenObj* emitter, const ObjFrameCollectionItem* definition)
    : source(definition), _emitter(emitter) {}

void GenObj::rewind() {
    _index = -1;
    _passCount = 0;
    _playCount = 0;
    _delayLeft = 0;
    _finished = false;
    _lastImageFrame = nullptr;
    _lastRepeatPoint = -1;
    _repeatStacks.clear();
}

void GenObj::setOpacity(int64_t aopa, int64_t atime) { _curAlpha = _fade.start(aopa, atime, _curAlpha); }

const ItemFrame* GenObj::curFrame() const {
    const ItemFrames& frames = source->frames;
    return _index >= 0 && _index < frames.length() ? frames.getItem(_index) : nullptr;
}

bool GenObj::curHFlip() const {
    const ItemFrame* f = curFrame();
    if (!f) return false;
    // The two flips cancel out: a record flipped by itself on a flipped owner is drawn unflipped.
    return f->hFlip() != (ownerHFlip && !source->imageFlipDisabled);
}

void GenObj::update(int64_t tm) {
    if (_finished) return;
    if (_fade.running()) _curAlpha = _fade.advance(tm);
    // At most one step per record in an update, so a sequence of zero delays cannot spin here
    // forever.
    for (int i = 0; i < source->frames.length(); ++i)
        if (!step(tm)) return;
}

bool GenObj::step(int64_t& tm) {
    const ItemFrames& frames = source->frames;
    const int n = frames.length();
    _delayLeft -= tm;
    if (_delayLeft > 0) return false;
    // Overshoot carries on: 30 ms left and 50 ms passed give -20, so the next record starts with
    // 20 ms already used.
    tm = -_delayLeft;
    if (_index >= n - 1) {
        endPass();
        if (_finished) return false;
    } else {
        _index = frames.skipDisabled(_index + 1, false);
    }
    if (_index < 0 || _index >= n) return true;
    _delayLeft = frames.getItem(_index)->delay();
    enter();
    return !_finished;
}

void GenObj::endPass() {
    const ItemFrames& frames = source->frames;
    _delayLeft = 0;
    ++_playCount;
    // A repeatCount of 2 plays three passes, the first and two repeats; 0 sets no limit.
    if (!frames.repeated || (frames.repeatCount > 0 && _passCount >= frames.repeatCount)) {
        _finished = true;
        return;
    }
    ++_passCount;
    // A negative repeat index from the data counts as the start of the sequence.
    _index = frames.skipDisabled(std::max(frames.repeatIndex, 0), true);
}

void GenObj::enter() {
    const ItemFrames& frames = source->frames;
    if (frames.enterLoopRecord(_index, _repeatStacks, _lastRepeatPoint, rt::app::WallClock::nowMs())) return;
    const ItemFrame* f = frames.getItem(_index);
    switch (f->frameType()) {
    case ItemFrames::FRAMETYPE_IMAGE: _lastImageFrame = f; break;
    case ItemFrames::FRAMETYPE_EXIT:
        ++_playCount;
        _finished = true;
        break;
    case ItemFrames::FRAMETYPE_OPACITY: setOpacity(f->opacity(), f->opacityDelay()); break;
    default: break;   // the rest only hold their delay
    }
}
