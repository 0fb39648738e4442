/*
 * Starts a mixer channel for each play, handing the one shared provider to a new request source.
 */
#include "rt/audio/SampleSound.h"

#include "rt/audio/Mixer.h"
#include "rt/audio/detail/SampleRequests.h"

namespace rt::audio {

SampleSound::SampleSound(Provider provider) : _provider(std::make_shared<Provider>(std::move(provider))) {}

std::shared_ptr<SoundChannel> SampleSound::play(double volume) {
    return Mixer::instance().start(std::make_unique<detail::SampleRequests>(_provider), volume);
}

}
