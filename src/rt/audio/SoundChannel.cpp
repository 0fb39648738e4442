#include "rt/audio/SoundChannel.h"

#include "rt/audio/Mixer.h"

#include <algorithm>

namespace rt::audio {

namespace {
float clampVolume(double volume) { return static_cast<float>(std::clamp(volume, 0.0, 1.0)); }
}

SoundChannel::SoundChannel(Mixer& mixer, std::unique_ptr<SampleSource> source, double volume)
    : _mixer(mixer), _source(std::move(source)), _voice(mixer.queue().open(clampVolume(volume))),
      _volume(clampVolume(volume)) {}

double SoundChannel::position() const {
    int64_t played = playing() ? _mixer.queue().status(_voice).played : _played;
    return _source->positionMs(played);
}

void SoundChannel::setVolume(double volume) {
    _volume = clampVolume(volume);
    if (playing()) _mixer.queue().setVolume(_voice, static_cast<float>(_volume));
}

void SoundChannel::stop() {
    if (!playing()) return;
    close(State::Stopped);
    _mixer.forget(this);   // may release this channel: nothing after it
}

app::Subscription SoundChannel::onSoundComplete(std::function<void()> fn) { return _complete.add(std::move(fn)); }

void SoundChannel::fill() {
    OutputQueue& queue = _mixer.queue();
    for (;;) {
        size_t room = queue.status(_voice).room;
        if (_sourceDone || !playing() || room < Mixer::MAX_BLOCK) return;
        _block.clear();
        _sourceDone = !_source->fill(_block, room);
        queue.push(_voice, _block.data(), _block.size() / 2);
    }
}

bool SoundChannel::drained() const { return playing() && _sourceDone && _mixer.queue().status(_voice).buffered == 0; }

void SoundChannel::complete() {
    close(State::Complete);
    _complete.dispatch([](const auto& fn) {
        fn();
        return true;
    });
}

void SoundChannel::close(State state) {
    _played = _mixer.queue().status(_voice).played;
    _mixer.queue().close(_voice);
    _state = state;
}

}
