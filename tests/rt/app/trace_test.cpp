/*
 * Checks that trace gives its sink one line with control characters escaped, so that a line break
 * in the text cannot begin a line of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rt/app/Application.h"

namespace {

std::vector<std::string> traced(const std::string& text) {
    std::vector<std::string> lines;
    rt::app::setTraceSink([&](const std::string& line) { lines.push_back(line); });
    rt::app::trace(text);
    // The sink refers to the local lines and must be gone before the function returns.
    rt::app::setTraceSink(nullptr);
    return lines;
}

TEST(Trace, ControlCharactersArriveEscapedOnOneLine) {
    struct Case {
        std::string text;
        std::string line;
    };
    // The explicit length 7 keeps what follows the embedded zero. The literal split before 31m
    // ends the hex escape, which would otherwise take in the digits.
    const std::vector<Case> cases = {
        {"SPIDER_SERVER_URL is http://a\r\napplication exit", "SPIDER_SERVER_URL is http://a\\r\\napplication exit"},
        {"tab\there", "tab\\there"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"\x1b[2Jcleared", "\\x1b[2Jcleared"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xc2\x9b" "31m", "c1 \\x9b31m"},                   // CSI as a UTF-8 character
        {"画面タッチ é \xc2\xa0 ok", "画面タッチ é \xc2\xa0 ok"},   // printable text stays as it is
        {"ends in \xc2", "ends in \xc2"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(traced(c.text), std::vector<std::string>{c.line}) << c.line;
}

}
