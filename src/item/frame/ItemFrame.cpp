/*
 * Reads a record's enabled byte and turns its condition text into a number or a time.
 */
#include "item/frame/ItemFrame.h"

#include "general/TextNumber.h"
#include "item/ItemStream.h"
#include "rt/app/DateText.h"

void ItemFrame::loadFrom(ItemStream& buff, int) { enabled = buff.readBool(); }

int32_t ItemFrame::getCondValueInt(int32_t def) const {
    const double v = TextNumber::leadingInteger(condValue());
    // NaN is the one value unequal to itself, so it selects def.
    return v == v ? TextNumber::toInt32(v) : def;
}

int64_t ItemFrame::getCondValueTime(int64_t def) const {
    return rt::app::DateText::parse(condValue() + " GMT+0900").value_or(def);
}
