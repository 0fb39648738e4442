/*
 * Checks the item container from both sides: the bytes the test writer produces, and what
 * ItemBitmap makes of good, damaged and unusual ones. The usual path starts from an
 * ItemWriter::Item, which is serialised to a payload, compressed, masked, given a checksum,
 * encoded as Base64 text and passed to loadFrom inside a KeyArray. One test pins the writer to
 * bytes laid out by hand, which lets the others rely on it for input. Failures come in two kinds,
 * a false result with lastError set or a std::runtime_error. The last two tests cover items made
 * from a picture and the refusal of addresses that are not web ones.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "item/ItemBitmap.h"
#include "item/frame/ItemFrame.h"
#include "rt/codec/Base64.h"
#include "rt/codec/Crc32.h"
#include "rt/codec/Zlib.h"
#include "support/ItemWriter.h"

namespace {

using testsupport::ItemWriter;

// The item exists before loading, so lastError can be read after a failed load as well.
struct Loaded {
    std::shared_ptr<ItemBitmap> item = std::make_shared<ItemBitmap>();
    bool ok = false;
};

// A load that throws passes straight through here; only the true or false outcome ends up in ok.
Loaded load(const ItemWriter::Item& spec, bool skipbmp = false) {
    Loaded l;
    l.ok = l.item->loadFrom(ItemWriter::keys(spec), skipbmp);
    return l;
}

// Bypasses the writer's own key set, so that any text, even an empty or malformed one, can stand
// as the data.
KeyArray keysWithData(const std::string& data) {
    KeyArray keys;
    keys.setValue("author", "a");
    keys.setValue("data", data);
    return keys;
}

// The smallest complete item, written out by hand from the format's tables: a 1 by 1 canvas,
// one colour, one bank picture, one material of one layer, sequence 0 only, one alpha, and a
// version-202 container, so no object block.
TEST(ItemContainer, WriterMatchesTheFormatByteForByte) {
    ItemWriter::Item item;
    item.version = "202";
    item.width = item.height = 1;
    item.palettes = {{{10, 20, 30}}};
    item.alphas = {200};
    item.bank = {{1, 1, {0}}};
    item.materials = {{{"L", true, 0, 0, 0}}};
    item.sequences = {ItemWriter::Sequence{}};
    item.sequences[0].frames = {ItemWriter::Frame{0, true, 0, 50}};
    const std::string ini = "[Common]\nColors=1\nHeight=1\nLastWhen=0\nMaterials=1\nOtherColors=0\nWidth=1\n";
    // The settings text is preceded by its length as a little-endian 32-bit number. It is 72 bytes
    // long here, so the first byte holds all of it and the other three are 0.
    std::vector<uint8_t> expected = {uint8_t(ini.size()), 0, 0, 0};
    expected.insert(expected.end(), ini.begin(), ini.end());
    const std::vector<uint8_t> rest = {
        10, 20, 30,                       // palette 0: one entry, red green blue
        1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0,   // bank: count 1; width 1, height 1, pixel 0
        1, 0, 0, 0,                       // material 0: one layer
        1, 0, 0, 0, 'L', 1, 0, 0, 0, 0,   // name "L", visible, bank index 0
        0, 0, 0, 0, 0, 0, 0, 0,           // x 0, y 0
        108, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // sequence: fver 108, not repeated, index 0, count 0
        0, 0, 0, 0, 0,                    // se 0, not looping (the container's version is above 100)
        1, 0, 0, 0,                       // one record
        0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 50, 0, 0, 0,   // IMAGE, enabled, material 0, not mirrored, 50 ms
        200,                              // alpha of entry 0
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    const rt::codec::Bytes payload = ItemWriter::payload(item);
    EXPECT_EQ(payload, rt::codec::Bytes(expected.begin(), expected.end()));

    const rt::codec::Bytes container = ItemWriter::container(item);
    // The header is 19 bytes: 12 of signature, 3 version digits, then the checksum in bytes 15 to
    // 18.
    EXPECT_EQ(std::string(container.begin(), container.begin() + 15), "QuorvaneIcon202");
    const rt::codec::ByteView masked = rt::codec::ByteView(container).subspan(19);
    // The checksum covers the masked bytes, not the compressed ones beneath, so a writer has to
    // compress, mask and only then compute it.
    const uint32_t crc = rt::codec::Crc32::of(masked);
    // The top byte is widened to uint32_t first, because shifting a value of 128 or more left by
    // 24 does not fit a signed int.
    EXPECT_EQ(container[15] | container[16] << 8 | container[17] << 16 | uint32_t(container[18]) << 24, crc);
    rt::codec::Bytes unmasked(masked.begin(), masked.end());
    // XOR with the same byte undoes itself, so masking and unmasking are one operation.
    for (uint8_t& b : unmasked) b ^= ItemBitmap::scramble;
    EXPECT_EQ(rt::codec::Zlib::inflate(unmasked), payload);

    const Loaded l = load(item);
    ASSERT_TRUE(l.ok) << l.item->lastError;
    EXPECT_EQ(l.item->colors.size(), 1u);
    // Alpha comes first: 200 is C8, and the palette entry 10, 20, 30 is 0A, 14, 1E.
    EXPECT_EQ(l.item->getMaterial(0, 0)->getPixel32(0, 0), 0xC80A141Eu);
}

TEST(ItemContainer, EveryBlockRoundTrips) {
    ItemWriter::Item spec = ItemWriter::sample(24, 20, ItemBitmap::ICON_TYPE_HIGHGRADE);
    // The values differ from one another where possible, so that two swapped fields would show up.
    spec.settings = {{"Type", "1"}, {"Name", "箱"}, {"Content", "説明<BR>二行"}, {"Mode", "3"}, {"JustSize", "1"},
                     {"LeftSpace", "2"}, {"RightSpace", "3"}, {"BottomSpace", "1"}, {"BasePos", "4"}, {"Tall", "9"},
                     {"CharaX", "5"}, {"CharaY", "6"}, {"IndexOnLayout0", "1"}, {"Group", "g"}, {"SkipOnFirst", "1"},
                     {"FlipDisabled", "1"}, {"CharaCond", "2"}, {"CharaCondTag", "t"}, {"CharaCondDir1", "1"},
                     {"CharaCondDir3", "1"}, {"CharaCondObjDir", "2"}};
    // The sample has three sequences, and a copy of one fills the last slot. Copying an element of
    // the same vector is allowed even if push_back has to reallocate.
    spec.sequences.push_back(spec.sequences[1]);   // all four
    spec.objects.push_back(spec.objects[0]);
    spec.objects[1].name = "second";
    spec.objects[1].farSide = true;
    // The first flag is read as imageFlipDisabled and the third as freeOnTransparent.
    spec.objects[1].flags = {true, false, true, false};
    const Loaded l = load(spec);
    ASSERT_TRUE(l.ok) << l.item->lastError;
    const ItemBitmap& item = *l.item;
    EXPECT_EQ(item.author, "maker");
    EXPECT_EQ(item.authorName, "maker name");
    EXPECT_EQ(item.authorScreenName, "maker_screen");
    EXPECT_EQ(item.name, "箱");
    EXPECT_EQ(item.note, "説明<BR>二行");
    EXPECT_EQ(item.width, 24);
    EXPECT_EQ(item.height, 20);
    EXPECT_EQ(item.iconType, 1);
    EXPECT_EQ(item.itemType, 3);
    EXPECT_TRUE(item.justSize);
    EXPECT_EQ(item.leftSpace, 2);
    EXPECT_EQ(item.rightSpace, 3);
    EXPECT_EQ(item.bottomSpace, 1);
    EXPECT_EQ(item.basePos, 4);
    EXPECT_EQ(item.tall, 9);
    EXPECT_TRUE(item.charaBasePos.equals(IntPoint(5, 6)));
    // Only IndexOnLayout0 was written; the slot without a setting reads as -1.
    EXPECT_EQ(item.indexOnLayout, (std::vector<int32_t>{1, -1}));
    EXPECT_EQ(item.group, "g");
    EXPECT_TRUE(item.skipOnFirst);
    EXPECT_TRUE(item.flipDisabled);
    EXPECT_EQ(item.charaCond, 2);
    EXPECT_EQ(item.charaCondTag, "t");
    // Each direction has its own setting, and the reader joins them into one bit mask: Dir1 and
    // Dir3 give these two bits.
    EXPECT_EQ(item.charaCondDirs, ItemBitmap::CHARA_ACTION_COND_DIR_BR | ItemBitmap::CHARA_ACTION_COND_DIR_BL);
    EXPECT_EQ(item.charaCondObjDir, 2);

    ASSERT_EQ(item.colors.size(), 2u);
    EXPECT_EQ(item.colors[1].getRGB(1)->getPixel(), 0xFFE65046u);
    // Entries from 128 up have built-in colours that the palette data does not replace; only their
    // alpha is read. Entry 255 therefore keeps its colour 3CBDBD although its alpha is 0.
    EXPECT_EQ(item.colors[0].getRGB(128)->getPixel(), 0xFFA0A0FFu);   // the fixed entries, alpha from the data
    EXPECT_EQ(item.colors[1].getRGB(129)->getPixel(), 0xFF8888C3u);
    EXPECT_EQ(item.colors[0].getRGB(255)->getPixel(), 0x003CBDBDu);
    ASSERT_EQ(item.length(), 2);
    EXPECT_EQ(item.pixelEmpty, (std::vector<bool>{false, false}));
    for (int when = 0; when < 4; ++when) EXPECT_GT(item.frames[size_t(when)].length(), 0) << when;
    EXPECT_TRUE(item.frames[0].repeated);
    EXPECT_EQ(item.frames[1].getItem(0)->materialIndex(), 1);
    ASSERT_EQ(item.objFrames.length(), 2);
    EXPECT_EQ(item.objFrames.getItem(0).name, "sparkle");
    EXPECT_TRUE(item.objFrames.getItem(0).genRect.isEqual(Rect(-4, -4, 4, 4)));
    EXPECT_EQ(item.objFrames.getItem(0).trackYMin, -30);
    EXPECT_EQ(item.objFrames.getItem(0).trackAddY, 5);
    EXPECT_TRUE(item.objFrames.getItem(1).farSide);
    EXPECT_TRUE(item.objFrames.getItem(1).imageFlipDisabled);
    EXPECT_TRUE(item.objFrames.getItem(1).freeOnTransparent);
    // Compares addresses: the lookup must return the stored definition itself, not a copy.
    EXPECT_EQ(item.objFrames.findFromName("second"), &item.objFrames.getItem(1));
    EXPECT_EQ(item.materials().size(), 2u);
    EXPECT_EQ(item.materials()[1].size(), 2u);

    // The model alone: the same fields, no pixels and no bitmaps.
    const Loaded bare = load(spec, true);
    ASSERT_TRUE(bare.ok);
    EXPECT_EQ(bare.item->name, "箱");
    EXPECT_TRUE(bare.item->pixelEmpty.empty());
    EXPECT_EQ(bare.item->getMaterial(0, 0), nullptr);
    EXPECT_EQ(bare.item->getItem(1).items.size(), 2u);   // not merged
    EXPECT_EQ(bare.item->getItem(1).items[0].width(), 24);
    EXPECT_TRUE(bare.item->getItem(1).items[0].dib.isEmpty());
}

// Overrides one entry of the settings text while the rest of the payload stays that of the sample.
// A count that is out of range must therefore be refused before it is used to read anything.
ItemWriter::Item withSetting(const char* key, const char* value) {
    ItemWriter::Item item = ItemWriter::sample(16, 16);
    item.settings[key] = value;
    return item;
}

// Each failure the reader tests for: false, with its message in lastError and the authors kept.
TEST(ItemContainer, DamagedContainersFailWithTheirMessage) {
    const std::string good = ItemWriter::data(ItemWriter::sample());
    rt::codec::Bytes flipped = rt::codec::Base64::decode(good);
    // Byte 40 lies behind the 19-byte header, so the signature and version still pass and only the
    // checksum differs.
    flipped[40] ^= 1;
    const std::string flippedData = rt::codec::Base64::encode(flipped);
    // The decoded temporary lives until the end of the full expression, so the view into it is
    // still valid while the checksum is computed.
    const uint32_t storedCrc = rt::codec::Crc32::of(rt::codec::ByteView(rt::codec::Base64::decode(good)).subspan(19));
    // Eight hex digits and the terminating zero. The %x format does not pad, and the expected
    // message is unpadded in the same way.
    char storedHex[9], currentHex[9];
    snprintf(storedHex, sizeof storedHex, "%x", storedCrc);
    snprintf(currentHex, sizeof currentHex, "%x", rt::codec::Crc32::of(rt::codec::ByteView(flipped).subspan(19)));
    // 199 and 204 lie just outside the accepted versions. Text that is not a number counts by its
    // leading digits, so "2x3" is 2 and "abc" is 0.
    auto withVersion = [](const char* v) {
        ItemWriter::Item item = ItemWriter::sample();
        item.version = v;
        return ItemWriter::data(item);
    };
    // Wraps a payload in a container with a correct checksum, so that the failure comes from the
    // payload itself.
    auto raw = [](const rt::codec::Bytes& payload) { return rt::codec::Base64::encode(ItemWriter::container(payload)); };
    ItemWriter::Bytes shortIni;
    // Announces 50 bytes of settings but supplies only the 9 of the section line.
    shortIni.i32(50).raw(rt::codec::bytesOf("[Common]\n"));
    ItemWriter::Bytes negativeIni;
    // A negative length must be caught too; taken as unsigned it would become a huge one.
    negativeIni.i32(-1);
    const struct {
        std::string data;
        std::string message;
    } cases[] = {
        {"", "data is empty"},
        {rt::codec::Base64::encode(rt::codec::bytesOf("QuorvaneIcoX203abcdefgh")), "signature is not correct"},
        {withVersion("199"), "ver is 199"},
        {withVersion("204"), "ver is 204"},
        {withVersion("2x3"), "ver is 2"},
        {withVersion("abc"), "ver is 0"},
        {flippedData, std::string("crc is ") + storedHex + " current is " + currentHex + " buffsize is " +
                          std::to_string(flipped.size() - 19) + " data is " + std::to_string(flippedData.size())},
        {raw(shortIni.data()), "data is not enough"},
        {raw(negativeIni.data()), "data is not enough"},
        {ItemWriter::data(withSetting("Colors", "257")), "colors is out of range"},
        {ItemWriter::data(withSetting("Colors", "-1")), "colors is out of range"},
        {ItemWriter::data(withSetting("OtherColors", "256")), "othercolors is out of range"},
        {ItemWriter::data(withSetting("OtherColors", "-3")), "othercolors is out of range"},
        {ItemWriter::data(withSetting("LastWhen", "4")), "lastwhen is out of range"},
        {ItemWriter::data(withSetting("Width", "4097")), "size is out of range"},
        {ItemWriter::data(withSetting("Height", "-1")), "size is out of range"},
        {ItemWriter::data(withSetting("Width", "0")), "size is out of range"},
        {ItemWriter::data(withSetting("Materials", "-1")), "materials is out of range"},
        {ItemWriter::data(withSetting("Materials", "2000000000")), "materials is out of range"},
        {[] {
             // Each side is at the allowed 4096, so the size check passes, but five materials come
             // to 5 * 4096 * 4096 = 83,886,080 pixels. Without pictures or layers the test data
             // stays small, and the total has to be refused from the header values alone.
             ItemWriter::Item item = ItemWriter::sample(4096, 4096);
             item.bank.clear();
             item.materials.assign(5, {});
             return ItemWriter::data(item);
         }(),
         "item is too large"},
    };
    for (const auto& c : cases) {
        ItemBitmap item;
        // Every case also carries author fields, which the loader must store before it can fail on
        // the data.
        KeyArray keys = keysWithData(c.data);
        keys.setValue("author_name", "kept");
        EXPECT_FALSE(item.loadFrom(keys)) << c.message;
        EXPECT_EQ(item.lastError, c.message);
        EXPECT_EQ(item.author, "a");
        EXPECT_EQ(item.authorName, "kept");
    }
}

// The failures that cannot be read past: thrown, never read beyond the data.
TEST(ItemContainer, UnreadableContainersThrow) {
    rt::codec::Bytes notZlib = ItemWriter::container(rt::codec::Bytes{1, 2, 3});
    // After unmasking every byte is 0x55, which cannot begin a zlib stream: its low four bits are
    // 5 where the deflate method needs 8.
    for (size_t i = 19; i < notZlib.size(); ++i) notZlib[i] = uint8_t(0x55 ^ ItemBitmap::scramble);
    const uint32_t crc = rt::codec::Crc32::of(rt::codec::ByteView(notZlib).subspan(19));
    // The checksum is recomputed and stored low byte first. Otherwise the load would stop at the
    // mismatch and return false without reaching the decompressor.
    for (int i = 0; i < 4; ++i) notZlib[size_t(15 + i)] = uint8_t(crc >> (8 * i));
    ItemWriter::Item newerBlock = ItemWriter::sample();
    // Version 100 of the object block is read in a later test, while 102 is refused by an
    // exception asking for a newer program.
    newerBlock.objectVersion = 102;
    const rt::codec::Bytes whole = ItemWriter::payload(ItemWriter::sample());
    const struct {
        std::string what;
        std::string data;
        std::string message;
    } cases[] = {
        {"shorter than the header", rt::codec::Base64::encode(rt::codec::bytesOf("QuorvaneIcon203")), "data is too short"},
        {"no zlib stream", rt::codec::Base64::encode(notZlib), ""},
        {"not Base64", "!!!!", ""},
        {"object block too new", ItemWriter::data(newerBlock), "最新版のプログラムに更新してください"},
        {"payload cut short",
         rt::codec::Base64::encode(ItemWriter::container(rt::codec::Bytes(whole.begin(), whole.end() - 10))), "End of data"},
    };
    // An empty message means that the exception type alone is checked. An exception of another
    // type is not caught here and fails the test.
    for (const auto& c : cases) {
        ItemBitmap item;
        try {
            item.loadFrom(keysWithData(c.data));
            ADD_FAILURE() << c.what << " did not throw";
        } catch (const std::runtime_error& e) {
            if (!c.message.empty()) {
                EXPECT_EQ(std::string(e.what()), c.message) << c.what;
            }
        }
    }
    // Cut at every length, the payload fails cleanly: a message or an error, never a crash.
    for (size_t cut = 0; cut < whole.size(); cut += 7) {
        ItemBitmap item;
        const std::string data = rt::codec::Base64::encode(ItemWriter::container(rt::codec::Bytes(whole.begin(), whole.begin() + cut)));
        try {
            EXPECT_FALSE(item.loadFrom(keysWithData(data))) << cut;
        } catch (const std::runtime_error&) {
        }
    }
}

TEST(ItemContainer, CountsAndVersionsShapeWhatIsRead) {
    ItemWriter::Item onlyFront = ItemWriter::sample();
    // Only the first sequence is written; the slots of the others still exist but hold no records.
    onlyFront.sequences.resize(1);
    const Loaded front = load(onlyFront);
    ASSERT_TRUE(front.ok) << front.item->lastError;
    EXPECT_GT(front.item->frames[0].length(), 0);
    EXPECT_EQ(front.item->frames[1].length(), 0);

    ItemWriter::Item none = ItemWriter::sample();
    none.sequences.clear();
    const Loaded noSequences = load(none);
    ASSERT_TRUE(noSequences.ok) << noSequences.item->lastError;
    for (const ItemFrames& f : noSequences.item->frames) EXPECT_EQ(f.length(), 0);

    ItemWriter::Item noColours = ItemWriter::sample();
    // Two palettes without entries, and no alphas. Ordinary entries become 0, the built-in ones
    // keep their colour with alpha 0, and so every pixel comes out transparent.
    noColours.palettes = {{}, {}};
    noColours.alphas.clear();
    const Loaded clear = load(noColours);
    ASSERT_TRUE(clear.ok) << clear.item->lastError;
    EXPECT_EQ(clear.item->colors[1].getRGB(0)->getPixel(), 0u);
    EXPECT_EQ(clear.item->colors[1].getRGB(128)->getPixel(), 0x00A0A0FFu);
    EXPECT_EQ(clear.item->getMaterial(1, 0)->getPixel32(5, 5), 0u);

    ItemWriter::Item few = ItemWriter::sample();
    // Palette and alphas both end at entry 127. The entries behind them get alpha 0 rather than a
    // value left over or read past the end.
    for (auto& p : few.palettes) p.resize(128);
    few.alphas.assign(128, 255);
    const Loaded partial = load(few);
    ASSERT_TRUE(partial.ok);
    EXPECT_EQ(partial.item->colors[0].getRGB(127)->rgbReserved, 255);
    EXPECT_EQ(partial.item->colors[0].getRGB(128)->rgbReserved, 0);
    EXPECT_EQ(partial.item->colors[0].getRGB(255)->rgbReserved, 0);

    ItemWriter::Item older = ItemWriter::sample();
    older.version = "202";
    ItemWriter::Bytes block;   // bytes that would make an object block in a version-203 container
    // These two numbers would be read as block version 101 with one object. A version-202
    // container has no such block, so the extra bytes must be ignored and not cause a failure.
    block.i32(101).i32(1);
    older.trailing = block.data();
    const Loaded oldItem = load(older);
    ASSERT_TRUE(oldItem.ok);
    EXPECT_EQ(oldItem.item->objFrames.length(), 0);

    ItemWriter::Item objects100 = ItemWriter::sample();
    objects100.objectVersion = 100;
    // Both fields are set in the specification but have no place in a version-100 block. Reading
    // them anyway would shift everything after them, so the reader has to leave their defaults.
    objects100.objects[0].farSide = true;   // not written at version 100
    objects100.objects[0].frames.se = 9;    // nor the sound fields
    const Loaded v100 = load(objects100);
    ASSERT_TRUE(v100.ok) << v100.item->lastError;
    EXPECT_FALSE(v100.item->objFrames.getItem(0).farSide);
    EXPECT_EQ(v100.item->objFrames.getItem(0).frames.se, 0);
}

TEST(ItemContainer, PictureMakesAOneMaterialItem) {
    rt::draw::BitmapData picture(3, 2, true);
    // One opaque pixel, one half-transparent and the rest untouched, to show that alpha survives
    // the conversion and that unset pixels stay 0.
    picture.setPixel32(0, 0, 0xFF0000FF);
    picture.setPixel32(2, 1, 0x80FF0000);
    ItemBitmap item;
    item.loadFromBitmapData(picture);
    EXPECT_EQ(item.width, 3);
    EXPECT_EQ(item.height, 2);
    EXPECT_EQ(item.length(), 1);
    EXPECT_EQ(item.colors.size(), 1u);
    // A picture brings no animation, so all the sequences are empty although a material exists.
    for (const ItemFrames& f : item.frames) EXPECT_EQ(f.length(), 0);
    EXPECT_EQ(item.getMaterial(0, 0)->getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_EQ(item.getMaterial(0, 0)->getPixel32(2, 1), 0x80FF0000u);
    EXPECT_EQ(item.getMaterial(0, 0)->getPixel32(1, 0), 0u);
}

TEST(ItemContainer, PicturesComeOnlyFromWebAddresses) {
    // A local file URL, a plain path, another network scheme and a script scheme: each must be
    // turned down by its form alone.
    for (const char* url : {"file:///etc/passwd", "/tmp/x.png", "ftp://example.test/x.png", "javascript:1"}) {
        ItemBitmap item;
        bool called = false;
        item.onLoaded = [&](ItemBitmap&) { called = true; };
        item.loadFromFile(url);
        // The refusal is complete when loadFromFile returns: nothing is pending, the error can be
        // read at once, and the loaded callback has not run.
        EXPECT_FALSE(item.loading()) << url;
        EXPECT_EQ(item.loadError(), "can not load a picture") << url;
        EXPECT_FALSE(called);
    }
}

}
