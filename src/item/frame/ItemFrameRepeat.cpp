/*
 * Reads a repeat record; below version 107 its name stays empty.
 */
#include "item/frame/ItemFrameRepeat.h"

#include "item/ItemStream.h"

void ItemFrameRepeat::loadFrom(ItemStream& buff, int ver) {
    ItemFrame::loadFrom(buff, ver);
    if (ver >= 107) _name = buff.readString();
}
