#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "item/objframe/GenObj.h"

class IconFrameGenerator;
class ObjFrameCollectionItem;

// The emitter of one object name: makes objects at the definition's rate (or in one burst),
// moves them and frees them when they are done.
class IconFrameGenObj {
public:
    IconFrameGenObj(IconFrameGenerator* aowner, const std::string& oname);
    ~IconFrameGenObj();
    IconFrameGenObj(const IconFrameGenObj&) = delete;
    IconFrameGenObj& operator=(const IconFrameGenObj&) = delete;

    IconFrameGenerator* owner() const { return _owner; }
    const std::string& objName() const { return _objName; }
    bool stopGenerate = false;
    bool finished() const { return _finished; }
    int length() const { return int(_objects.size()); }

    void update(int64_t tm);
    GenObj& addObject();
    bool deleteObject(GenObj* p);
    void clear();
    void finalize() { clear(); }

private:
    void generate(int64_t tm);
    void makeObject();
    void move(int64_t tm);

    IconFrameGenerator* _owner;
    std::string _objName;
    const ObjFrameCollectionItem* _definition;
    double _timePerObject = 0;
    double _time = 0;
    bool _finished = false;
    std::vector<std::unique_ptr<GenObj>> _objects;   // oldest first
};
