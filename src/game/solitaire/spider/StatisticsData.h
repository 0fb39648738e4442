#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/solitaire/spider/HighScoreData.h"

namespace rt::store {
class LocalStore;
}

// The player's personal record of one suit count: five counters and the two top-ten tables,
// high scores and best times. Stored as a small XML document of its own.
class StatisticsData {
public:
    static constexpr int HIGHSCORE_CAPA = 10;

    void clearStatistics();   // the counters only; both tables stay
    void updateStatistics(bool clr, int moves, int time, int coins);

    // Each enters one entry and gives its competition rank 1 to 10 (equal values share the rank
    // of the first of them), or 0 when it does not reach the table.
    int updateHighScore(int score, double date);
    int updateFastTime(int time, double date);

    // Without a usable store both do nothing: the record then lives for the run only.
    void saveToStorage(rt::store::LocalStore& store, const std::string& name) const;
    void loadFromStorage(const rt::store::LocalStore& store, const std::string& name);

    std::string toXml() const;   // the stored document, byte for byte
    // Takes a stored document. Text that is not well-formed XML changes nothing and gives false;
    // entries that do not read are left out and counted in skippedEntries.
    bool loadFromXml(std::string_view text, int* skippedEntries = nullptr);

    std::int32_t GamesPlayed = 0;
    std::int32_t GamesWon = 0;
    std::int32_t FewestMoves = 0;   // 0 until the first win
    double AverageWinningTime = 0;
    double AverageWinningScore = 0;
    std::vector<HighScoreData> HighScores;   // best score first, equal scores older first
    std::vector<HighScoreData> FastTimes;    // shortest time first, equal times older first
};
