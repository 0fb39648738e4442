/*
 * Pulls a sound's frames from its provider, one event per block, and counts the accepted frames so
 * that the next event carries the running total.
 */
#include "rt/audio/detail/SampleRequests.h"

#include "rt/audio/Mp3Decoder.h"

#include <stdexcept>

namespace rt::audio::detail {

bool SampleRequests::fill(std::vector<float>& block, size_t /* room: never below MAX_FRAMES */) {
    auto provider = _provider.lock();   // kept for the call, even if the provider releases its sound
    if (!provider) return false;
    size_t before = block.size();
    SampleDataEvent event(_handed, block);
    (*provider)(event);
    size_t floats = block.size() - before;
    if (floats % 2 != 0 || floats / 2 > SampleDataEvent::MAX_FRAMES) {
        block.resize(before);
        throw std::runtime_error(floats % 2 ? "sample data ends inside a frame" : "sample data over 8192 frames");
    }
    _handed += static_cast<int64_t>(floats / 2);
    // A short answer is still kept and counted; only the return value marks it as the last one.
    return floats / 2 >= SampleDataEvent::MIN_FRAMES;
}

double SampleRequests::positionMs(int64_t playedFrames) const {
    return playedFrames * 1000.0 / Mp3Decoder::SAMPLE_RATE;
}

}
