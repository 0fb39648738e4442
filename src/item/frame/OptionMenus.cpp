/*
 * Reads and compares a message's options. The block begins with its own version, which is checked
 * before the count is read.
 */
#include "item/frame/OptionMenus.h"

#include <algorithm>

#include "item/ItemStream.h"

namespace {
constexpr size_t OPTION_RECORD_BYTES = 16;   // type, jump type and two empty strings
}

bool OptionMenus::loadFrom(ItemStream& buff) {
    const int32_t ver = buff.readInt32();
    if (ver > CUR_OPTIONVER) return false;
    const int32_t count = buff.readInt32();
    // With 40 bytes left, a count above 2 is refused before an option is added.
    buff.needRecords(count, OPTION_RECORD_BYTES);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t type = buff.readInt32();
        add(type).loadFrom(buff, ver);
    }
    return true;
}

bool OptionMenus::equals(const OptionMenus& p) const {
    return std::equal(_items.begin(), _items.end(), p._items.begin(), p._items.end(),
                      [](const OptionMenu& a, const OptionMenu& b) { return a.equals(b); });
}
