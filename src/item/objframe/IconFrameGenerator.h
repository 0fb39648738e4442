#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "item/objframe/IconFrameGenObj.h"

class GenObj;
class ObjFrameCollection;

// The particle objects of one item player: an emitter per object name that a GENERATE record
// started, and every live object, newest first. No more than GENOBJ_MAX objects outlive an
// update, whatever rate or amount the item data asks for.
class IconFrameGenerator {
public:
    static constexpr int GENOBJ_MAX = 200;
    using Callback = std::function<void(IconFrameGenObj&, GenObj&)>;

    explicit IconFrameGenerator(const ObjFrameCollection& objFrms);
    ~IconFrameGenerator();
    IconFrameGenerator(const IconFrameGenerator&) = delete;
    IconFrameGenerator& operator=(const IconFrameGenerator&) = delete;

    const ObjFrameCollection& objFrames() const { return _objFrames; }
    void play(const std::string& objName);
    void stop(const std::string& aname);
    void update(int64_t tm);
    void addObj(GenObj* p) { _objects.push_front(p); }
    void deleteObj(GenObj* p);
    bool finished() const { return _emitters.empty() && _objects.empty(); }
    void freeStopped();
    void clear();
    void finalize() { clear(); }

    int length() const { return int(_emitters.size()); }
    IconFrameGenObj& getItem(int n) const { return *_emitters.at(size_t(n)); }
    int objectLength() const { return int(_objects.size()); }
    GenObj& getObject(int n) const { return *_objects.at(size_t(n)); }

    bool ownerHFlip = false;
    Callback onObjGenerate = [](IconFrameGenObj&, GenObj&) {};
    Callback onObjChange = [](IconFrameGenObj&, GenObj&) {};
    Callback onObjDelete = [](IconFrameGenObj&, GenObj&) {};

private:
    const ObjFrameCollection& _objFrames;
    std::vector<std::unique_ptr<IconFrameGenObj>> _emitters;   // in order of start
    std::deque<GenObj*> _objects;                               // newest first; the emitters own them
};
