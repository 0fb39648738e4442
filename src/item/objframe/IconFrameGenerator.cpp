/*
 * Keeps the emitters of one player and a shared list of their live objects. update runs the
 * emitters, drops the finished ones and then trims the list from its oldest end. clear must run
 * before the members go, since deleting an object calls back into this list and the callbacks.
 */
#include "item/objframe/IconFrameGenerator.h"

#include <algorithm>

IconFrameGenerator::IconFrameGenerator(const ObjFrameCollection& objFrms) : _objFrames(objFrms) {}

IconFrameGenerator::~IconFrameGenerator() { clear(); }

// A name that still has an emitter, even a stopped one, starts nothing new.
void IconFrameGenerator::play(const std::string& objName) {
    for (const auto& e : _emitters)
        if (e->objName() == objName) return;
    _emitters.push_back(std::make_unique<IconFrameGenObj>(this, objName));
}

void IconFrameGenerator::stop(const std::string& aname) {
    for (auto it = _emitters.rbegin(); it != _emitters.rend(); ++it)
        if ((*it)->objName() == aname) {
            (*it)->stopGenerate = true;
            return;
        }
}

void IconFrameGenerator::update(int64_t tm) {
    for (size_t i = 0; i < _emitters.size(); ++i) _emitters[i]->update(tm);
    for (size_t i = _emitters.size(); i-- > 0;)
        if (_emitters[i]->finished()) {
            _emitters[i]->finalize();
            _emitters.erase(_emitters.begin() + std::ptrdiff_t(i));
        }
    // With 230 objects live, the 30 oldest go; deleteObject shortens this list through deleteObj.
    while (_objects.size() > size_t(GENOBJ_MAX)) {
        GenObj* oldest = _objects.back();
        if (!oldest->emitter()->deleteObject(oldest)) _objects.pop_back();
    }
}

void IconFrameGenerator::deleteObj(GenObj* p) {
    auto it = std::find(_objects.begin(), _objects.end(), p);
    if (it != _objects.end()) _objects.erase(it);
}

void IconFrameGenerator::freeStopped() {
    for (size_t i = _emitters.size(); i-- > 0;)
        if (_emitters[i]->stopGenerate) {
            _emitters[i]->finalize();
            _emitters.erase(_emitters.begin() + std::ptrdiff_t(i));
        }
}

void IconFrameGenerator::clear() {
    for (auto& e : _emitters) e->finalize();
    _emitters.clear();
    _objects.clear();
}
