#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt::audio {

// A sample-generating sound's request for its next block. The provider appends interleaved
// stereo floats (left, right) at 44,100 Hz to data(): up to MAX_FRAMES frames; fewer than
// MIN_FRAMES makes them the last of the playback.
class SampleDataEvent {
public:
    static constexpr size_t MIN_FRAMES = 2048;
    static constexpr size_t MAX_FRAMES = 8192;

    SampleDataEvent(int64_t position, std::vector<float>& data) : _position(position), _data(data) {}

    int64_t position() const { return _position; }   // frames this channel was handed before
    std::vector<float>& data() { return _data; }

private:
    int64_t _position;
    std::vector<float>& _data;
};

}
