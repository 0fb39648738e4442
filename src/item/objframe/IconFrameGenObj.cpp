/*
 * Emits objects for one definition and carries them until they are done. An update makes the
 * objects now due, runs their sequences, moves them, reports them to the owner's callback and only
 * then deletes the spent ones. Objects are owned here, while the generator keeps plain pointers to
 * them, so additions and deletions go through addObject and deleteObject to keep both lists alike.
 */
#include "item/objframe/IconFrameGenObj.h"

#include <algorithm>
#include <cmath>

#include "item/objframe/IconFrameGenerator.h"
#include "item/objframe/ObjFrameCollection.h"
#include "item/objframe/ObjFrameCollectionItem.h"
#include "rt/app/Random.h"

namespace {

// A start offset within a span of whole pixels, drawn uniformly; the span is taken in 64 bits
// since the two edges may lie far apart.
int64_t randomWithin(int32_t from, int32_t to) {
    // An empty or reversed range counts as one pixel wide, so the span is never zero or negative.
    const int64_t span = std::max<int64_t>(1, int64_t(to) - from);
    return int64_t(rt::app::Random::next() * double(span));
}

// How many objects a gathered time or a burst amount makes, decided in floating point and
// clamped to the cap before anything is converted or made.
int countOf(double amount) {
    if (!(amount >= 1)) return 0;   // also NaN
    return int(std::min(amount, double(IconFrameGenerator::GENOBJ_MAX)));
}

}

// An unknown name leaves _definition null, and the first update then marks the emitter finished.
// In rate mode a genAmount of 4 gives 250 ms per object.
IconFrameGenObj::IconFrameGenObj(IconFrameGenerator* aowner, const std::string& oname)
    : _owner(aowner), _objName(oname), _definition(aowner->objFrames().findFromName(oname)) {
    if (_definition && !_definition->genOneTime) {
        const double amount = _definition->genAmount;
        _timePerObject = 1000.0 / (amount > 0.0001 ? amount : 0.0001);   // NaN counts as the least
    }
}

IconFrameGenObj::~IconFrameGenObj() { clear(); }

void IconFrameGenObj::update(int64_t tm) {
    if (!_definition) _finished = true;
    if (_finished) return;
    if (!stopGenerate) generate(tm);
    for (size_t i = _objects.size(); i-- > 0;) _objects[i]->update(tm);
    move(tm);
    for (auto& p : _objects) _owner->onObjChange(*this, *p);
    for (size_t i = _objects.size(); i-- > 0;) {
        GenObj* p = _objects[i].get();
        if (p->finished() || (p->curAlpha() <= 0 && _definition->freeOnTransparent) ||
            (p->outBounds && _definition->freeOnOutBounds))
            deleteObject(p);
    }
    if (_definition->genOneTime && _objects.empty()) _finished = true;
}

void IconFrameGenObj::generate(int64_t tm) {
    int cnt = 0;
    if (_definition->genOneTime) {
        // In burst mode _time is only a flag: 0 until the burst is made, 1 afterwards.
        if (_time != 0) return;
        cnt = countOf(_definition->genAmount);
        _time = 1;
    } else {
        _time += double(tm);
        // With 250 ms per object, 600 ms gathered make 2 objects and leave 100 ms for the next
        // update.
        const double due = std::floor(_time / _timePerObject);
        cnt = countOf(due);
        // Time past what the cap lets through is dropped, so a huge rate never piles up.
        _time = due > cnt ? std::fmod(_time, _timePerObject) : _time - cnt * _timePerObject;
    }
    for (int i = 0; i < cnt; ++i) makeObject();
}

void IconFrameGenObj::makeObject() {
    GenObj& p = addObject();
    const bool flipped = _owner->ownerHFlip;
    p.trackHFlip = flipped && !_definition->trackFlipDisabled;
    p.ownerHFlip = flipped;
    p.rewind();
    const Rect& r = _definition->genRect;
    p.y = double(r.top + randomWithin(r.top, r.bottom));
    const int64_t dx = randomWithin(r.left, r.right);
    // A flipped owner mirrors the range: for left 10, right 30 and dx 5, x is 15 unflipped and -25
    // flipped.
    p.x = double(flipped ? -int64_t(r.right) + dx : r.left + dx);
    if (_definition->trackType == ObjFrameCollection::OBJTRACKTYPE_LINEAR) {
        const double rangeX = _definition->trackXMax - _definition->trackXMin;
        const double spreadX = rangeX > 0 ? rt::app::Random::next() * rangeX : 0;
        p.moveX = p.trackHFlip ? -_definition->trackXMin - spreadX : _definition->trackXMin + spreadX;
        const double rangeY = _definition->trackYMax - _definition->trackYMin;
        p.moveY = _definition->trackYMin + (rangeY > 0 ? rt::app::Random::next() * rangeY : 0);
    }
    _owner->onObjGenerate(*this, p);
}

void IconFrameGenObj::move(int64_t tm) {
    if (_definition->trackType != ObjFrameCollection::OBJTRACKTYPE_LINEAR) return;
    const double k = double(tm) / 1000;
    for (auto& p : _objects) {
        // Position takes the old speed first, then the speed changes: at 100 a second with 50
        // added, 100 ms moves 10 and leaves 105.
        p->x += p->moveX * k;
        p->y += p->moveY * k;
        p->moveX += (p->trackHFlip ? -_definition->trackAddX : _definition->trackAddX) * k;
        p->moveY += _definition->trackAddY * k;
    }
}

GenObj& IconFrameGenObj::addObject() {
    GenObj& p = *_objects.emplace_back(std::make_unique<GenObj>(this, _definition));
    _owner->addObj(&p);
    return p;
}

bool IconFrameGenObj::deleteObject(GenObj* p) {
    auto it = std::find_if(_objects.begin(), _objects.end(), [p](const auto& o) { return o.get() == p; });
    if (it == _objects.end()) return false;
    // The callback runs while the object still exists; the erase below frees it, so p is not to be
    // used after that.
    _owner->onObjDelete(*this, *p);
    _owner->deleteObj(p);
    _objects.erase(it);
    return true;
}

void IconFrameGenObj::clear() {
    while (!_objects.empty()) deleteObject(_objects.back().get());
}
