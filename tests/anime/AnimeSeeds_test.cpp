// Writes the fuzz seeds of the animation-frame stream target from the writer when
// SPIDER_WRITE_ANIME_SEEDS names the repository's fuzz/corpus folder; otherwise checks that the
// committed seeds still read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "anime/AnimeFrameList.h"
#include "item/ItemStream.h"
#include "support/ItemWriter.h"

namespace {

using testsupport::ItemWriter;

// One small stream for each of three versions, in a fixed order. The position gives the file name,
// so a new version belongs at the end, or the existing files change their meaning.
std::vector<ItemWriter::AnimeStream> seeds() {
    std::vector<ItemWriter::AnimeStream> out;
    for (int version : {100, 103, 106}) {
        ItemWriter::AnimeStream s;
        s.version = version;
        s.autoRepeat = true;
        s.repeatCount = 2;
        rt::draw::BitmapData pic(3, 2, true, 0xFF336699);
        // One transparent pixel gives the mask something to hold in version 106.
        pic.setPixel32(0, 0, 0x00000000);
        ItemWriter::AnimeFrame a;
        a.picture = pic;
        a.withMask = version == 106;
        // Has no picture of its own, so reading it takes the path that borrows the earlier one.
        ItemWriter::AnimeFrame b;
        b.delay = 50;
        s.frames = {a, b};
        ItemWriter::Sequence seq;
        seq.frames = {ItemWriter::Frame(0, true, 0, 100), ItemWriter::Frame(4, true, 0, 0, false, "l")};
        // Of the versions used here, this leaves sequences to 106 alone.
        if (version >= 104) s.sequences = {seq};
        out.push_back(s);
    }
    return out;
}

TEST(AnimeSeeds, WriterSeedsForTheFuzzTarget) {
    const char* target = std::getenv("SPIDER_WRITE_ANIME_SEEDS");
    const std::filesystem::path corpus = std::filesystem::path(target ? target : TEST_SOURCE_DIR "/../fuzz/corpus") / "anime";
    const auto all = seeds();
    for (size_t i = 0; i < all.size(); ++i) {
        const std::filesystem::path path = corpus / ("stream" + std::to_string(i) + ".bin");
        if (target) {
            std::filesystem::create_directories(corpus);
            const rt::codec::Bytes bytes = ItemWriter::animeStream(all[i]);
            // The temporary file object closes at the end of this statement, so the read below
            // finds the bytes written.
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        // A missing file reads as no bytes, and the length check then fails with its path.
        std::ifstream in(path, std::ios::binary);
        const rt::codec::Bytes bytes(std::istreambuf_iterator<char>(in), {});
        ItemStream stream(bytes);
        AnimeFrameList list;
        EXPECT_NO_THROW(list.loadFromStream(stream)) << path;
        EXPECT_EQ(list.length(), 2) << path;
    }
}

}
