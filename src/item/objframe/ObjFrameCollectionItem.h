#pragma once
#include <string>
#include <tuple>

#include "general/Rect.h"
#include "item/frame/ItemFrames.h"

class ItemStream;
class ObjFrameCollection;

// One kind of small animated object an item emits: where objects start, how many, how they
// move and vanish, and the sequence that animates each.
class ObjFrameCollectionItem {
public:
    explicit ObjFrameCollectionItem(ObjFrameCollection* owner) : _owner(owner) {}
    ObjFrameCollectionItem(const ObjFrameCollectionItem&) = delete;
    ObjFrameCollectionItem& operator=(const ObjFrameCollectionItem&) = delete;

    ObjFrameCollection* owner() const { return _owner; }
    // One definition record of the given block version (farSide from 101 on).
    void loadFromStream(ItemStream& bytes, int version);
    // Every field but trackType.
    bool equals(const ObjFrameCollectionItem& other) const;
    void assign(const ObjFrameCollectionItem& other);

    ItemFrames frames;
    std::string name;
    Rect genRect;
    double genAmount = 0;
    bool genOneTime = false;
    int32_t trackType = 0;
    double trackXMin = 0;
    double trackXMax = 0;
    double trackYMin = 0;
    double trackYMax = 0;
    double trackAddX = 0;
    double trackAddY = 0;
    Rect clipRect{0, 0, 1, 1};
    bool imageFlipDisabled = false;
    bool trackFlipDisabled = false;
    bool freeOnTransparent = false;
    bool freeOnOutBounds = false;
    bool farSide = false;

private:
    // The plain fields, for comparison and copy (trackType and the sequence apart).
    auto values() const {
        return std::tie(name, genAmount, genOneTime, trackXMin, trackXMax, trackYMin, trackYMax, trackAddX,
                        trackAddY, imageFlipDisabled, trackFlipDisabled, freeOnTransparent, freeOnOutBounds, farSide);
    }
    auto values() {
        return std::tie(name, genAmount, genOneTime, trackXMin, trackXMax, trackYMin, trackYMax, trackAddX,
                        trackAddY, imageFlipDisabled, trackFlipDisabled, freeOnTransparent, freeOnOutBounds, farSide);
    }

    ObjFrameCollection* _owner;
};
