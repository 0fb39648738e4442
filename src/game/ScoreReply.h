#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rt/xml/Document.h"

// What the score server's replies say: whether a score would rank on one of its boards, and the
// record and rank lines of a submission. Replies are outside input, so every number is read as
// the integer at the start of its text, held inside its range, and a missing one is 0.
class ScoreReply {
public:
    static constexpr int64_t DEFAULT_CAPACITY = 20;
    static constexpr int64_t MIN_CAPACITY = 10;

    // The reply as a document, or none when it is not what the server sends: no well-formed
    // XML (an empty body, a broken page) or a web page (an html root, as a captive portal's
    // sign-in page has).
    static std::optional<rt::xml::Document> read(std::string_view text);

    // How much of a reply a trace shows: a reply is a few lines, but a broken server may send
    // anything, so at most the first EXCERPT_CHARACTERS characters, and the whole size when cut.
    static constexpr size_t EXCERPT_CHARACTERS = 200;
    static std::string excerpt(std::string_view text);

    // True when the daily, the weekly or the all-time board would take the score.
    static bool qualifies(const rt::xml::Element& root, int32_t score);

    // The rank an element gives; 0 when its text does not start with a number.
    static int32_t rank(const rt::xml::Element& e);

    // The lines telling the player about a successful submission, in the order they show.
    static std::vector<std::string> messages(const rt::xml::Element& root, bool english);

private:
    static int64_t value(const rt::xml::Element& root, std::string_view name);
    static bool boardAccepts(const rt::xml::Element& root, std::string_view board, int64_t score, int64_t capacity);
    static std::string rankLine(int32_t rank, std::string_view english, std::string_view japanese, bool inEnglish);
};
