// Fuzz target for the frame-sequence reader: sequences read one after another as an item
// container or an object block holds them. The first byte chooses the version of the container
// around them (100 without sound fields, 101, or an item container's 203). Refusals are
// std::runtime_error; anything else (a crash, a read past the end, a huge allocation) is a bug.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "item/ItemStream.h"
#include "item/frame/ItemFrame.h"
#include "item/frame/ItemFrames.h"
#include "rt/app/Application.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {   // the reader's diagnostics would drown the fuzzer's own output
        rt::app::setTraceSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    if (size < 1) return 0;
    static constexpr int VERSIONS[] = {100, 101, 203};
    const int version = VERSIONS[data[0] % 3];
    ItemStream stream(rt::codec::ByteView(data + 1, size - 1));
    try {
        while (stream.remaining() > 0) {
            ItemFrames frames;
            frames.loadFrom(stream, version);
            ItemFrames copy;
            copy.assign(frames);
            if (!copy.equals(frames)) __builtin_trap();
            for (const auto& f : frames.items) f->calcRepeatCount();
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
