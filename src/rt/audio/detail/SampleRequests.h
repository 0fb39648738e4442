#pragma once
#include <memory>

#include "rt/audio/SampleSound.h"
#include "rt/audio/detail/SampleSource.h"

namespace rt::audio::detail {

// The frames of one channel of a SampleSound: one provider request per block.
class SampleRequests : public SampleSource {
public:
    explicit SampleRequests(std::weak_ptr<SampleSound::Provider> provider) : _provider(std::move(provider)) {}

    // Throws std::runtime_error when the provider hands half a frame or more than
    // SampleDataEvent::MAX_FRAMES, and passes on what the provider throws; the channel then ends.
    bool fill(std::vector<float>& block, size_t room) override;
    double positionMs(int64_t playedFrames) const override;

private:
    std::weak_ptr<SampleSound::Provider> _provider;
    int64_t _handed = 0;
};

}
