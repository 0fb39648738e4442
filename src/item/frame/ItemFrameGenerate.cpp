/*
 * Reads the enabled byte, then the object name and stop flag.
 */
#include "item/frame/ItemFrameGenerate.h"

#include "item/ItemStream.h"

void ItemFrameGenerate::loadFrom(ItemStream& buff, int ver) {
    ItemFrame::loadFrom(buff, ver);
    _objName = buff.readString();
    _stopped = buff.readBool();
}
