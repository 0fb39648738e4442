// Fuzz target for the item container reader. The first byte chooses what the rest is: odd, a
// whole container as it comes in an item record (signature, version, CRC, masked zlib stream);
// even, a payload, which the target deflates, masks and signs so that the reader gets past the
// CRC and reads the settings, palettes, picture bank, materials, sequences, alphas and object
// block. Bit 1 reads without pixels. Refusals are a false result or std::runtime_error;
// anything else (a crash, a read past the end, a huge allocation, a leak) is a bug.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "general/KeyArray.h"
#include "item/ItemBitmap.h"
#include "rt/app/Application.h"
#include "rt/codec/Base64.h"
#include "rt/codec/Crc32.h"
#include "rt/codec/Zlib.h"

namespace {

rt::codec::Bytes signedContainer(rt::codec::ByteView payload, char versionDigit) {
    rt::codec::Bytes masked = rt::codec::Zlib::deflate(payload, 1);
    for (uint8_t& b : masked) b ^= ItemBitmap::scramble;
    const std::string head = std::string(ItemBitmap::signature) + "20" + versionDigit;
    rt::codec::Bytes out(head.begin(), head.end());
    const uint32_t crc = rt::codec::Crc32::of(masked);
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(crc >> (8 * i)));
    out.insert(out.end(), masked.begin(), masked.end());
    return out;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {   // the reader's diagnostics would drown the fuzzer's own output
        rt::app::setTraceSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    const rt::codec::ByteView rest(data + 1, size - 1);
    const rt::codec::Bytes container =
        (mode & 1) ? rt::codec::Bytes(rest.begin(), rest.end()) : signedContainer(rest, char('0' + (mode >> 2) % 4));
    KeyArray keys;
    keys.setValue("author", "fuzz");
    keys.setValue("data", rt::codec::Base64::encode(container));
    try {
        ItemBitmap item;
        if (item.loadFrom(keys, (mode & 2) != 0)) {
            // What a player would ask of a loaded item.
            for (int when = -1; when < 4; ++when) item.getFitRect(when);
            item.getLayoutIndex(false);
            item.getLayoutIndex(true);
            item.getMaterial(0, 0, true);
            item.getGroundPos(true);
            item.clone()->equals(item);
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
