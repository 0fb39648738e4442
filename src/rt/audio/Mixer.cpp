#include "rt/audio/Mixer.h"

#include "rt/audio/AudioDevice.h"
#include "rt/audio/Mp3Decoder.h"
#include "rt/audio/SoundChannel.h"

#include <algorithm>

namespace rt::audio {

Mixer& Mixer::instance() {
    static Mixer mixer;
    return mixer;
}

Mixer::Mixer() = default;

Mixer::~Mixer() {
    _device.reset();   // no callback may run while the channels close their voices
    // Channels held elsewhere may outlive the mixer at exit; stopped, they never reach it again.
    stopAll();
}

std::shared_ptr<SoundChannel> Mixer::start(std::unique_ptr<SampleSource> source, double volume) {
    if (!_device) _device = std::make_unique<AudioDevice>(_queue);
    auto channel = std::make_shared<SoundChannel>(*this, std::move(source), volume);
    _channels.push_back(channel);
    return channel;
}

bool Mixer::silent() const { return !_device || !_device->playing(); }

void Mixer::pump(int elapsedMs) {
    fillAll();
    if (silent()) passTime(elapsedMs);
    // Completion listeners may start or stop channels, so they run on a snapshot.
    std::vector<std::shared_ptr<SoundChannel>> done;
    std::copy_if(_channels.begin(), _channels.end(), std::back_inserter(done),
                 [](const auto& channel) { return channel->drained(); });
    for (const auto& channel : done) {
        if (!channel->playing()) continue;   // stopped by an earlier listener
        forget(channel.get());
        channel->complete();
    }
}

void Mixer::stopAll() {
    auto channels = _channels;
    for (const auto& channel : channels) channel->stop();
}

void Mixer::forget(const SoundChannel* channel) {
    std::erase_if(_channels, [channel](const auto& c) { return c.get() == channel; });
}

void Mixer::fillAll() {
    auto channels = _channels;   // a source's request may start or stop channels
    for (const auto& channel : channels) channel->fill();
}

// Plays the elapsed time into nothing, in steps no longer than a topped-up queue holds, so a long
// frame uses up the sources just as the device would have.
void Mixer::passTime(int elapsedMs) {
    _pendingTime += static_cast<int64_t>(std::max(elapsedMs, 0)) * Mp3Decoder::SAMPLE_RATE;
    auto frames = static_cast<size_t>(_pendingTime / 1000);
    _pendingTime %= 1000;
    while (frames > 0) {
        size_t step = std::min(frames, MAX_BLOCK);
        _queue.discard(step);
        frames -= step;
        if (frames > 0) fillAll();
    }
}

}
