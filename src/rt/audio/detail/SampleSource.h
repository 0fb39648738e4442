#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt::audio::detail {

// Where a channel's frames come from. Asked on the main thread only, from Mixer::pump.
class SampleSource {
public:
    virtual ~SampleSource() = default;
    // Appends at most `room` interleaved stereo frames to `block`; false once no frame will follow
    // (the frames appended by that call still play).
    virtual bool fill(std::vector<float>& block, size_t room) = 0;
    // Where playback stands, in ms, after `playedFrames` frames of this source have been heard.
    virtual double positionMs(int64_t playedFrames) const = 0;
};

}
