#pragma once
#include <array>

// The numbers of the Spider table's sound effects and the embedded file of each: the command
// loads them, and it and the pieces of the table that make a noise play them by these numbers.
struct SpiderSounds {
    static constexpr int SOUND_SLIDE = 0;
    static constexpr int SOUND_TURNUP = 1;
    static constexpr int SOUND_BACK = 2;
    static constexpr int SOUND_DISCARD = 3;
    static constexpr int SOUND_HOLD = 4;
    static constexpr int SOUND_CLICK = 5;
    static constexpr int SOUND_PUT = 6;
    static constexpr int SOUND_ROLL = 7;
    static constexpr int SOUND_JOKER = 8;
    static constexpr int SOUND_GAMECLEAR = 9;
    static constexpr int SOUND_DECK = 10;
    // The embedded sound of each number, in the order of the numbers.
    static inline const std::array<const char*, 11> SOUND_FILES = {
        "pcard_slide.mp3", "pcard_turnup.mp3", "pcard_back.mp3", "get.mp3", "pcard_hold.mp3", "click.mp3",
        "pcard_put.mp3", "pcard_roll.mp3", "pcard_wild.mp3", "jingle1.mp3", "pcard_deck.mp3"};
};
