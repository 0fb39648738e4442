#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/solitaire/spider/SpiderState.h"

// The saved-game document of a Spider game: the lines the game hands the shell for its "save"
// record, and the reader that takes a stored record back. The record is outside input, so the
// reader refuses everything it cannot vouch for: text that is not XML, a check code that does not
// match the time and moves, a level that is no number, and any card id, pile type, column or
// index (in the piles, the shuffle order or the undo records) that names no card or no place.
// That each card lies exactly once and that the undo records lead back to the deal is checked
// by SpiderGame::restore, which takes the state up.
class SpiderSaveDocument {
public:
    // The lines of the game, each ended by a line feed: its status (counters and level), the
    // check code, the undo records oldest first, the shuffle order, then the ten columns, the
    // stock and the waste, each pile bottom card first.
    static std::string write(const SpiderState& state);

    struct Reading {
        std::optional<SpiderState> state;   // none when the record is refused
        std::string problem;                // why, in words for the trace; "" when read
    };
    // A whole stored record: the declaration and a data element around the lines. A level
    // outside 1 to 3 is taken as the nearer of them; a counter that is missing or no number is 0,
    // one past the 32-bit range the nearer end of it, and the time and used Jokers are never
    // below 0.
    static Reading read(std::string_view record);

    // One line for the trace about the lines write gave: their size, level and moves as the
    // status line says them ("?" where it does not). The cards, and above all the face-down
    // order the store keeps secret, stay out of it.
    static std::string summary(std::string_view lines);

    // 32 lower-case hexadecimal digits: the MD5 digest of the time text, "_", the moves text and
    // the code suffix.
    static std::string checkCode(std::string_view time, std::string_view moves);

    // The 12-character suffix the check code mixes in: SPIDER_SAVE_CODE_SUFFIX from the
    // environment when set, else the built-in one. Changing it makes earlier saved games unreadable.
    static const std::string& codeSuffix();
    static void setCodeSuffix(std::string suffix);   // for tests; "" goes back to the default
};
