/*
 * Feeds frames from an MP3 cursor, repeating the range from _start to the end. fill() and skip()
 * move the same _next and _playsLeft, so calls to them can alternate.
 */
#include "rt/audio/detail/Mp3Playback.h"

#include <algorithm>

namespace rt::audio::detail {

// _start reads the length from _decoder, which must therefore stay declared before it. A start at
// the end leaves no plays, so the first fill() returns false.
Mp3Playback::Mp3Playback(Mp3Decoder decoder, int64_t startFrame, int plays)
    : _decoder(std::move(decoder)), _start(std::clamp<int64_t>(startFrame, 0, _decoder.length())),
      _next(_start), _plays(std::max(plays, 1)), _playsLeft(_start < _decoder.length() ? _plays : 0) {}

bool Mp3Playback::fill(std::vector<float>& block, size_t room) {
    while (room > 0 && _playsLeft > 0) {
        size_t got = _decoder.extract(block, room, _next);
        _next += static_cast<int64_t>(got);
        room -= got;
        // Getting nothing also ends the pass, so the loop cannot spin.
        if (got == 0 || _next >= _decoder.length()) {   // the end of one pass
            --_playsLeft;
            _next = _start;
        }
    }
    return _playsLeft > 0;
}

std::optional<bool> Mp3Playback::skip(size_t frames, size_t& skipped) {
    skipped = 0;
    while (frames > 0 && _playsLeft > 0) {
        const auto step = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(frames), _decoder.length() - _next));
        _next += static_cast<int64_t>(step);
        frames -= step;
        skipped += step;
        if (_next >= _decoder.length()) {   // the end of one pass
            --_playsLeft;
            _next = _start;
        }
    }
    return _playsLeft > 0;
}

double Mp3Playback::positionMs(int64_t playedFrames) const {
    int64_t pass = _decoder.length() - _start;
    // With length 1,200, start 200 and 2 plays, 1,500 played frames give 200 + 500 = 700; from
    // 2,000 on it stays at 1,200.
    int64_t frame = pass == 0 || playedFrames >= pass * _plays ? _decoder.length() : _start + playedFrames % pass;
    return frame * 1000.0 / Mp3Decoder::SAMPLE_RATE;
}

}
