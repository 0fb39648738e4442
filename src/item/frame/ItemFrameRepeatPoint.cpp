#include "item/frame/ItemFrameRepeatPoint.h"

#include "item/ItemStream.h"
#include "rt/app/Random.h"

void ItemFrameRepeatPoint::loadFrom(ItemStream& buff, int ver) {
    ItemFrame::loadFrom(buff, ver);
    if (ver >= 106) _repeatCount = buff.readInt32();
    if (ver >= 107) {
        _name = buff.readString();
        _repeatCountMax = buff.readInt32();
    }
}

int32_t ItemFrameRepeatPoint::calcRepeatCount() const {
    if (_repeatCount >= _repeatCountMax) return _repeatCount;
    // In 64 bits: the counts come from item data and may lie far apart.
    const int64_t span = int64_t(_repeatCountMax) - _repeatCount + 1;
    return int32_t(_repeatCount + int64_t(rt::app::Random::next() * double(span)));
}
