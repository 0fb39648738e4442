// Fuzz target for the animation-frame stream reader: signature, header, frames with their BMP
// pictures and masks, and the frame-sequence records after them. Refusals are
// std::runtime_error; anything else (a crash, a read past a picture's declared slice, a huge
// allocation) is a bug. A stream that reads is also timed and measured.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "anime/AnimeFrameList.h"
#include "item/ItemStream.h"
#include "rt/app/Application.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        rt::app::setTraceSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    ItemStream stream(rt::codec::ByteView(data, size));
    AnimeFrameList list;
    try {
        list.loadFromStream(stream);
    } catch (const std::runtime_error&) {
        return 0;
    }
    (void)list.width();
    (void)list.height();
    (void)list.getUnionRect();
    for (int i = 0; i < 64 && !list.finished(); ++i) list.update(37);
    auto copy = list.clone();
    for (int i = 0; i < list.length(); ++i)
        if (!copy->getFrame(i).equals(list.getFrame(i)) && list.getFrame(i).isOwnBitmap()) __builtin_trap();
    return 0;
}
