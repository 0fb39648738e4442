/*
 * Reads a mark record: the base fields, then its type.
 */
#include "item/frame/ItemFrameMark.h"

#include "item/ItemStream.h"

void ItemFrameMark::loadFrom(ItemStream& buff, int ver) {
    ItemFrame::loadFrom(buff, ver);
    _markType = buff.readInt32();
}
