/*
 * Reads a message record: its text, then from version 105 on a delay and the options.
 */
#include "item/frame/ItemFrameMessage.h"

#include <stdexcept>

#include "item/ItemStream.h"

void ItemFrameMessage::loadFrom(ItemStream& buff, int ver) {
    ItemFrame::loadFrom(buff, ver);
    _text = buff.readString();
    if (ver < 105) return;
    _delay = buff.readInt32();
    if (!_options.loadFrom(buff)) throw std::runtime_error("unknown option block version");
}
