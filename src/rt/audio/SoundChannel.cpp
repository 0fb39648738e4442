#include "rt/audio/SoundChannel.h"

#include "rt/app/detail/ListenerList.h"
#include "rt/audio/Mixer.h"
#include "rt/audio/detail/OutputQueue.h"
#include "rt/audio/detail/SampleSource.h"

#include <algorithm>

namespace rt::audio {

// A channel asks for more only while a whole block fits, so after a pump at least the capacity
// less one block stays queued.
static_assert(detail::VoiceRing::CAPACITY - Mixer::MAX_BLOCK >= Mixer::MIN_QUEUED_FRAMES);

namespace {
float clampVolume(double volume) { return static_cast<float>(std::clamp(volume, 0.0, 1.0)); }
}

SoundChannel::SoundChannel(Mixer& mixer, std::unique_ptr<detail::SampleSource> source, double volume)
    : _mixer(mixer), _source(std::move(source)), _voice(mixer.queue().open(clampVolume(volume))),
      _volume(clampVolume(volume)), _complete(std::make_unique<app::detail::ListenerList<>>()) {
    _block.reserve(Mixer::MAX_BLOCK * 2);
}

SoundChannel::~SoundChannel() = default;

double SoundChannel::position() const {
    return _source->positionMs(playing() ? _voice->played() : _played);
}

void SoundChannel::setVolume(double volume) {
    _volume = clampVolume(volume);
    if (playing()) _voice->setVolume(static_cast<float>(_volume));
}

void SoundChannel::stop() {
    if (!playing()) return;
    close(State::Stopped);
    _mixer.forget(this);   // may release this channel: nothing after it
}

app::Subscription SoundChannel::onSoundComplete(std::function<void()> fn) { return _complete->add(std::move(fn)); }

void SoundChannel::fill() {
    while (playing() && !_sourceDone && _voice->room() >= Mixer::MAX_BLOCK) {
        _block.clear();
        try {
            _sourceDone = !_source->fill(_block, Mixer::MAX_BLOCK);
        } catch (...) {
            _sourceDone = true;   // what it queued before still plays out
            throw;
        }
        if (!playing()) return;   // the source stopped its own channel: its voice is gone
        _voice->push(_block.data(), _block.size() / 2);
    }
}

void SoundChannel::pass(size_t frames) {
    if (playing() && !skipAhead(frames)) playUnheard(frames);
}

// The queued frames go first; the source then moves on by the rest without making them.
bool SoundChannel::skipAhead(size_t frames) {
    if (_sourceDone) return false;   // only queued frames are left, which playUnheard uses up
    const size_t queued = std::min(frames, _voice->buffered());
    size_t skipped = 0;
    std::optional<bool> more;
    try {
        more = _source->skip(frames - queued, skipped);
    } catch (...) {
        _sourceDone = true;
        throw;
    }
    if (!more) return false;
    _sourceDone = !*more;
    _voice->discard(queued);
    _voice->passUnqueued(skipped);
    return true;
}

// Made frames are dropped in steps no longer than a topped-up queue holds, so a long frame uses
// up the source just as the device would have.
void SoundChannel::playUnheard(size_t frames) {
    fill();
    while (playing() && frames > 0) {
        const size_t step = std::min(frames, Mixer::MAX_BLOCK);
        _voice->discard(step);
        frames -= step;
        if (frames > 0) fill();
    }
}

bool SoundChannel::drained() const { return playing() && _sourceDone && _voice->buffered() == 0; }

void SoundChannel::complete() {
    close(State::Complete);
    _complete->dispatch([](const auto& fn) {
        fn();
        return true;
    });
}

void SoundChannel::close(State state) {
    _played = _voice->played();
    _mixer.queue().close(_voice);
    _voice = nullptr;
    _state = state;
}

}
