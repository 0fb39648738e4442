/*
 * Builds item files, their text records and related picture streams byte by byte, so tests can
 * feed them to the readers. payload() lays out the plain content from an Item, container()
 * compresses and masks it behind a signature, version and checksum, and data() turns that into
 * Base64 for keys() and record(). Version numbers decide which fields are written at each level,
 * so the same Item gives different layouts. The sample functions fill in complete items to start
 * from.
 */
#include "support/ItemWriter.h"

#include <bit>

#include "item/ItemBitmap.h"
#include "rt/codec/Base64.h"
#include "rt/codec/Crc32.h"
#include "rt/codec/ShiftJis.h"
#include "rt/codec/Zlib.h"

namespace testsupport {

using B = ItemWriter::Bytes;

// Writes the low byte first: 300 becomes 2C 01 00 00. The cast to unsigned makes negative values
// come out as two's complement, so -1 is four FF bytes.
B& B::i32(int32_t v) {
    for (int i = 0; i < 4; ++i) _data.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    return *this;
}

B& B::u8(uint8_t v) {
    _data.push_back(v);
    return *this;
}

B& B::f64(double v) {
    // Takes the bit pattern of the double unchanged and writes it low byte first, like the
    // integers.
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i) _data.push_back(uint8_t(bits >> (8 * i)));
    return *this;
}

B& B::str(const std::string& utf8) {
    const rt::codec::Bytes sjis = rt::codec::ShiftJis::fromUtf8(utf8);
    // The length counts the converted Shift_JIS bytes, not the UTF-8 ones: a full-width katakana
    // is 3 bytes in UTF-8 but 2 here.
    i32(int32_t(sjis.size()));
    return raw(sjis);
}

B& B::rect(const Rect& r) { return i32(r.left).i32(r.top).i32(r.right).i32(r.bottom); }

B& B::raw(rt::codec::ByteView b) {
    _data.insert(_data.end(), b.begin(), b.end());
    return *this;
}

namespace {

// Writes what follows the type number, which writeSequence() has already put out. The fields
// depend on the type and, for some types, on the sequence's own version.
void writeFrame(B& out, const ItemWriter::Frame& f, int fver) {
    out.u8(f.enabled);
    switch (f.type) {
    case 0: out.i32(f.number).u8(f.flag).i32(f.number2); break;
    case 1: out.str(f.text).u8(f.flag); break;
    case 2:
        out.str(f.text);
        // From this version on the options follow, led by their count; below it the text stands
        // alone.
        if (fver >= 105) {
            out.i32(f.number2).i32(f.optionVersion).i32(int32_t(f.options.size()));
            for (const auto& o : f.options) out.i32(0).i32(o.jumpType).str(o.jumpTo).str(o.text);
        }
        break;
    case 3:
        if (fver >= 106) out.i32(f.number);
        if (fver >= 107) out.str(f.text).i32(f.number2);
        break;
    case 4: case 12: out.str(f.text); break;
    case 6:
        out.str(f.text);
        if (fver >= 108) out.i32(f.number).str(f.text2);
        break;
    case 8:
        if (fver >= 107) out.str(f.text);
        break;
    case 9: out.i32(f.number); break;
    case 11: out.i32(f.number).i32(f.number2); break;
    default: break;   // SELECT, EXIT, BREAK and unknown types carry nothing
    }
}

}

// Two versions are at work: callerVersion, from the enclosing structure, decides whether the se
// fields appear, while seq.fver is written out and decides the layout of the frames.
void ItemWriter::writeSequence(B& out, const Sequence& seq, int callerVersion) {
    out.i32(seq.fver).u8(seq.repeated).i32(seq.repeatIndex).i32(seq.repeatCount);
    if (callerVersion >= 101) out.i32(seq.se).u8(seq.seRepeated);
    // A count that is set replaces the real number of frames in the output, but the loop still
    // writes every frame.
    out.i32(seq.count.value_or(int32_t(seq.frames.size())));
    for (size_t i = 0; i < seq.frames.size(); ++i) {
        // rawType changes only the type number written for the first frame; its fields still
        // follow the frame's real type.
        out.i32(i == 0 && seq.rawType ? *seq.rawType : seq.frames[i].type);
        writeFrame(out, seq.frames[i], seq.fver);
    }
}

std::string ItemWriter::iniText(const Item& item) {
    // The counts are taken from the item's own lists. There must be at least one palette, since
    // front() is read, and an item without sequences gets LastWhen=-1.
    std::map<std::string, std::string> keys = {
        {"Width", std::to_string(item.width)},
        {"Height", std::to_string(item.height)},
        {"Materials", std::to_string(item.materials.size())},
        {"Colors", std::to_string(item.palettes.front().size())},
        {"OtherColors", std::to_string(item.palettes.size() - 1)},
        {"LastWhen", std::to_string(int(item.sequences.size()) - 1)},
    };
    // Settings come last, so they can replace a computed value as well as add keys. The map puts
    // the lines in key order.
    for (const auto& [k, v] : item.settings) keys[k] = v;
    std::string text = "[Common]\n";
    for (const auto& [k, v] : keys) text += k + "=" + v + "\n";
    return text;
}

rt::codec::Bytes ItemWriter::payload(const Item& item) {
    int ver = 0;   // what the reader makes of the version characters
    // Reads at most three characters and stops at the first that is not a digit: \"203\" gives 203
    // and \"2x3\" gives 2.
    for (char c : item.version.substr(0, 3)) {
        if (c < '0' || c > '9') break;
        ver = ver * 10 + (c - '0');
    }
    B out;
    out.str(iniText(item));
    for (const auto& palette : item.palettes)
        for (const RGB& c : palette) out.u8(c[0]).u8(c[1]).u8(c[2]);
    out.i32(int32_t(item.bank.size()));
    // No pixel count is written, so the pixels of each picture must number exactly width times
    // height or everything after them shifts.
    for (const Picture& p : item.bank) out.i32(p.width).i32(p.height).raw(p.pixels);
    for (const auto& material : item.materials) {
        out.i32(int32_t(material.size()));
        for (const Layer& l : material) {
            out.str(l.name).u8(l.visible).i32(l.bank);
            // A layer with a negative bank has no position in the stream.
            if (l.bank >= 0) out.i32(l.x).i32(l.y);
        }
    }
    for (const Sequence& s : item.sequences) writeSequence(out, s, ver);
    out.raw(item.alphas);
    // Objects exist only from this version on. Their sequences are written against objectVersion,
    // not the item's version.
    if (ver >= 203) {
        out.i32(item.objectVersion).i32(int32_t(item.objects.size()));
        for (const Object& o : item.objects) {
            out.str(o.name).rect(o.genRect).f64(o.genAmount).u8(o.genOneTime).i32(o.trackType);
            for (double t : o.track) out.f64(t);
            out.rect(o.clipRect);
            for (bool f : o.flags) out.u8(f);
            if (item.objectVersion >= 101) out.u8(o.farSide);
            writeSequence(out, o.frames, item.objectVersion);
        }
    }
    out.raw(item.trailing);
    return out.data();
}

rt::codec::Bytes ItemWriter::container(const rt::codec::Bytes& payload, const std::string& version) {
    rt::codec::Bytes masked = rt::codec::Zlib::deflate(payload, 6);
    // Masking comes after compression and before the checksum, because the CRC below covers the
    // masked bytes.
    for (uint8_t& b : masked) b ^= ItemBitmap::scramble;
    B out;
    out.raw(rt::codec::bytesOf(ItemBitmap::signature)).raw(rt::codec::bytesOf(version));
    out.i32(int32_t(rt::codec::Crc32::of(masked))).raw(masked);
    return out.data();
}

std::string ItemWriter::data(const Item& item) { return rt::codec::Base64::encode(container(item)); }

KeyArray ItemWriter::keys(const Item& item, const std::string& author) {
    KeyArray keys;
    keys.setValue("author", author);
    keys.setValue("author_name", author + " name");
    keys.setValue("author_screen_name", author + "_screen");
    keys.setValue("data", data(item));
    return keys;
}

std::string ItemWriter::record(const Item& item, double id, const std::string& author) {
    // The id goes through an integer because std::to_string would write a double with six
    // decimals, 5 as 5.000000.
    return "[item]\nid=" + std::to_string(int64_t(id)) + "\nauthor=" + author + "\nauthor_name=" + author +
           " name\nauthor_screen_name=" + author + "_screen\ndata=" + data(item) + "\n";
}

// Makes an item with two palettes, two pictures, two materials, three sequences and one object.
// Width and height must be above 4, since the pictures are 4 smaller each way.
ItemWriter::Item ItemWriter::sample(int32_t w, int32_t h, int type) {
    Item item;
    item.width = w;
    item.height = h;
    item.settings["Type"] = std::to_string(type);
    item.settings["Name"] = "Sample<BR>item";
    // Entries 0 to 3: outline, body, highlight, shade; 256 colours so entry 255 takes its alpha.
    std::vector<RGB> base(256, RGB{0, 0, 0}), red(256, RGB{0, 0, 0});
    base[0] = {40, 40, 60};   base[1] = {90, 160, 230}; base[2] = {250, 250, 250}; base[3] = {50, 100, 170};
    red[0] = {60, 30, 30};    red[1] = {230, 80, 70};   red[2] = {255, 230, 200};  red[3] = {170, 40, 40};
    item.palettes = {base, red};
    item.alphas.assign(256, 255);
    item.alphas[255] = 0;
    // A rounded box with a light band, and the same box with the band lower down.
    for (int frame = 0; frame < 2; ++frame) {
        // The layers below place this picture at 2, 2, which leaves a margin of 2 on every side.
        Picture p{w - 4, h - 4, {}};
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const bool corner = (x == 0 || x == p.width - 1) && (y == 0 || y == p.height - 1);
                const bool edge = x == 0 || y == 0 || x == p.width - 1 || y == p.height - 1;
                // The band is two rows high and moves down by a third of the height: at height 28
                // it covers rows 2 and 3, then 11 and 12.
                const bool band = y == 2 + frame * (p.height / 3) || y == 3 + frame * (p.height / 3);
                // The order of the tests matters: a corner is also an edge, and must get the
                // transparent entry 255 before the outline is considered.
                p.pixels.push_back(corner ? 255 : edge ? 0 : band ? 2 : (x > p.width / 2 ? 3 : 1));
            }
        item.bank.push_back(p);
    }
    // The first material shows picture 0. The second shows picture 1 and also carries an invisible
    // layer.
    item.materials = {{{"body", true, 0, 2, 2}}, {{"body", true, 1, 2, 2}, {"hidden", false, 0, 0, 0}}};
    Sequence front;
    front.repeated = true;
    front.frames = {Frame{0, true, 0, 300}, Frame{0, true, 1, 300}};
    Sequence action;
    action.frames = {Frame{0, true, 1, 200, true}};
    item.sequences = {front, action, front};
    Object sparkle;
    sparkle.name = "sparkle";
    sparkle.genRect = Rect(-4, -4, 4, 4);
    sparkle.track = {-10, 10, -30, -20, 0, 5};
    sparkle.frames.frames = {Frame{0, true, 0, 100}};
    item.objects = {sparkle};
    return item;
}

ItemWriter::Item ItemWriter::sparklingSample() {
    Item item = sample(40, 32);
    item.bank.push_back({4, 4, std::vector<uint8_t>(16, 2)});
    item.materials.push_back({{"spark", true, 2, 18, 14}});
    // The frame's text is the name sample() gave the object. The third sequence began as a copy of
    // this one and stays without the frame.
    item.sequences[0].frames.insert(item.sequences[0].frames.begin(), Frame(1, true, 0, 0, false, "sparkle"));
    Object& spark = item.objects[0];
    spark.genAmount = 12;
    spark.genRect = Rect(-14, -10, 14, 4);
    spark.track = {-12, 12, -40, -30, 0, 6};
    spark.flags[2] = true;   // gone once transparent
    // The frames with number 2 match the index of the material added above, which shows the small
    // square.
    spark.frames.frames = {Frame(0, true, 2, 400), Frame(11, true, 0, 600), Frame(0, true, 2, 700)};
    return item;
}

rt::codec::Bytes ItemWriter::bmp(const rt::draw::BitmapData& bitmap, bool redFromAlpha) {
    const int w = bitmap.width(), h = bitmap.height();
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, so the stride is 16.
    const int stride = (w * 3 + 3) / 4 * 4;
    Bytes out;
    // The pixels start at byte 54, after the 14-byte file header and the 40-byte info header.
    out.u8('B').u8('M').i32(54 + stride * h).i32(0).i32(54);
    out.i32(40).i32(w).i32(h).u8(1).u8(0).u8(24).u8(0).i32(0).i32(stride * h).i32(2835).i32(2835).i32(0).i32(0);
    // A positive height in the header means the rows run from bottom to top.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t p = bitmap.getPixel32(x, y);
            // BMP stores blue, green, red. For a mask the alpha goes into red and the other two
            // stay 0.
            if (redFromAlpha) out.u8(0).u8(0).u8(uint8_t(p >> 24));
            else out.u8(uint8_t(p)).u8(uint8_t(p >> 8)).u8(uint8_t(p >> 16));
        }
        for (int pad = w * 3; pad < stride; ++pad) out.u8(0);
    }
    return out.data();
}

rt::codec::Bytes ItemWriter::animeStream(const AnimeStream& stream) {
    Bytes out;
    // The version is part of the signature text, as in AnimeFrame104, and the checks below add
    // fields as it rises.
    const std::string signature = "AnimeFrame" + std::to_string(stream.version);
    out.raw(rt::codec::bytesOf(signature));
    const int v = stream.version;
    if (v >= 101) out.u8(stream.autoRepeat);
    if (v >= 106) out.i32(stream.repeatCount);
    if (v >= 102) out.i32(stream.repeatIndex);
    out.i32(int32_t(stream.frames.size()));
    for (const AnimeFrame& f : stream.frames) {
        out.i32(f.delay);
        if (v >= 101) out.i32(f.offsetX).i32(f.offsetY);
        if (v >= 103) out.i32(f.flag);
        if (f.picture) {
            const rt::codec::Bytes picture = bmp(*f.picture);
            const rt::codec::Bytes mask = f.withMask ? bmp(*f.picture, true) : rt::codec::Bytes();
            // Both sizes come before both pictures; without a mask its size is 0 and no bytes
            // follow.
            out.i32(int32_t(picture.size())).i32(int32_t(mask.size())).raw(picture).raw(mask);
        } else {
            // Without a picture this one word stands where the picture size would be, and no mask
            // size is written.
            out.i32(f.pictureWord);
        }
        if (v >= 105) out.i32(f.alpha);
    }
    if (v >= 104) {
        out.i32(int32_t(stream.sequences.size()));
        for (const Sequence& s : stream.sequences) writeSequence(out, s, v);
    }
    return out.data();
}

}
