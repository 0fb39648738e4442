/*
 * Reads a label record: the base fields, then its name.
 */
#include "item/frame/ItemFrameLabel.h"

#include "item/ItemStream.h"

void ItemFrameLabel::loadFrom(ItemStream& buff, int ver) {
    ItemFrame::loadFrom(buff, ver);
    _name = buff.readString();
}
