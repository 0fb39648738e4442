#pragma once
#include <functional>
#include <memory>

#include "rt/audio/SampleDataEvent.h"

namespace rt::audio {

class SoundChannel;

// A sound whose frames come from its provider, asked block by block on the main thread while a
// channel plays. Channels hold the provider weakly: releasing the sound ends its channels.
class SampleSound {
public:
    using Provider = std::function<void(SampleDataEvent&)>;

    explicit SampleSound(Provider provider);

    std::shared_ptr<SoundChannel> play(double volume = 1);

private:
    std::shared_ptr<Provider> _provider;
};

}
