/*
 * Reads one option; OptionMenus has already read its type.
 */
#include "item/frame/OptionMenu.h"

#include "item/ItemStream.h"

void OptionMenu::loadFrom(ItemStream& buff, int) {
    jumpType = buff.readInt32();
    jumpTo = buff.readString();
    text = buff.readString();
}
