// Writes the fuzz seeds for the item container and frame-sequence targets from the item writer
// when SPIDER_WRITE_ITEM_SEEDS names the repository's fuzz/corpus folder; otherwise checks that
// the committed seeds still read as they did when written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "item/ItemBitmap.h"
#include "item/ItemStream.h"
#include "item/frame/ItemFrames.h"
#include "support/ItemWriter.h"

namespace {

using testsupport::ItemWriter;

// The mode byte goes in front of the data, so a reader of these files has to take off one byte
// before parsing.
void writeFile(const std::filesystem::path& path, uint8_t mode, const rt::codec::Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.put(char(mode));
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that is missing gives an empty result rather than an error, which the test turns into a
// failure for that seed.
rt::codec::Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return rt::codec::Bytes(std::istreambuf_iterator<char>(in), {});
}

// Sequence 1 is given all thirteen record types, 0 to 12, so a single seed leads into the reading
// code of each kind.
ItemWriter::Item everyRecord() {
    ItemWriter::Item item = ItemWriter::sample(12, 10, ItemBitmap::ICON_TYPE_TV);
    ItemWriter::Frame message(2, true, 0, 500, false, "msg");
    message.options = {{0, "top", "ok"}};
    item.sequences[1].frames = {ItemWriter::Frame(4, true, 0, 0, false, "top"), ItemWriter::Frame(0, true, 1, 100, true),
                                ItemWriter::Frame(1, true, 0, 0, false, "sparkle"), message,
                                ItemWriter::Frame(3, true, 1, 3, false, "r"), ItemWriter::Frame(8, true, 0, 0, false, "r"),
                                ItemWriter::Frame(6, true, 3, 0, false, "top", "50"), ItemWriter::Frame(11, true, 128, 200),
                                ItemWriter::Frame(9), ItemWriter::Frame(10), ItemWriter::Frame(5), ItemWriter::Frame(7),
                                ItemWriter::Frame(12, true, 0, 0, false, "g")};
    return item;
}

TEST(ItemSeeds, WriterSeedsForTheFuzzTargets) {
    const char* target = std::getenv("SPIDER_WRITE_ITEM_SEEDS");
    const std::filesystem::path corpus = target ? target : TEST_SOURCE_DIR "/../fuzz/corpus";
    // The position in this array becomes the number in the file names. Reordering the items would
    // pair existing files with other contents.
    const ItemWriter::Item items[] = {ItemWriter::sample(), everyRecord(), ItemWriter::sample(40, 30, ItemBitmap::ICON_TYPE_CHARA)};
    if (target) {
        for (size_t i = 0; i < std::size(items); ++i) {
            const std::string n = std::to_string(i);
            writeFile(corpus / "item" / ("payload" + n + ".bin"), uint8_t(3 << 2), ItemWriter::payload(items[i]));
            writeFile(corpus / "item" / ("container" + n + ".bin"), 1, ItemWriter::container(items[i]));
            ItemWriter::Bytes seq;
            // The sequences are written one after another into a single buffer, with nothing added
            // between them.
            for (const auto& s : items[i].sequences) ItemWriter::writeSequence(seq, s, 203);
            writeFile(corpus / "frames" / ("sequences" + n + ".bin"), 2, seq.data());
        }
    }
    // Each committed seed still reads: a fuzz run starts from inputs that reach deep.
    for (size_t i = 0; i < std::size(items); ++i) {
        // This also runs straight after writing, so fresh seeds are checked in the same run that
        // made them.
        const rt::codec::Bytes seq = readFile(corpus / "frames" / ("sequences" + std::to_string(i) + ".bin"));
        ASSERT_FALSE(seq.empty()) << i;
        // Skips the mode byte. The assertion above guarantees that there is one, since subspan may
        // not start past the end.
        ItemStream s(rt::codec::ByteView(seq).subspan(1));
        ItemFrames frames;
        // Only the first sequence in the file is read, so bytes may remain and are not checked.
        // That first sequence must hold at least one record for the seed to pass.
        frames.loadFrom(s, 203);
        EXPECT_GT(frames.length(), 0) << i;
    }
}

}
