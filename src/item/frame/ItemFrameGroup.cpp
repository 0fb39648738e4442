/*
 * Reads the enabled byte first, then the group name.
 */
#include "item/frame/ItemFrameGroup.h"

#include "item/ItemStream.h"

void ItemFrameGroup::loadFrom(ItemStream& buff, int ver) {
    ItemFrame::loadFrom(buff, ver);
    _group = buff.readString();
}
