#include "rt/audio/Mixer.h"

#include "rt/audio/Mp3Decoder.h"
#include "rt/audio/SoundChannel.h"
#include "rt/audio/detail/AudioDevice.h"
#include "rt/audio/detail/OutputQueue.h"
#include "rt/audio/detail/SampleSource.h"

#include <algorithm>
#include <utility>

namespace rt::audio {

Mixer& Mixer::instance() {
    static Mixer mixer;
    return mixer;
}

Mixer::Mixer() : _queue(std::make_unique<detail::OutputQueue>()) {}

Mixer::~Mixer() {
    _device.reset();   // no callback may run while the channels close their voices
    // Channels held elsewhere may outlive the mixer at exit; stopped, they never reach it again.
    stopAll();
}

std::shared_ptr<SoundChannel> Mixer::start(std::unique_ptr<detail::SampleSource> source, double volume) {
    if (!_device) _device = std::make_unique<detail::AudioDevice>(*_queue);
    auto channel = std::make_shared<SoundChannel>(*this, std::move(source), volume);
    _channels.push_back(channel);
    return channel;
}

bool Mixer::silent() const { return !_device || !_device->playing(); }

size_t Mixer::playingCount() const {
    return static_cast<size_t>(std::count_if(_channels.begin(), _channels.end(), [](const auto& c) { return c != nullptr; }));
}

void Mixer::pump(int elapsedMs) {
    _queue->reclaim();
    if (silent())
        passTime(elapsedMs);
    else
        feedAll([](SoundChannel& channel) { channel.fill(); });
    completeDrained();
    if (_failure) std::rethrow_exception(std::exchange(_failure, nullptr));
}

app::Subscription Mixer::attachTo(app::Application& application) {
    auto frames = std::make_shared<app::Subscription>(application.onEnterFrame([this](int elapsedMs) { pump(elapsedMs); }));
    return app::Subscription([this, frames] {
        frames->cancel();
        close();
    });
}

void Mixer::stopAll() {
    walk([](const auto& channel) { channel->stop(); });
}

void Mixer::close() {
    stopAll();
    _device.reset();
    _queue->reclaim();
}

template <typename Visit>
void Mixer::walk(Visit visit) {
    ++_walks;
    for (size_t i = 0; i < _channels.size(); ++i) {
        const std::shared_ptr<SoundChannel> channel = _channels[i];   // alive through its own callbacks
        if (channel) visit(channel);
    }
    if (--_walks == 0) std::erase(_channels, nullptr);
}

void Mixer::forget(const SoundChannel* channel) {
    auto it = std::find_if(_channels.begin(), _channels.end(), [channel](const auto& c) { return c.get() == channel; });
    if (it == _channels.end()) return;
    if (_walks > 0)
        it->reset();
    else
        _channels.erase(it);
}

template <typename Feed>
void Mixer::feedAll(Feed feed) {
    walk([this, &feed](const auto& channel) {
        try {
            feed(*channel);
        } catch (...) {
            if (!_failure) _failure = std::current_exception();
        }
    });
}

// Completion listeners may start or stop channels, which the walk allows for.
void Mixer::completeDrained() {
    walk([this](const auto& channel) {
        if (!channel->drained()) return;
        forget(channel.get());
        channel->complete();
    });
}

// With nobody to hear them, the elapsed frames go by, unmade where the sources allow, so
// positions and endings follow the clock just as the device would have made them.
void Mixer::passTime(int elapsedMs) {
    _pendingTime += static_cast<int64_t>(std::max(elapsedMs, 0)) * Mp3Decoder::SAMPLE_RATE;
    const auto frames = static_cast<size_t>(_pendingTime / 1000);
    _pendingTime %= 1000;
    feedAll([frames](SoundChannel& channel) { channel.pass(frames); });
}

}
