/*
 * Puts together the text lines that follow a win, in English or Japanese. compose decides which of
 * the player's own lines apply and copies the server lines in after them, while both rank lines
 * share one sentence builder and differ only in the table name they hand it.
 */
#include "game/solitaire/spider/WinMessages.h"

#include "general/Module.h"

namespace {

std::string ranked(int rank, bool english, const char* enTable, const char* jaTable) {
    if (english) return "You've ranked " + Module::getEnglishRankCaption(rank) + " in personal " + enTable + "!";
    return std::string(jaTable) + Module::intToStr(rank) + "位に入りました！";
}

}

std::vector<std::string> WinMessages::compose(bool fewest, int scoreRankReached, int timeRankReached,
                                              const std::vector<std::string>& server, bool english) {
    std::vector<std::string> lines;
    if (fewest) lines.push_back(fewestMoves(english));
    // A rank of 0 or less adds no line: with fewest false, ranks 3 and 0 and two server lines,
    // three lines come back.
    if (scoreRankReached > 0) lines.push_back(scoreRank(scoreRankReached, english));
    if (timeRankReached > 0) lines.push_back(timeRank(timeRankReached, english));
    lines.insert(lines.end(), server.begin(), server.end());
    return lines;
}

std::string WinMessages::fewestMoves(bool english) {
    return english ? "You've broken your own record for Fewest Moves!" : "最小ムーブ数の自己記録を更新しました！";
}

std::string WinMessages::scoreRank(int rank, bool english) { return ranked(rank, english, "high scores", "自己ハイスコア"); }

std::string WinMessages::timeRank(int rank, bool english) { return ranked(rank, english, "best times", "自己ベストタイム"); }
