#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "general/KeyArray.h"
#include "rt/draw/BitmapData.h"
#include "general/Rect.h"
#include "rt/codec/Bytes.h"

namespace testsupport {

// Writes item data containers for tests, benchmarks and fuzz seeds, from a plain description
// of the item: the little-endian payload (INI settings, palettes, picture bank, materials,
// sequences, alphas, object block), deflated, masked, signed with its version and CRC-32, and
// Base64 for an item record.
class ItemWriter {
public:
    // Little-endian byte building, with strings as int32 length and Shift-JIS bytes.
    class Bytes {
    public:
        Bytes& i32(int32_t v);
        Bytes& u8(uint8_t v);
        Bytes& f64(double v);
        Bytes& str(const std::string& utf8);
        Bytes& rect(const Rect& r);
        Bytes& raw(rt::codec::ByteView b);
        const rt::codec::Bytes& data() const { return _data; }

    private:
        rt::codec::Bytes _data;
    };

    struct Option {
        int32_t jumpType = 0;
        std::string jumpTo;
        std::string text;
    };

    // One frame record: its type, enabled flag and fields, written as its record format asks for
    // the sequence's fver (fields a version leaves out are not written).
    struct Frame {
        Frame(int type = 0, bool enabled = true, int32_t number = 0, int32_t number2 = 0, bool flag = false,
              std::string text = "", std::string text2 = "")
            : type(type), enabled(enabled), number(number), number2(number2), flag(flag), text(std::move(text)),
              text2(std::move(text2)) {}

        int type = 0;
        bool enabled = true;
        int32_t number = 0;          // IMAGE material, REPEATPOINT pass count, JUMP condition type, MARK type, OPACITY level
        int32_t number2 = 0;         // IMAGE / MESSAGE delay, REPEATPOINT highest count, OPACITY time
        bool flag = false;           // IMAGE mirror, GENERATE stop
        std::string text;            // GENERATE object, MESSAGE text, names, JUMP target, GROUP
        std::string text2;           // JUMP condition value
        int32_t optionVersion = 100;
        std::vector<Option> options;
    };

    struct Sequence {
        int32_t fver = 108;
        bool repeated = false;
        int32_t repeatIndex = 0;
        int32_t repeatCount = 0;
        int32_t se = 0;
        bool seRepeated = false;
        std::vector<Frame> frames;
        std::optional<int32_t> count;   // a stored record count other than frames.size()
        std::optional<int32_t> rawType; // a record type written in place of the first frame's
    };

    struct Picture {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint8_t> pixels;   // width * height indexes, rows from the top
    };

    struct Layer {
        std::string name;
        bool visible = true;
        int32_t bank = -1;   // negative: no picture and no place
        int32_t x = 0;
        int32_t y = 0;
    };

    struct Object {
        std::string name;
        Rect genRect{0, 0, 1, 1};
        double genAmount = 1;
        bool genOneTime = false;
        int32_t trackType = 0;
        std::array<double, 6> track{};   // x min, x max, y min, y max, add x, add y
        Rect clipRect{0, 0, 1, 1};
        std::array<bool, 4> flags{};     // image flip off, track flip off, free on transparent, free out of bounds
        bool farSide = false;
        Sequence frames;
    };

    using RGB = std::array<uint8_t, 3>;

    struct Item {
        std::string version = "203";
        int32_t width = 8;
        int32_t height = 8;
        std::map<std::string, std::string> settings;   // further keys, or these in place of the derived ones
        std::vector<std::vector<RGB>> palettes{{}};    // palette 0, then the others; each "Colors" entries
        std::vector<uint8_t> alphas;                   // "Colors" bytes
        std::vector<Picture> bank;
        std::vector<std::vector<Layer>> materials;
        std::vector<Sequence> sequences{Sequence{}, Sequence{}};   // 0 to LastWhen
        int32_t objectVersion = 101;
        std::vector<Object> objects;
        rt::codec::Bytes trailing;   // after the last block
    };

    static std::string iniText(const Item& item);
    static void writeSequence(Bytes& out, const Sequence& seq, int callerVersion);
    static rt::codec::Bytes payload(const Item& item);
    // Signature, the three version characters, CRC-32 and the masked zlib stream of the payload.
    static rt::codec::Bytes container(const rt::codec::Bytes& payload, const std::string& version = "203");
    static rt::codec::Bytes container(const Item& item) { return container(payload(item), item.version); }
    static std::string data(const Item& item);   // Base64 of the container
    static KeyArray keys(const Item& item, const std::string& author = "maker");
    // A portal record: its item section with id, author names and data.
    static std::string record(const Item& item, double id, const std::string& author = "maker");

    // A 24-bit BMP file of the bitmap's colours, or, with redFromAlpha, its mask: the alpha of
    // each pixel in the red channel.
    static rt::codec::Bytes bmp(const rt::draw::BitmapData& bitmap, bool redFromAlpha = false);

    // An animation-frame stream of the given version: the header fields it has, the frames and
    // sequence records written as ItemWriter::Sequence.
    struct AnimeFrame {
        int32_t delay = 100;
        int32_t offsetX = 0;
        int32_t offsetY = 0;
        int32_t flag = 0;
        std::optional<rt::draw::BitmapData> picture;   // none: pictureWord follows alone
        bool withMask = false;
        int32_t pictureWord = -1;                      // used when there is no picture
        int32_t alpha = 255;
    };
    struct AnimeStream {
        int version = 106;
        bool autoRepeat = false;
        int32_t repeatCount = 0;
        int32_t repeatIndex = 0;
        std::vector<AnimeFrame> frames;
        std::vector<Sequence> sequences;
    };
    static rt::codec::Bytes animeStream(const AnimeStream& stream);

    // A small finished item for fixtures: a w by h picture of two colours on a transparent
    // ground in palette 0, a red variation as palette 1, two materials shown in turn by the
    // front sequence, and an object definition.
    static Item sample(int32_t w = 24, int32_t h = 20, int type = 0);
    // The 40 by 32 sample whose front sequence also starts sparkles: small light squares (a
    // material at the frame's centre) that rise, drift and fade out, freed once transparent.
    static Item sparklingSample();
};

}
