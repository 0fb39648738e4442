/*
 * A set of stateless helpers over bytes, text, pixels, hashes and files; the hash seed is the one
 * value kept between calls. The byte readers share a position that they move forward, and check
 * the remaining length before each read. Text is handled as UTF-8 characters, so indexes and
 * delimiters count characters and not bytes. Word wrapping splits text into words, then measures
 * trial lines in the very text field that is returned. The hash checks fall back to the caller's
 * default when text and hash do not match.
 */
#include "general/Module.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "general/CRC32.h"
#include "general/TextNumber.h"
#include "rt/app/Application.h"
#include "rt/codec/Md5.h"
#include "rt/codec/ShiftJis.h"
#include "rt/codec/Zlib.h"
#include "rt/draw/BitmapData.h"
#include "rt/draw/TextField.h"
#include "rt/fs/Directories.h"
#include "rt/xml/TextNumber.h"

namespace {

// --- byte data ---

void need(rt::codec::ByteView buff, size_t position, size_t count) {
    // The first test guards the second: once position is within the buffer the subtraction cannot
    // wrap, whereas position + count could.
    if (position > buff.size() || count > buff.size() - position) throw std::runtime_error("End of data");
}

uint32_t readUint32(rt::codec::ByteView buff, size_t& position) {
    need(buff, position, 4);
    uint32_t v = 0;
    // Little-endian: the loop starts at the highest byte and shifts down to the lowest, so 01 02
    // 00 00 reads as 0x0201, or 513.
    for (int i = 3; i >= 0; --i) v = (v << 8) | buff[position + static_cast<size_t>(i)];
    position += 4;
    return v;
}

int32_t readInt32(rt::codec::ByteView buff, size_t& position) { return static_cast<int32_t>(readUint32(buff, position)); }

std::string readShiftJis(rt::codec::ByteView buff, size_t& position, size_t count) {
    // count is in bytes of Shift-JIS, not characters; the UTF-8 result may have a different
    // length.
    need(buff, position, count);
    std::string text = rt::codec::ShiftJis::toUtf8(buff.subspan(position, count));
    position += count;
    return text;
}

// --- characters of UTF-8 text ---

size_t charLength(unsigned char lead) {
    // The high bits of the first byte tell the length: 0xE3 >> 4 is 0xE, so three bytes. The bytes
    // that follow are not examined.
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;   // a stray byte counts as one character
}

// The pieces are views into text, so its storage must outlive them.
std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    for (size_t i = 0; i < text.size();) {
        // A character cut off by the end of the text is shortened to the bytes that are left.
        const size_t n = std::min(charLength(static_cast<unsigned char>(text[i])), text.size() - i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// Byte offset of character idx, clamped to the text.
size_t byteOffset(std::string_view text, int idx) {
    size_t at = 0;
    for (int i = 0; i < idx && at < text.size(); ++i) at += charLength(static_cast<unsigned char>(text[at]));
    // The last step can overshoot when the final character is cut short, so the offset is brought
    // back to the end.
    return std::min(at, text.size());
}

// --- word wrap ---

bool isAlnum(std::string_view ch) {
    // Characters of more than one byte are not counted as letters, which lets a line break between
    // Japanese characters.
    if (ch.size() != 1) return false;
    const char c = ch[0];
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Characters that stay at the end of the word before them; opening brackets among them end a
// line rather than begin one.
bool isBreak(std::string_view ch) {
    static constexpr std::array<std::string_view, 16> BREAKS = {
        " ", "!", "?", "\u3000", "！", "？", "、", "。", "(", ")", "（", "）", "「", "」", "『", "』"};
    return std::find(BREAKS.begin(), BREAKS.end(), ch) != BREAKS.end();
}

// Joins runs of ASCII letters and digits and hangs break characters on the word before: "Hi you!"
// becomes "Hi " and "you!". Any other character starts a word of its own, so "it's" gives three
// pieces. Joined together, the words are the text again, with nothing lost.
std::vector<std::string> splitWords(std::string_view text) {
    std::vector<std::string> words;
    bool afterAlnum = false;
    for (std::string_view ch : characters(text)) {
        const bool alnum = isAlnum(ch);
        if ((isBreak(ch) || (alnum && afterAlnum)) && !words.empty()) {
            words.back() += ch;
        } else {
            words.emplace_back(ch);
        }
        afterAlnum = alnum;
    }
    return words;
}

double measuredWidth(rt::draw::TextField& field, const std::string& text) {
    // Overwrites the field's text, so the caller has to set the final text after measuring.
    field.setText(text);
    return field.fieldWidth();
}

std::string wrapWords(rt::draw::TextField& field, const std::vector<std::string>& words, double wd) {
    std::string lines;
    std::string line;
    for (size_t i = 0; i < words.size();) {
        // Greedy filling: a word that would pass wd closes the line, and i stays put so that the
        // word is tried again on an empty one. The test for an empty line lets a word wider than
        // wd through on its own; without it the loop would never end.
        if (!line.empty() && measuredWidth(field, line + words[i]) > wd) {
            lines += (lines.empty() ? "" : "\n") + line;
            line.clear();
            continue;
        }
        line += words[i++];
    }
    // The last line has not been closed by an overflow and is added here. Line feeds go between
    // lines only, with none at the end.
    if (!line.empty()) lines += (lines.empty() ? "" : "\n") + line;
    return lines;
}

// --- bitmaps ---

template <typename Fn>
void mapPixels(rt::draw::BitmapData& bd, Fn fn) {
    uint32_t* p = bd.pixels();
    // A negative height counts as no rows; cast directly it would become a huge unsigned count.
    const size_t count = static_cast<size_t>(bd.width()) * static_cast<size_t>(std::max(bd.height(), 0));
    for (size_t i = 0; i < count; ++i) {
        const uint32_t a = p[i] & 0xFF000000u;
        const uint32_t r = (p[i] >> 16) & 0xFF, g = (p[i] >> 8) & 0xFF, b = p[i] & 0xFF;
        auto [nr, ng, nb] = fn(r, g, b);
        // fn must return channels of 0 to 255, as nothing is masked here and a larger value would
        // spill into the next channel. Alpha is carried over unchanged.
        p[i] = a | (nr << 16) | (ng << 8) | nb;
    }
}

// --- hashes ---

std::string& configuredSeed() {
    // The environment is read once, at the first call. After that the string changes only through
    // the reference returned here.
    static std::string seed = [] {
        const char* env = std::getenv("SPIDER_HASH_SEED");
        return std::string(env ? env : "");
    }();
    return seed;
}

}

// --- byte data ---

std::string Module::readStringFromByteArray(rt::codec::ByteView buff, size_t& position) {
    const int32_t n = readInt32(buff, position);
    // The length is a signed count of bytes; zero or less gives an empty text and consumes just
    // the four length bytes.
    return n > 0 ? readShiftJis(buff, position, static_cast<size_t>(n)) : std::string();
}

Rect Module::readRectFromByteArray(rt::codec::ByteView buff, size_t& position) {
    // Four separate statements fix the order of the reads; as arguments of a single call they
    // could be evaluated in any order.
    const int32_t l = readInt32(buff, position);
    const int32_t t = readInt32(buff, position);
    const int32_t r = readInt32(buff, position);
    const int32_t b = readInt32(buff, position);
    return Rect(l, t, r, b);
}

// Layout: a signature as long as sig whose last three characters are the version, a uint32
// checksum, then the scrambled zlib data up to the end of str. Returns the version and leaves the
// inflated data in ms; each failed check throws with its own number.
int Module::extractQuorvaneStream(std::string_view sig, int curver, uint32_t scramble, rt::codec::ByteView str,
                                  size_t& position, rt::codec::Bytes& ms) {
    const auto sigChars = characters(sig);
    // The number of characters in sig serves as a byte count.
    const std::string s = readShiftJis(str, position, sigChars.size());
    const auto sChars = characters(s);
    // Only the part before the version is compared: for "ABC012" the name is "ABC" and the digits
    // are "012". The last three characters of sig just hold the place.
    const size_t nameLength = sChars.size() >= 3 ? sChars.size() - 3 : 0;
    const bool sameName = nameLength <= sigChars.size() &&
                          std::equal(sChars.begin(), sChars.begin() + static_cast<long>(nameLength), sigChars.begin());
    if (!sameName) throw std::runtime_error("Invalid data(100)");
    std::string digits;
    for (size_t i = nameLength; i < sChars.size(); ++i) digits += sChars[i];
    const int ver = TextNumber::toInt32(TextNumber::wholeText(digits));
    if (ver <= 0 || ver > curver) throw std::runtime_error("Invalid data(103)");
    const uint32_t crc = readUint32(str, position);
    // The data is appended, while the checksum, the XOR and the inflating below work on all of ms,
    // so ms must arrive empty.
    ms.insert(ms.end(), str.begin() + static_cast<long>(position), str.end());
    // From here on a failure leaves position at the end of str and ms with the raw bytes in it.
    position = str.size();
    // The checksum was taken over the scrambled bytes, so it has to be compared before the XOR.
    if (CRC32::check(ms, 0, static_cast<uint32_t>(ms.size())) != crc) throw std::runtime_error("Invalid data(111)");
    // Only the low byte of scramble is used, the same for every byte of the data.
    for (auto& byte : ms) byte ^= static_cast<uint8_t>(scramble & 0xFF);
    ms = rt::codec::Zlib::inflate(ms);
    return ver;
}

// --- colours and bitmaps ---

RGBQuad Module::colorToRGB(uint32_t col) {
    // The lowest byte goes first: 0xFF8000 is passed on as 0x00, 0x80, 0xFF.
    return RGBQuad(static_cast<uint8_t>(col & 0xFF), static_cast<uint8_t>((col >> 8) & 0xFF),
                   static_cast<uint8_t>((col >> 16) & 0xFF));
}

void Module::filterSepiaTone(rt::draw::BitmapData& bd) {
    mapPixels(bd, [](uint32_t r, uint32_t g, uint32_t b) {
        // Factors below 1 keep each channel in range, and fractions are cut off: white becomes
        // 229, 178, 102.
        return std::array<uint32_t, 3>{uint32_t(r * 0.9), uint32_t(g * 0.7), uint32_t(b * 0.4)};
    });
}

void Module::filterGrayscale(rt::draw::BitmapData& bd) {
    mapPixels(bd, [](uint32_t r, uint32_t g, uint32_t b) {
        // A plain average without weights for brightness: pure red, 255, 0, 0, becomes 85 in all
        // three channels.
        const uint32_t v = (r + g + b) / 3;
        return std::array<uint32_t, 3>{v, v, v};
    });
}

// --- texts ---

std::string Module::trimString(std::string_view str) {
    std::string out;
    out.reserve(str.size());
    for (char c : str) {
        // Line ends and tabs go wherever they stand, not just at the ends: "a", tab, "b" becomes
        // "ab". Spaces are trimmed at the ends only.
        if (c != '\n' && c != '\r' && c != '\t') out += c;
    }
    size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    size_t last = out.find_last_not_of(' ');
    return out.substr(first, last - first + 1);
}

// delimita is a set of single characters, and the first one met divides the text and is dropped:
// "a,b;c" with ",;" gives "a" and "b;c". Without a delimiter the second part is empty, the same
// result as for one at the very end.
std::pair<std::string, std::string> Module::token(std::string_view s, std::string_view delimita) {
    const auto delimiters = characters(delimita);
    size_t at = 0;
    for (std::string_view ch : characters(s)) {
        if (std::find(delimiters.begin(), delimiters.end(), ch) != delimiters.end()) {
            return {std::string(s.substr(0, at)), std::string(s.substr(at + ch.size()))};
        }
        at += ch.size();
    }
    return {std::string(s), std::string()};
}

std::string Module::deleteString(std::string_view src, int idx, int cnt) {
    // A negative idx counts as 0 and one past the end as the end, so the call cannot fail on its
    // range.
    const size_t from = byteOffset(src, std::max(idx, 0));
    // The count is measured in the rest of the text, in characters: index 1, count 1 takes the
    // middle one out of three Japanese characters whole.
    const size_t to = from + byteOffset(src.substr(from), std::max(cnt, 0));
    return std::string(src.substr(0, from)) + std::string(src.substr(to));
}

std::string Module::insertString(std::string_view src, std::string_view S, int idx) {
    // src goes into S, not the other way round: "x" into "abc" at 1 gives "axbc". An idx past the
    // end appends.
    const size_t at = byteOffset(S, std::max(idx, 0));
    return std::string(S.substr(0, at)) + std::string(src) + std::string(S.substr(at));
}

std::string Module::extractUrlPath(std::string_view aurl) {
    const size_t slash = aurl.rfind('/');
    // The slash stays, so a file name can be appended directly: "a/b.png" gives "a/".
    return slash == std::string_view::npos ? std::string() : std::string(aurl.substr(0, slash + 1));
}

// --- numbers ---

std::string Module::intToStr(int32_t v, int dig, bool spc) {
    std::string text = std::to_string(v);
    // Pads on the left and never cuts: 7 with dig 3 gives "007", 1234 stays whole. The size is
    // cast to int so that a negative dig compares as smaller, not as a huge unsigned number.
    if (dig > static_cast<int>(text.size())) text.insert(0, static_cast<size_t>(dig) - text.size(), spc ? ' ' : '0');
    return text;
}

std::string Module::intToHex(int32_t v, int dig, bool big) {
    static constexpr const char* LOWER = "0123456789abcdef";
    static constexpr const char* UPPER = "0123456789ABCDEF";
    const char* digits = big ? UPPER : LOWER;
    // Unsigned, so that the shift brings in zeros and the loop ends for negative values: -1 gives
    // eight digits of f.
    uint32_t u = static_cast<uint32_t>(v);
    std::string text;
    // The body runs at least once, so 0 gives "0" and not an empty text.
    do {
        text.insert(text.begin(), digits[u & 0xF]);
        u >>= 4;
    } while (u != 0);
    if (dig > static_cast<int>(text.size())) text.insert(0, static_cast<size_t>(dig) - text.size(), '0');
    return text;
}

std::string Module::getEnglishRankCaption(int32_t rk) {
    static constexpr std::array<const char*, 4> FIRST = {"th", "st", "nd", "rd"};
    // The last two digits single out 11 to 13: 21 becomes "21st" but 111 stays "111th". Ranks 4 to
    // 20, zero and negative ones keep "th".
    const int32_t lastTwo = rk % 100;
    const int32_t last = rk % 10;
    const char* suffix = "th";
    if (rk >= 1 && rk <= 3) {
        suffix = FIRST[static_cast<size_t>(rk)];
    } else if (rk > 20 && (lastTwo < 11 || lastTwo > 13) && last >= 1 && last <= 3) {
        suffix = FIRST[static_cast<size_t>(last)];
    }
    return std::to_string(rk) + suffix;
}

// --- hashes ---

const std::string& Module::hashSeed() {
    static const std::string builtIn = DEFHASH;
    const std::string& configured = configuredSeed();
    // An empty configured seed means none is set. The reference may lead to the configured string
    // itself, so setHashSeed can change what an earlier caller still holds.
    return configured.empty() ? builtIn : configured;
}

// Takes precedence over the environment's seed; setting an empty one brings back the built-in.
// Hashes made under another seed no longer match.
void Module::setHashSeed(std::string seed) { configuredSeed() = std::move(seed); }

std::string Module::createHashFromString(std::string_view src, std::string_view seed) {
    std::string text(src);
    // The seed comes after the text, and checking must join them in the same order.
    text += seed;
    return rt::codec::Md5::hex(std::string_view(text));
}

std::string Module::getValidHashValue(std::string_view src, std::string_view hash, std::string_view def, std::string_view seed) {
    // The comparison is exact, so hash must have the letter case that Md5::hex writes. An empty
    // text gives def even if its hash would match.
    const bool valid = !src.empty() && !hash.empty() && hash == createHashFromString(src, seed);
    return std::string(valid ? src : def);
}

int32_t Module::getValidHashInt(std::string_view src, std::string_view hash, int32_t def, std::string_view seed) {
    const bool valid = !src.empty() && !hash.empty() && hash == createHashFromString(src, seed);
    return valid ? TextNumber::toInt32(TextNumber::leadingInteger(src)) : def;
}

double Module::getValidHashFloat(std::string_view src, std::string_view hash, double def, std::string_view seed) {
    const bool valid = !src.empty() && !hash.empty() && hash == createHashFromString(src, seed);
    if (!valid) return def;
    // def is for a failed check only; a text that passes but does not begin with a number gives
    // NaN.
    return rt::xml::TextNumber::leadingNumber(src).value_or(std::numeric_limits<double>::quiet_NaN());
}

// --- files ---

std::string Module::getTempFileName(std::string_view filenm) {
    const auto folder = rt::fs::Directories::current().temporaryDirectory();
    // The folder is created first because the caller gets only a URL to write to. filenm is used
    // as it is, with nothing added to make it unique.
    folder.create();
    return folder.url(filenm);
}

std::filesystem::path Module::saveToNativeFile(std::string_view filenm, std::string_view data, bool tmpfile) {
    const auto& dirs = rt::fs::Directories::current();
    const auto folder = tmpfile ? dirs.temporaryDirectory() : dirs.userDirectory();
    std::filesystem::path path;
    try {
        // The path is resolved before writing, so a failed write still returns it; it is empty
        // only when resolving fails. A path in hand is therefore no proof that the file was
        // written.
        path = folder.resolve(filenm);
        folder.writeText(filenm, data);
    } catch (const std::exception& e) {
        rt::app::trace(std::string("Error ") + e.what());
    }
    return path;
}

std::string Module::loadFromNativeFile(std::string_view filenm) {
    try {
        // Reads from the user folder only, so files saved with tmpfile are not looked for. A
        // failed read gives the same empty text as an empty file.
        return rt::fs::Directories::current().userDirectory().readText(filenm);
    } catch (const std::exception&) {
        return {};
    }
}

// --- word wrap ---

std::shared_ptr<rt::draw::TextField> Module::createMultilineText(double wd, std::string_view str, const std::string& fontface,
                                                                 double fontsize, uint32_t fontcolor, bool bold, bool italic,
                                                                 double leading, bool embedFont) {
    auto field = std::make_shared<rt::draw::TextField>();
    rt::draw::TextFormat format = rt::draw::TextFormat::defaults();
    format.font = fontface;
    // Fractions of a size are dropped: 12.8 becomes 12.
    format.size = std::trunc(fontsize);
    format.color = fontcolor;
    format.bold = bold;
    format.italic = italic;
    format.leading = leading;
    // The format has to be in place before any text is set, since the wrapping measures with it.
    field->setDefaultTextFormat(format);
    field->setEmbedFonts(embedFont);
    field->setAutoSize(rt::draw::TextField::AutoSize::Left);
    // With the field's own wrapping off, its width follows the text, which the measuring relies
    // on; lines break only where a line feed stands.
    field->setWordWrap(false);
    field->setMultiline(true);
    field->setEditable(false);
    // A width of 0 or NaN means no wrapping, and the text is shown as it came.
    if (wd == 0 || std::isnan(wd)) {
        field->setText(std::string(str));
        return field;
    }
    // A negative width yields no words and so an empty field.
    const auto words = wd > 0 ? splitWords(str) : std::vector<std::string>{};
    field->setText(wrapWords(*field, words, wd));
    return field;
}
