/*
 * Checks how AnimeFrameList reads animation streams, steps through time and measures, copies and
 * tiles its frames. Streams are described as ItemWriter structures, turned into bytes and loaded
 * through an ItemStream, and damaged ones are made by changing single bytes of a good stream. The
 * timing tests use frames of equal length, so that each expected index can be worked out by hand.
 * The last test skips the stream and builds its frame directly.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "anime/AnimeFrameList.h"
#include "item/ItemStream.h"
#include "support/ItemWriter.h"

namespace {

using testsupport::ItemWriter;

rt::draw::BitmapData picture(int w, int h, uint32_t argb) { return rt::draw::BitmapData(w, h, true, argb); }

// Passing no picture makes a frame that has to borrow one from an earlier frame.
ItemWriter::AnimeFrame framed(int32_t delay, std::optional<rt::draw::BitmapData> pic, int32_t word = -1) {
    ItemWriter::AnimeFrame f;
    f.delay = delay;
    f.picture = std::move(pic);
    f.pictureWord = word;
    return f;
}

void read(AnimeFrameList& list, const rt::codec::Bytes& bytes) {
    ItemStream stream(bytes);
    list.loadFromStream(stream);
}

// Returns the message of a failed load, or an empty string when it succeeds. Exceptions that
// aren't runtime errors pass through and fail the test.
std::string failure(const rt::codec::Bytes& bytes) {
    AnimeFrameList list;
    try {
        read(list, bytes);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(AnimeFrameList, EveryVersionReadsItsFields) {
    // The same content is written in each version, and a field the version doesn't have yet must
    // come out at its default: false, 0, or 255 for alpha. Version 102 thus keeps the repeat index
    // of 1 but gives 0 for the repeat count, which arrives with 106.
    for (int version = 100; version <= 106; ++version) {
        ItemWriter::AnimeStream s;
        s.version = version;
        s.autoRepeat = true;
        s.repeatCount = 4;
        s.repeatIndex = 1;
        ItemWriter::AnimeFrame f = framed(120, picture(3, 2, 0xFF102030));
        f.offsetX = 5;
        f.offsetY = -2;
        f.flag = 9;
        f.alpha = 77;
        s.frames = {f, framed(80, std::nullopt)};
        ItemWriter::Sequence seq;
        seq.frames = {ItemWriter::Frame(0, true, 0, 100)};
        s.sequences = {seq};
        AnimeFrameList list;
        int loaded = 0;
        list.onPictureLoaded = [&](AnimeFrameList&) { ++loaded; };
        read(list, ItemWriter::animeStream(s));
        SCOPED_TRACE(version);
        // One call for two frames, as the second brings no picture.
        EXPECT_EQ(loaded, 1);
        ASSERT_EQ(list.length(), 2);
        const AnimeFrame& a = list.getFrame(0);
        EXPECT_EQ(a.delay, 120);
        EXPECT_EQ(list.autoRepeat, version >= 101);
        EXPECT_EQ(list.repeatIndex, version >= 102 ? 1 : 0);
        EXPECT_EQ(list.repeatCount, version >= 106 ? 4 : 0);
        EXPECT_EQ(a.offsetX, version >= 101 ? 5 : 0);
        EXPECT_EQ(a.flag, version >= 103 ? 9 : 0);
        EXPECT_EQ(a.alpha, version >= 105 ? 77 : 255);
        ASSERT_TRUE(a.bitmapData());
        // The picture is 3 by 2, so this is its last pixel, and a wrong row length or order would
        // show here.
        EXPECT_EQ(a.bitmapData()->getPixel32(2, 1), 0xFF102030u) << "fully opaque without a mask";
        const AnimeFrame& b = list.getFrame(1);
        EXPECT_FALSE(b.isOwnBitmap());
        // The second frame shares the first one's bitmap, the same object and not an equal copy,
        // and takes its width from it.
        EXPECT_EQ(b.bitmapData(), a.bitmapData());
        EXPECT_EQ(b.width(), 3);
        EXPECT_EQ(list.frameIndex(), 0);
        EXPECT_FALSE(list.finished());
    }
}

TEST(AnimeFrameList, MasksGiveTransparency) {
    rt::draw::BitmapData pic = picture(4, 3, 0xFFAA0000);
    pic.setPixel32(1, 1, 0x0000FF00);
    ItemWriter::AnimeFrame f = framed(10, pic);
    f.withMask = true;
    ItemWriter::AnimeStream s;
    s.frames = {f};
    AnimeFrameList list;
    read(list, ItemWriter::animeStream(s));
    // Only the alpha is compared, because the colour under a fully transparent pixel doesn't
    // matter. The opaque pixel below has to come back whole.
    EXPECT_EQ(list.getFrame(0).bitmapData()->getPixel32(1, 1) >> 24, 0u);
    EXPECT_EQ(list.getFrame(0).bitmapData()->getPixel32(0, 0), 0xFFAA0000u);
}

TEST(AnimeFrameList, BadStreamsFailWithTheirMessage) {
    ItemWriter::AnimeStream s;
    s.frames = {framed(10, picture(2, 2, 0xFF000000))};
    // The nearest numbers outside the range of 100 to 106.
    for (int v : {107, 99}) {
        s.version = v;
        rt::codec::Bytes bytes = ItemWriter::animeStream(s);
        // The header has ten letters and three digits. 99 is written with two, so a zero at
        // position 10 keeps the length right and the failure is about the version alone.
        if (v == 99) bytes.insert(bytes.begin() + 10, '0');   // "AnimeFrame099"
        EXPECT_EQ(failure(bytes), AnimeFrameList::ERROR_VERSION) << v;
    }
    s.version = 106;
    rt::codec::Bytes bytes = ItemWriter::animeStream(s);
    rt::codec::Bytes wrong = bytes;
    wrong[0] = 'a';
    EXPECT_EQ(failure(wrong), AnimeFrameList::ERROR_SIGNATURE);
    wrong = bytes;
    // The last of the three version digits, so the text reads "AnimeFrame10x".
    wrong[12] = 'x';
    EXPECT_EQ(failure(wrong), AnimeFrameList::ERROR_VERSION);
    EXPECT_EQ(failure(rt::codec::Bytes(bytes.begin(), bytes.end() - 3)), "End of data");

    // A picture whose declared size is smaller than its BMP claims is read only from that slice.
    rt::codec::Bytes shortSlice = bytes;
    // Comes to 42, where the picture's size begins. The low byte is stored first, so the two
    // writes below make it 30, which ends inside the 54 bytes of BMP headers.
    const size_t word = 13 + 1 + 4 + 4 + 4 + 4 + 8 + 4;   // header, count, delay, offsets, flag
    shortSlice[word] = 30;
    shortSlice[word + 1] = 0;
    EXPECT_NE(failure(shortSlice), "");
    // A huge frame count ends at the data's end, without a huge allocation.
    rt::codec::Bytes many = bytes;
    // The frame count takes bytes 22 to 25, and this is its highest byte. A count of 1 becomes
    // 0x7F000001, over two thousand million frames.
    many[13 + 1 + 4 + 4 + 3] = 0x7F;
    EXPECT_EQ(failure(many), "End of data");
}

TEST(AnimeFrameList, TimingAndRepeats) {
    auto listOf = [](int frames, bool repeat, int32_t count, int32_t index) {
        ItemWriter::AnimeStream s;
        s.autoRepeat = repeat;
        s.repeatCount = count;
        s.repeatIndex = index;
        for (int i = 0; i < frames; ++i) s.frames.push_back(framed(100, picture(1, 1, 0xFF000000u | uint32_t(i))));
        auto list = std::make_unique<AnimeFrameList>();
        read(*list, ItemWriter::animeStream(s));
        return list;
    };
    auto once = listOf(3, false, 0, 0);
    // 250 uses up two frames of 100 and leaves 50 spent on the third. Another 100 runs past its
    // end: the list finishes but stays on frame 2, so update returns false.
    EXPECT_TRUE(once->update(250));
    EXPECT_EQ(once->frameIndex(), 2);
    EXPECT_FALSE(once->update(100));
    EXPECT_TRUE(once->finished());
    EXPECT_EQ(once->frameIndex(), 2);

    auto exact = listOf(3, false, 0, 0);
    // A delay used up exactly already moves on to the next frame.
    EXPECT_TRUE(exact->update(100));
    EXPECT_EQ(exact->frameIndex(), 1);
    EXPECT_EQ(exact->delay(), 100);

    auto repeats = listOf(3, true, 2, 1);
    std::vector<int> shown{repeats->frameIndex()};
    // The limit of 20 ends the loop if the list never finishes.
    while (!repeats->finished() && shown.size() < 20) {
        repeats->update(100);
        shown.push_back(repeats->frameIndex());
    }
    // The first pass is 0, 1, 2, followed by two repeats from index 1. The closing 2 is the update
    // that finishes without changing the frame.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 1, 2, 1, 2, 2}));

    auto single = listOf(1, true, 0, 0);
    // With repeat on and a count of 0, a single frame neither changes nor ends, however much time
    // passes.
    EXPECT_FALSE(single->update(100000));
    EXPECT_FALSE(single->finished());

    auto badIndex = listOf(2, true, 0, -5);
    // 200 passes both frames, so the list has to go back to the repeat index, and -5 becomes 0.
    badIndex->update(200);
    EXPECT_EQ(badIndex->frameIndex(), 0) << "a repeat index outside the list is clamped";
}

TEST(AnimeFrameList, ExtentsAndClones) {
    AnimeFrameList list;
    EXPECT_EQ(list.width(), 0);
    AnimeFrame& f = list.addFrame();
    f.setBitmapData(std::make_shared<rt::draw::BitmapData>(picture(10, 4, 0xFF000000)));
    f.offsetX = 5;
    // The extent counts from the origin: 5 of offset and 10 of picture make 15. A negative offset
    // doesn't shrink it, so -5 gives 10 and not 5.
    EXPECT_EQ(list.width(), 15);
    f.offsetX = -5;
    EXPECT_EQ(list.width(), 10);
    EXPECT_EQ(list.height(), 4);
    auto copy = list.clone();
    EXPECT_TRUE(copy->getFrame(0).equals(list.getFrame(0)));
    // The clone has a bitmap of its own, so drawing on one leaves the other as it was.
    EXPECT_NE(copy->getFrame(0).bitmapData(), f.bitmapData());

    int pieces = 0;
    f.offsetX = 0;
    f.customTileDraw(Rect(0, 0, 25, 4), 1, 0, 0, 0, 0, [&](AnimeFrame&, const auto&, const auto&) { ++pieces; });
    // Tiles 10 wide start at 0, 10 and 20, and the last covers the remaining 5. The offset was set
    // back to 0 first to keep this count simple.
    EXPECT_EQ(pieces, 3);
    f.customTileDraw(Rect(0, 0, 25, 4), 3, 0, 0, 0, 0, [&](AnimeFrame&, const auto&, const auto&) { ++pieces; });
    f.customTileDraw(Rect(0, 0, 25, 4), 0, 0, 0, 0, 0, [&](AnimeFrame&, const auto&, const auto&) { ++pieces; });
    // The first call has already counted 3. What matters here is that the other two return at all.
    EXPECT_GE(pieces, 3) << "zooms above 1 and of 0 end";
}

}
