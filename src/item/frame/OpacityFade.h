#pragma once
#include <cstdint>

// An opacity fade of a frame script, from the level at its start to a target over a time.
// Levels are kept within 0..255 whatever the script asks for; times are 64-bit, so stored
// values of any size neither overflow nor wrap.
class OpacityFade {
public:
    static int clampLevel(int64_t level) { return level < 0 ? 0 : level > 255 ? 255 : int(level); }

    // Starts a fade from `current`; with no time the target level is returned at once, else
    // `current`.
    int start(int64_t target, int64_t time, int current);
    bool running() const { return _length > 0; }
    // Advances the fade by tm ms and gives the level it has reached.
    int advance(int64_t tm);

private:
    int64_t _target = 0;
    int64_t _start = 0;
    int64_t _length = 0;
    int64_t _elapsed = 0;
};
