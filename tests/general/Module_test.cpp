/*
 * Checks the general helpers of Module: number and text formatting, reading of binary data, seeded
 * hash codes, colour filters, files in the user directory and word wrap. The byte readers share
 * one pattern, a buffer plus a position that moves forward, and throw when the data ends early.
 * Hash seed, current directories and trace sink are global state, so the tests that change the
 * seed or the sink put it back. The wrap tests measure text with the same field that they check,
 * so they hold no fixed pixel widths.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "general/Module.h"
#include "rt/app/Application.h"
#include "rt/codec/Crc32.h"
#include "rt/codec/ShiftJis.h"
#include "rt/codec/Zlib.h"
#include "rt/draw/BitmapData.h"
#include "rt/draw/TextField.h"
#include "rt/fs/Directories.h"
#include "support/TestPaths.h"

namespace {

void appendInt32(rt::codec::Bytes& out, int32_t v) {
    // Lowest byte first. The cast to unsigned makes the shift of a negative number bring in zeros.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

TEST(ModuleNumbers, PaddedNumbers) {
    struct Case {
        int v, dig;
        bool spc;
        const char* text;
    };
    // dig is a least width, so longer numbers are never cut. Padding goes in front of the finished
    // text, sign included, which is why -5 in three places reads 0-5.
    for (const Case& c : {Case{7, 2, false, "07"}, Case{7, 3, true, "  7"}, Case{123, 2, false, "123"},
                          Case{-5, 3, false, "0-5"}, Case{42, 0, false, "42"}}) {
        EXPECT_EQ(Module::intToStr(c.v, c.dig, c.spc), c.text) << c.v << " " << c.dig;
    }
    struct HexCase {
        int v, dig;
        bool big;
        const char* text;
    };
    // Negative values are shown by their 32-bit pattern, so -1 gives eight f. Zero still yields
    // one digit.
    for (const HexCase& c : {HexCase{255, 0, false, "ff"}, HexCase{255, 0, true, "FF"}, HexCase{255, 4, false, "00ff"},
                             HexCase{0, 0, false, "0"}, HexCase{0x10000000, 0, false, "10000000"},
                             HexCase{-1, 0, false, "ffffffff"}}) {
        EXPECT_EQ(Module::intToHex(c.v, c.dig, c.big), c.text) << c.v;
    }
}

TEST(ModuleNumbers, EnglishOrdinals) {
    // 11 to 13 take "th" in spite of their last digit, and so do 111 to 113. Numbers below zero
    // take "th" too, even -21.
    const std::pair<int, const char*> cases[] = {{1, "1st"},    {2, "2nd"},     {3, "3rd"},     {4, "4th"},
                                                 {11, "11th"},  {12, "12th"},   {13, "13th"},   {20, "20th"},
                                                 {21, "21st"},  {22, "22nd"},   {23, "23rd"},   {101, "101st"},
                                                 {111, "111th"}, {112, "112th"}, {113, "113th"}, {123, "123rd"},
                                                 {0, "0th"},    {-1, "-1th"},   {-21, "-21th"}};
    for (const auto& [rank, text] : cases) EXPECT_EQ(Module::getEnglishRankCaption(rank), text) << rank;
}

TEST(ModuleTexts, TrimTokenAndEditing) {
    EXPECT_EQ(Module::trimString("  a b \r\n"), "a b");
    // Tabs vanish inside the text as well, while the inner space of "a b" stays.
    EXPECT_EQ(Module::trimString("\tx\ty"), "xy");

    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(Module::token("key=value", "="), Pair("key", "value"));
    // The second argument is a set of characters and the first one met in the text splits it,
    // whatever its place in the set. The separator itself is dropped, and later ones stay in the
    // second part.
    EXPECT_EQ(Module::token("a:b=c", ":="), Pair("a", "b=c"));
    EXPECT_EQ(Module::token("a=b:c", ":="), Pair("a", "b:c"));
    EXPECT_EQ(Module::token("abc", "="), Pair("abc", ""));
    EXPECT_EQ(Module::token("abc", ""), Pair("abc", ""));
    EXPECT_EQ(Module::token("", "="), Pair("", ""));
    EXPECT_EQ(Module::token("名前＝値", "＝"), Pair("名前", "値"));

    EXPECT_EQ(Module::deleteString("abcdef", 1, 2), "adef");
    // Positions and counts are in characters, from 0, not in UTF-8 bytes; one kana takes three
    // bytes.
    EXPECT_EQ(Module::deleteString("あいうえ", 1, 2), "あえ");
    EXPECT_EQ(Module::deleteString("abc", 2, 10), "ab");
    EXPECT_EQ(Module::insertString("XY", "abc", 1), "aXYbc");
    EXPECT_EQ(Module::insertString("X", "あい", 1), "あXい");
    EXPECT_EQ(Module::extractUrlPath("http://host/a/b.png"), "http://host/a/");
    EXPECT_EQ(Module::extractUrlPath("b.png"), "");

    const std::vector<int> src = {1, 2, 3};
    // Two elements are left from index 1, so the other two places are filled with zeros.
    EXPECT_EQ(Module::copyArray(src, 1, 4), (std::vector<int>{2, 3, 0, 0}));
    EXPECT_EQ(Module::cloneArray(src), src);
}

TEST(ModuleByteData, ShiftJisStrings) {
    const auto text = rt::codec::ShiftJis::fromUtf8("日本語abc");
    rt::codec::Bytes data;
    // The length counts Shift-JIS bytes, not characters: three kanji of two bytes and three
    // letters make 9, so the position ends at 13.
    appendInt32(data, static_cast<int32_t>(text.size()));
    data.insert(data.end(), text.begin(), text.end());
    appendInt32(data, 0);
    appendInt32(data, -1);
    size_t pos = 0;
    EXPECT_EQ(Module::readStringFromByteArray(data, pos), "日本語abc");
    EXPECT_EQ(pos, 4 + text.size());
    EXPECT_EQ(Module::readStringFromByteArray(data, pos), "");
    EXPECT_EQ(Module::readStringFromByteArray(data, pos), "");
    EXPECT_EQ(pos, data.size()) << "a length of 0 or less reads nothing more";

    // One buffer promises five bytes and has one; the other ends inside the length word itself.
    rt::codec::Bytes shortText;
    appendInt32(shortText, 5);
    shortText.push_back('a');
    rt::codec::Bytes shortLength = {1, 0};
    for (const auto& bad : {shortText, shortLength}) {
        size_t at = 0;
        EXPECT_THROW(Module::readStringFromByteArray(bad, at), std::runtime_error);
    }
}

TEST(ModuleByteData, Rectangles) {
    rt::codec::Bytes data;
    for (int32_t v : {-3, 4, 100, 0x12345678}) appendInt32(data, v);
    size_t pos = 0;
    Rect r = Module::readRectFromByteArray(data, pos);
    EXPECT_TRUE(r.isEqual(Rect(-3, 4, 100, 0x12345678)));
    EXPECT_EQ(pos, 16u);
    // Fifteen of the sixteen bytes are left, so the fourth number is incomplete.
    data.pop_back();
    pos = 0;
    EXPECT_THROW(Module::readRectFromByteArray(data, pos), std::runtime_error);
}

// A signed container: signature with version, CRC-32 of the payload, zlib data XORed with a key.
rt::codec::Bytes container(const std::string& sig, const rt::codec::Bytes& payload, uint8_t key, int crcDelta = 0) {
    rt::codec::Bytes scrambled = rt::codec::Zlib::deflate(payload);
    for (auto& b : scrambled) b ^= key;
    rt::codec::Bytes out(sig.begin(), sig.end());
    // The checksum is taken over the deflated and XORed bytes, so it can be checked without the
    // key. A crcDelta other than 0 makes it mismatch.
    appendInt32(out, static_cast<int32_t>(rt::codec::Crc32::of(scrambled) + static_cast<uint32_t>(crcDelta)));
    out.insert(out.end(), scrambled.begin(), scrambled.end());
    return out;
}

TEST(ModuleByteData, SignedContainerReader) {
    const rt::codec::Bytes payload = {'h', 'e', 'l', 'l', 'o', 0, 1, 2};
    rt::codec::Bytes ms;
    const auto good = container("QVITEM101", payload, 0x5A);
    size_t pos = 0;
    // The low byte of the key is what counts: 0x15A works like the 0x5A used for writing. The
    // result is the version, the last three digits of the signature.
    EXPECT_EQ(Module::extractQuorvaneStream("QVITEM101", 101, 0x15A, good, pos, ms), 101);
    EXPECT_EQ(ms, payload);
    EXPECT_EQ(pos, good.size());

    struct Case {
        rt::codec::Bytes data;
        int curver;
        const char* message;
    };
    // Message 100 stands for other letters in the signature, 103 for a version that is zero, above
    // curver or not a number, and 111 for a checksum that does not match.
    const Case cases[] = {
        {container("QVXTEM101", payload, 0x5A), 101, "Invalid data(100)"},
        {container("QVITEM000", payload, 0x5A), 101, "Invalid data(103)"},
        {container("QVITEM102", payload, 0x5A), 101, "Invalid data(103)"},
        {container("QVITEMabc", payload, 0x5A), 101, "Invalid data(103)"},
        {container("QVITEM101", payload, 0x5A, 1), 101, "Invalid data(111)"},
    };
    for (const auto& c : cases) {
        rt::codec::Bytes target;
        size_t at = 0;
        try {
            Module::extractQuorvaneStream("QVITEM101", c.curver, 0x5A, c.data, at, target);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // The checksum covers the scrambled bytes and so still matches with the wrong key; the failure
    // comes later, at inflating.
    rt::codec::Bytes wrongKey;
    pos = 0;
    EXPECT_THROW(Module::extractQuorvaneStream("QVITEM101", 101, 0x33, good, pos, wrongKey), std::runtime_error)
        << "a payload that does not inflate";
    // Eleven bytes are the nine of the signature and two of the four checksum bytes.
    rt::codec::Bytes cut(good.begin(), good.begin() + 11);
    pos = 0;
    EXPECT_THROW(Module::extractQuorvaneStream("QVITEM101", 101, 0x5A, cut, pos, wrongKey), std::runtime_error);
}

TEST(ModuleHashes, Md5CodesWithSeed) {
    EXPECT_EQ(Module::createHashFromString("abc", ""), "900150983cd24fb0d6963f7d28e17f72");
    // The seed is appended to the text before hashing, so "a" with "bc" gives the same code as
    // "abc" with no seed.
    EXPECT_EQ(Module::createHashFromString("a", "bc"), "900150983cd24fb0d6963f7d28e17f72");
    const std::string code = Module::createHashFromString("42abc");
    EXPECT_EQ(code, Module::createHashFromString("42abc", Module::hashSeed()));
    EXPECT_EQ(Module::hashSeed().size(), 25u);

    EXPECT_EQ(Module::getValidHashValue("42abc", code, "def"), "42abc");
    EXPECT_EQ(Module::getValidHashValue("42abd", code, "def"), "def");
    // An empty value gives the default even when its code matches.
    EXPECT_EQ(Module::getValidHashValue("", Module::createHashFromString(""), "def"), "def");
    std::string upper = code;
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(Module::getValidHashValue("42abc", upper, "def"), "def") << "codes compare case-sensitively";
    // The code is checked first, then the leading digits are read. A bad code gives the default,
    // while a valid code on text without a number gives 0, or NaN in the float version.
    EXPECT_EQ(Module::getValidHashInt("42abc", code, -1), 42);
    EXPECT_EQ(Module::getValidHashInt("42abc", "", -1), -1);
    EXPECT_EQ(Module::getValidHashInt("x", Module::createHashFromString("x"), -1), 0);
    EXPECT_TRUE(std::isnan(Module::getValidHashFloat("x", Module::createHashFromString("x"), 1)));
    EXPECT_EQ(Module::getValidHashFloat("2.5", Module::createHashFromString("2.5"), 1), 2.5);

    const std::string builtIn = Module::hashSeed();
    // Codes made under the old seed stop being valid as soon as the seed changes.
    Module::setHashSeed("AnotherSeedForThisInstall");
    EXPECT_NE(Module::createHashFromString("42abc"), code);
    EXPECT_EQ(Module::getValidHashValue("42abc", code, "def"), "def");
    // An empty seed brings back the built-in one, which later tests in this process rely on.
    Module::setHashSeed("");
    EXPECT_EQ(Module::hashSeed(), builtIn);
}

TEST(ModuleBitmaps, ColourFilters) {
    rt::draw::BitmapData sepia(2, 1, true, 0x80FF8040);
    // The filters change the bitmap in place, so the second one needs its own copy from before the
    // first.
    rt::draw::BitmapData grey = sepia.clone();
    Module::filterSepiaTone(sepia);
    EXPECT_EQ(sepia.getPixel32(1, 0), 0x80E55919u);
    Module::filterGrayscale(grey);
    // Grey is the plain mean of the channels: (255 + 128 + 64) / 3 = 149 = 0x95. Alpha stays 0x80
    // in both filters.
    EXPECT_EQ(grey.getPixel32(0, 0), 0x80959595u);

    RGBQuad q = Module::colorToRGB(0x00112233);
    // The lowest byte is red here, the reverse of the 0xAARRGGBB order of the bitmaps.
    EXPECT_EQ(q.rgbRed, 0x33);
    EXPECT_EQ(q.rgbGreen, 0x22);
    EXPECT_EQ(q.rgbBlue, 0x11);
    EXPECT_EQ(q.rgbReserved, 0);
}

class ModuleFiles : public ::testing::Test {
protected:
    void SetUp() override {
        home = testpaths::scratchDir("module_files");
        rt::fs::Directories::setCurrent(rt::fs::Directories("com.test.module", home));
        rt::app::setTraceSink([this](const std::string& line) { traces.push_back(line); });
    }
    // The sink refers to this fixture's list, so it has to be removed before the fixture is
    // destroyed.
    void TearDown() override { rt::app::setTraceSink(nullptr); }

    std::filesystem::path home;
    std::vector<std::string> traces;
};

TEST_F(ModuleFiles, WritesAndReadsInsideTheUserDirectory) {
    const auto user = home / "com.test.module";
    auto path = Module::saveToNativeFile("pages/a.html", "héllo");
    EXPECT_EQ(path, user / "pages/a.html");
    EXPECT_EQ(Module::loadFromNativeFile("pages/a.html"), "héllo");
    // A missing file reads as empty text and leaves no trace line, as the check at the end
    // confirms.
    EXPECT_EQ(Module::loadFromNativeFile("missing.html"), "");

    auto tmp = Module::saveToNativeFile("help.html", "<p/>", true);
    EXPECT_EQ(tmp, user / "tmp/com.test.module/help.html");
    EXPECT_TRUE(std::filesystem::exists(tmp));
    // The name is only composed, as a file URL; help.png is never written.
    EXPECT_EQ(Module::getTempFileName("help.png"), "file://" + (user / "tmp/com.test.module/help.png").string());
    EXPECT_TRUE(traces.empty());
}

TEST_F(ModuleFiles, NamesLeavingTheUserDirectoryAreRefused) {
    // One name climbs out directly, one is absolute, and one goes down a folder first and then up
    // two. The relative ones would both land in home/outside.txt.
    for (const char* name : {"../outside.txt", "/tmp/outside.txt", "a/../../outside.txt"}) {
        traces.clear();
        // A refused save does not throw: it returns an empty path and leaves a single trace line
        // beginning with "Error ".
        EXPECT_EQ(Module::saveToNativeFile(name, "x"), std::filesystem::path()) << name;
        ASSERT_EQ(traces.size(), 1u) << name;
        EXPECT_EQ(traces[0].rfind("Error ", 0), 0u);
        EXPECT_EQ(Module::loadFromNativeFile(name), "");
    }
    EXPECT_FALSE(std::filesystem::exists(home / "outside.txt"));
    // Here a refusal does throw, as opposed to saving and loading.
    EXPECT_THROW(Module::getTempFileName("../x.html"), std::runtime_error);
}

// Word wrap measured by the rasteriser's text field, in Liberation Sans at 20 px.
class ModuleWrap : public ::testing::Test {
protected:
    static std::shared_ptr<rt::draw::TextField> wrap(double wd, const std::string& text) {
        return Module::createMultilineText(wd, text, "_arial", 20.9, 0x000000, false, false, 0, false);
    }
    // Width 0 means no wrapping, so this is the natural width of the text on one line.
    static double widthOf(const std::string& text) { return wrap(0, text)->fieldWidth(); }
};

TEST_F(ModuleWrap, EnglishWordsBreakAfterTheirSpace) {
    // Halfway between the two widths there is room for the first word and its space but not for
    // both words, whatever the exact glyph widths are.
    const double wd = (widthOf("one ") + widthOf("one two")) / 2;
    auto field = wrap(wd, "one two");
    EXPECT_EQ(field->text(), "one \ntwo");
    EXPECT_LE(field->fieldWidth(), wd);
    EXPECT_EQ(field->getTextFormat().size, 20) << "the size is cut to whole pixels";
    EXPECT_EQ(wrap(0, "one two")->text(), "one two");
    // NaN means no limit, just as 0 does, while a negative width gives empty text.
    EXPECT_EQ(wrap(NAN, "one two")->text(), "one two");
    EXPECT_EQ(wrap(-5, "one two")->text(), "");
}

TEST_F(ModuleWrap, LongWordStandsAloneAndLineFeedsCount) {
    const double wd = widthOf("abc ");
    auto field = wrap(wd, "abcdefghijkl xy");
    EXPECT_EQ(field->text(), "abcdefghijkl \nxy");
    // A word longer than the line is not split, so the field may become wider than asked.
    EXPECT_GT(field->fieldWidth(), wd);
    // The given line feed does not count as the break before the long word: another one is put in,
    // which leaves an empty line.
    EXPECT_EQ(wrap(wd, "ab\nabcdefghijkl")->text(), "ab\n\nabcdefghijkl");
}

TEST_F(ModuleWrap, JapaneseBreaksAnywhereButBeforePunctuation) {
    const std::string text = "あいう、えおか。「きく」けこ（さ）";
    const double wd = widthOf("あいう");
    auto field = wrap(wd, text);
    std::string joined;
    size_t start = 0;
    const std::string lines = field->text();
    // Using <= lets a last line that is empty be looked at too; the loop ends at the line without
    // a further line feed.
    while (start <= lines.size()) {
        size_t end = lines.find('\n', start);
        const std::string line = lines.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // The list holds opening brackets as well, so those may not begin a line either.
        for (const char* mark : {"、", "。", "「", "」", "（", "）"}) {
            EXPECT_NE(line.rfind(mark, 0), 0u) << "line starts with " << mark << ": " << line;
        }
        joined += line;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Wrapping adds line feeds and nothing else: without them the text is the same, with no
    // character lost or moved.
    EXPECT_EQ(joined, text);
    EXPECT_GT(field->numLines(), 3);
}

}
