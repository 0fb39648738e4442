/*
 * Reads the bank of pictures and copies single ones onto a canvas.
 */
#include "item/iconDIBList.h"

#include "item/ItemStream.h"

namespace {
constexpr size_t DIB_HEADER_BYTES = 8;
}

void iconDIBList::loadFromBytes(ItemStream& bytes, int, bool skipbmp) {
    items.clear();
    const int32_t count = bytes.readInt32();
    bytes.needRecords(count, DIB_HEADER_BYTES);
    for (int32_t i = 0; i < count; ++i) {
        DIB& dib = items.emplace_back();
        // A skipped picture must still move the stream past its bytes, or the next one would be
        // read from the wrong place.
        if (skipbmp) dib.skipBytes(bytes);
        else dib.loadFromBytes(bytes);
    }
}

bool iconDIBList::retrieveDIB(DIB& dib, int32_t index, int32_t x, int32_t y) const {
    if (index < 0 || size_t(index) >= items.size()) return false;
    const DIB& source = items[size_t(index)];
    // No pixel holds -1, so index 255 is copied too.
    dib.bitblt(x, y, source.width, source.height, source, 0, 0, -1);
    return true;
}
