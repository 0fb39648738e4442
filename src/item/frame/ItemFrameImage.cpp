/*
 * Reads the enabled byte, then material index, mirror flag and delay in stored order.
 */
#include "item/frame/ItemFrameImage.h"

#include "item/ItemStream.h"

void ItemFrameImage::loadFrom(ItemStream& buff, int ver) {
    ItemFrame::loadFrom(buff, ver);
    _materialIndex = buff.readInt32();
    _hFlip = buff.readBool();
    _delay = buff.readInt32();
}
