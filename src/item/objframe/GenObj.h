#pragma once
#include <cstdint>
#include <memory>

#include "item/frame/OpacityFade.h"
#include "item/frame/RepeatStacks.h"

class IconFrameGenObj;
class ItemFrame;
class ObjFrameCollectionItem;
namespace rt::gpu {
class Sprite;
}

// One generated object: a point that moves from where it was emitted and runs its definition's
// sequence in time, as the item player runs an item's, until the sequence ends.
class GenObj {
public:
    GenObj(IconFrameGenObj* emitter, const ObjFrameCollectionItem* definition);

    void rewind();
    void update(int64_t tm);
    void setOpacity(int64_t aopa, int64_t atime);

    IconFrameGenObj* emitter() const { return _emitter; }
    int curAlpha() const { return _curAlpha; }
    const ItemFrame* curFrame() const;
    const ItemFrame* lastImageFrame() const { return _lastImageFrame; }
    bool curHFlip() const;
    bool finished() const { return _finished; }

    const ObjFrameCollectionItem* source;
    double x = 0;
    double y = 0;
    double moveX = 0;
    double moveY = 0;
    bool trackHFlip = false;
    bool ownerHFlip = false;
    bool outBounds = false;
    // What the item player draws the object with; the player adds and removes it.
    std::shared_ptr<rt::gpu::Sprite> control;

private:
    bool step(int64_t& tm);   // one record; false when stepping stops
    void endPass();
    void enter();

    IconFrameGenObj* _emitter;
    int _index = -1;
    int32_t _passCount = 0;
    int32_t _playCount = 0;
    int64_t _delayLeft = 0;
    int _lastRepeatPoint = -1;
    RepeatStacks _repeatStacks;
    OpacityFade _fade;
    int _curAlpha = 255;
    bool _finished = false;
    const ItemFrame* _lastImageFrame = nullptr;
};
