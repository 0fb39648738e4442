/*
 * Turns a server reply into a document and answers questions about it from the root's child
 * elements. read comes first, and its root is then given to qualifies and messages. Nothing is
 * kept between calls.
 */
#include "game/ScoreReply.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "general/KeyArray.h"
#include "general/Module.h"

std::optional<rt::xml::Document> ScoreReply::read(std::string_view text) {
    try {
        auto doc = rt::xml::Document::parse(text);
        // A well-formed sign-in page parses without an error, so the root's name has to tell it
        // apart.
        if (KeyArray::lowerName(doc.root().name()) == "html") return std::nullopt;
        return doc;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

std::string ScoreReply::excerpt(std::string_view text) {
    size_t end = 0;
    // A character is a lead byte with its continuation bytes (10xxxxxx), so none is cut in two.
    for (size_t characters = 0; end < text.size(); ++end) {
        const bool continuation = (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80;
        // Stops at the lead byte of character 201: 201 ASCII letters give 200 of them and "...
        // (201 bytes)", while exactly 200 come back whole.
        if (!continuation && characters++ == EXCERPT_CHARACTERS) break;
    }
    if (end == text.size()) return std::string(text);
    return std::string(text.substr(0, end)) + "... (" + std::to_string(text.size()) + " bytes)";
}

int64_t ScoreReply::value(const rt::xml::Element& root, std::string_view name) {
    return root.child(name).integer().value_or(0);
}

// An own best above 0 must be beaten; without one, the score must beat the board's lowest
// entry or find the board not yet full. A negative own best shuts the board.
bool ScoreReply::boardAccepts(const rt::xml::Element& root, std::string_view board, int64_t score, int64_t capacity) {
    const std::string name(board);
    const int64_t mine = value(root, "my_" + name);
    if (mine > 0) return score > mine;
    if (mine < 0) return false;
    // With no own best, a lowest entry of 500 and 20 of 20 places taken, 500 is refused and 501
    // accepted; with 19 taken, either is accepted.
    return score > value(root, "min_" + name) || value(root, "num_" + name) < capacity;
}

bool ScoreReply::qualifies(const rt::xml::Element& root, int32_t score) {
    // A capacity that is no number is taken as not given.
    const auto capa = root.child("capa").integer();
    // A given capacity of 5 is raised to 10, 30 stays, and a missing one gives 20.
    const int64_t capacity = capa ? std::max(MIN_CAPACITY, *capa) : DEFAULT_CAPACITY;
    return std::ranges::any_of(std::initializer_list<std::string_view>{"total", "weekly", "daily"},
                               [&](std::string_view board) { return boardAccepts(root, board, score, capacity); });
}

int32_t ScoreReply::rank(const rt::xml::Element& e) {
    constexpr int64_t low = std::numeric_limits<int32_t>::min();
    constexpr int64_t high = std::numeric_limits<int32_t>::max();
    // Clamped before the cast, so a number too big for 32 bits ends at the limit instead of
    // wrapping round.
    return static_cast<int32_t>(std::clamp(e.integer().value_or(0), low, high));
}

std::string ScoreReply::rankLine(int32_t rank, std::string_view english, std::string_view japanese, bool inEnglish) {
    if (inEnglish) return "You've ranked " + Module::getEnglishRankCaption(rank) + std::string(english);
    std::string line(japanese);
    // The Japanese text must contain {0}; without it find gives npos and replace throws.
    line.replace(line.find("{0}"), 3, Module::intToStr(rank));
    return line;
}

std::vector<std::string> ScoreReply::messages(const rt::xml::Element& root, bool english) {
    std::vector<std::string> lines;
    // A first clear hides the record line, while the three rank lines are independent and may all
    // appear.
    if (root.child("newscore"))
        lines.push_back(english ? "You've completed the game for the first time!" : "初クリア！");
    else if (root.child("upscore"))
        lines.push_back(english ? "You've broken your own record!" : "自己最高記録を更新しました！");
    if (auto e = root.child("rank_daily"))
        lines.push_back(rankLine(rank(e), " in this daily ranking!", "24時間ランキング第{0}位に入りました！", english));
    if (auto e = root.child("rank_weekly"))
        lines.push_back(rankLine(rank(e), " in this weekly ranking!", "週間ランキング第{0}位に入りました！", english));
    if (auto e = root.child("rank_total"))
        lines.push_back(rankLine(rank(e), " in the overall ranking!", "総合ランキング第{0}位に入りました！", english));
    return lines;
}
