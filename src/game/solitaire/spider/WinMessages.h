#pragma once
#include <string>
#include <vector>

// The lines shown under the score board of a won game: the player's own records first (fewest
// moves, then the rank among the personal high scores, then among the best times), then the
// score server's lines as they came.
class WinMessages {
public:
    WinMessages() = delete;

    static std::vector<std::string> compose(bool fewestMoves, int scoreRank, int timeRank,
                                            const std::vector<std::string>& server, bool english);
    static std::string fewestMoves(bool english);
    static std::string scoreRank(int rank, bool english);   // rank 1 to 10
    static std::string timeRank(int rank, bool english);
};
