#include <gtest/gtest.h>
#include <optional>
#include <string>
#include "rt/draw/HtmlParser.h"

using namespace rt::draw;

namespace {

// The format of the first run of html read over a base that sets nothing at all.
TextFormat firstRunOverEmptyBase(const std::string& html) {
    HtmlParser::Result r = HtmlParser::parse(html, TextFormat{});
    EXPECT_FALSE(r.runs.empty()) << html;
    return r.runs.empty() ? TextFormat{} : r.runs.front().format;
}

}

TEST(HtmlParser, AttributesOverABaseThatLacksThemSetOrLeaveTheField) {
    // Unparsable values leave the unset field unset instead of reading a value that is not there.
    EXPECT_EQ(firstRunOverEmptyBase("<p align=\"middle\">x</p>").align, std::nullopt);
    EXPECT_EQ(firstRunOverEmptyBase("<p align=\"right\">x</p>").align, TextFormat::Align::Right);
    EXPECT_EQ(firstRunOverEmptyBase("<font color=\"red\">x</font>").color, std::nullopt);
    EXPECT_EQ(firstRunOverEmptyBase("<font color=\"#102030\">x</font>").color, 0x102030u);
    EXPECT_EQ(firstRunOverEmptyBase("<font letterspacing=\"wide\">x</font>").letterSpacing, std::nullopt);
    EXPECT_EQ(firstRunOverEmptyBase("<font letterspacing=\"2\">x</font>").letterSpacing, 2.0);
    EXPECT_EQ(firstRunOverEmptyBase("<textformat leading=\"lots\">x</textformat>").leading, std::nullopt);
    EXPECT_EQ(firstRunOverEmptyBase("<textformat indent=\"4\">x</textformat>").indent, 4.0);

    // A relative size with no size around it counts from the default size.
    EXPECT_EQ(firstRunOverEmptyBase("<font size=\"+3\">x</font>").size, *TextFormat::defaults().size + 3);
    EXPECT_EQ(firstRunOverEmptyBase("<font size=\"-2\">x</font>").size, *TextFormat::defaults().size - 2);
    EXPECT_EQ(firstRunOverEmptyBase("<font size=\"20\">x</font>").size, 20.0);
}

TEST(HtmlParser, WordsAreNoNumbers) {
    TextFormat base = TextFormat::defaults();
    for (const char* word : {"inf", "nan", "-inf", "+nan", "infinity"}) {
        const std::string html = std::string("<font size=\"") + word + "\" letterspacing=\"" + word + "\">x</font>";
        HtmlParser::Result r = HtmlParser::parse(html, base);
        ASSERT_EQ(r.runs.size(), 1u);
        EXPECT_EQ(r.runs[0].format.size, base.size) << word;
        EXPECT_EQ(r.runs[0].format.letterSpacing, base.letterSpacing) << word;
    }
}
