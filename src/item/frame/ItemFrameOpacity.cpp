/*
 * Reads an opacity record: the base fields, the level, the time.
 */
#include "item/frame/ItemFrameOpacity.h"

#include "item/ItemStream.h"

void ItemFrameOpacity::loadFrom(ItemStream& buff, int ver) {
    ItemFrame::loadFrom(buff, ver);
    _opacity = buff.readInt32();
    _opacityDelay = buff.readInt32();
}
