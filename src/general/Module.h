#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "general/Rect.h"
#include "item/RGBQuad.h"
#include "rt/codec/Bytes.h"

namespace rt::draw {
class BitmapData;
class TextField;
}

// Static text, number and byte-data helpers shared by every part of the game.
//
// Byte data is read little-endian, as the item and animation data are written, from a buffer and
// a position that each reader moves on; a buffer that ends inside an item raises "End of data".
// Character positions in texts count Unicode characters of the UTF-8 text.
class Module final {
public:
    Module() = delete;

    static std::string readStringFromByteArray(rt::codec::ByteView buff, size_t& position);
    static Rect readRectFromByteArray(rt::codec::ByteView buff, size_t& position);

    // A colour stored with red in the low byte.
    static RGBQuad colorToRGB(uint32_t col);
    static void filterSepiaTone(rt::draw::BitmapData& bd);
    static void filterGrayscale(rt::draw::BitmapData& bd);

    // Removes every LF, CR and TAB wherever it stands, then the spaces (U+0020 only) at both ends.
    static std::string trimString(std::string_view str);
    // Splits at the first character that is any of the delimiter characters, which is dropped.
    static std::pair<std::string, std::string> token(std::string_view s, std::string_view delimita);
    static std::string deleteString(std::string_view src, int idx, int cnt);
    // S with src inserted before character idx.
    static std::string insertString(std::string_view src, std::string_view S, int idx);

    template <typename T>
    static std::vector<T> cloneArray(const std::vector<T>& src) { return src; }
    // Exactly len elements from idx on; positions past the end give default elements.
    template <typename T>
    static std::vector<T> copyArray(const std::vector<T>& src, int idx, int len) {
        std::vector<T> out(static_cast<size_t>(std::max(len, 0)));
        for (size_t i = 0; i < out.size(); ++i) {
            const long long at = static_cast<long long>(idx) + static_cast<long long>(i);
            if (at >= 0 && at < static_cast<long long>(src.size())) out[i] = src[static_cast<size_t>(at)];
        }
        return out;
    }
    template <typename K, typename V>
    static int countDictionaryKeys(const std::map<K, V>& dict) { return static_cast<int>(dict.size()); }

    // Reads a signed container from str at position into ms and returns its version. Throws
    // "Invalid data(100)" for a wrong signature, "Invalid data(103)" for a version outside
    // 1..curver, "Invalid data(111)" for a CRC mismatch, and the inflater's error.
    static int extractQuorvaneStream(std::string_view sig, int curver, uint32_t scramble, rt::codec::ByteView str,
                                     size_t& position, rt::codec::Bytes& ms);

    static std::string extractUrlPath(std::string_view aurl);
    static std::string fixUrl(std::string_view fnm) { return std::string(fnm); }

    // v in decimal, with "0" (or " ") put in front up to dig characters; never cut.
    static std::string intToStr(int32_t v, int dig = 0, bool spc = false);
    // Negative values give their 32-bit two's complement.
    static std::string intToHex(int32_t v, int dig = 0, bool big = false);

    // MD5 of the UTF-8 bytes of src followed by the seed, as 32 lower-case hex digits. The
    // default seed is a setting (setHashSeed; SPIDER_HASH_SEED in the environment) and is never
    // written to any trace.
    static std::string createHashFromString(std::string_view src, std::string_view seed = hashSeed());
    static std::string getValidHashValue(std::string_view src, std::string_view hash, std::string_view def = "",
                                         std::string_view seed = hashSeed());
    static int32_t getValidHashInt(std::string_view src, std::string_view hash, int32_t def = 0,
                                   std::string_view seed = hashSeed());
    static double getValidHashFloat(std::string_view src, std::string_view hash, double def = 0,
                                    std::string_view seed = hashSeed());
    static const std::string& hashSeed();
    static void setHashSeed(std::string seed);   // "" goes back to the built-in default

    // Files of the user's directory. Names that would leave it are refused by the folder.
    // The URL of filenm in the temporary folder, which is created first (throws when it cannot be).
    static std::string getTempFileName(std::string_view filenm);
    // Writes data as UTF-8; an error is traced and the path is still returned (empty when the
    // name itself was refused).
    static std::filesystem::path saveToNativeFile(std::string_view filenm, std::string_view data, bool tmpfile = false);
    static std::string loadFromNativeFile(std::string_view filenm);

    static std::string getEnglishRankCaption(int32_t rk);

    // A native text field holding str word-wrapped to wd pixels (no wrapping when wd is 0 or
    // NaN); it is auto-sized, so its width and height are those of the wrapped text.
    static std::shared_ptr<rt::draw::TextField> createMultilineText(double wd, std::string_view str, const std::string& fontface,
                                                                    double fontsize, uint32_t fontcolor, bool bold,
                                                                    bool italic, double leading, bool embedFont);

private:
    static constexpr const char* DEFHASH = "QvRtMnKpLsWxZbHcJdFgYtEaU";
};
