#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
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
    // With nobody to hear it, moves on up to `frames` frames without making them and sets
    // `skipped` to how many; false once no frame will follow, as fill. No value: this source
    // cannot, and its frames are made and dropped instead.
    virtual std::optional<bool> skip(size_t /* frames */, size_t& skipped) {
        skipped = 0;
        return std::nullopt;
    }
};

}
