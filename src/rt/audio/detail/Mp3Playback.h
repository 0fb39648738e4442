#pragma once
#include "rt/audio/Mp3Decoder.h"
#include "rt/audio/detail/SampleSource.h"

namespace rt::audio::detail {

// Frames of a decoded MP3 from a start frame to its end, played a number of times in a row.
class Mp3Playback : public SampleSource {
public:
    Mp3Playback(Mp3Decoder decoder, int64_t startFrame, int plays);

    bool fill(std::vector<float>& block, size_t room) override;
    double positionMs(int64_t playedFrames) const override;
    std::optional<bool> skip(size_t frames, size_t& skipped) override;   // counts frames off without decoding them

private:
    Mp3Decoder _decoder;
    int64_t _start;
    int64_t _next;
    int _plays;
    int _playsLeft;
};

}
