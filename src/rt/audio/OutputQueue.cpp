/*
 * Keeps a ring of stereo floats per voice and sums the rings into one output block. push()
 * advances a voice's written count, while mix() and discard() advance its read count through
 * take(); the difference is what is queued. One mutex guards the map and the counts, so pushing
 * and mixing wait for each other.
 */
#include "rt/audio/OutputQueue.h"

#include <algorithm>
#include <cstring>

namespace rt::audio {

OutputQueue::VoiceId OutputQueue::open(float volume) {
    std::lock_guard lock(_mutex);
    VoiceId id = _nextId++;
    _voices[id].volume = volume;
    return id;
}

void OutputQueue::close(VoiceId voice) {
    std::lock_guard lock(_mutex);
    _voices.erase(voice);
}

void OutputQueue::push(VoiceId voice, const float* frames, size_t count) {
    std::lock_guard lock(_mutex);
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    Voice& v = it->second;
    // Frames beyond the free space are dropped without notice, so a caller has to read the room
    // from status() first.
    count = std::min(count, CAPACITY - v.buffered());
    while (count > 0) {
        size_t at = static_cast<size_t>(v.written % CAPACITY);
        // A run stops at the ring's end: with written at 16,000 and 1,000 frames to push, 384 fill
        // the end and the next pass puts 616 at the start.
        size_t run = std::min(count, CAPACITY - at);
        std::memcpy(v.ring.data() + at * 2, frames, run * 2 * sizeof(float));
        frames += run * 2;
        v.written += run;
        count -= run;
    }
}

void OutputQueue::setVolume(VoiceId voice, float volume) {
    std::lock_guard lock(_mutex);
    auto it = _voices.find(voice);
    if (it != _voices.end()) it->second.volume = volume;
}

OutputQueue::Status OutputQueue::status(VoiceId voice) const {
    std::lock_guard lock(_mutex);
    auto it = _voices.find(voice);
    // An unknown voice reports zero room, so there is nothing to push.
    if (it == _voices.end()) return {};
    const Voice& v = it->second;
    return {CAPACITY - v.buffered(), v.buffered(), static_cast<int64_t>(v.read)};
}

template <typename Use>
void OutputQueue::take(Voice& voice, size_t frames, Use use) {
    size_t count = std::min(frames, voice.buffered());
    size_t done = 0;
    while (done < count) {
        size_t at = static_cast<size_t>(voice.read % CAPACITY);
        size_t run = std::min(count - done, CAPACITY - at);
        use(voice.ring.data() + at * 2, done, run);
        voice.read += run;
        done += run;
    }
}

void OutputQueue::mix(float* out, size_t frames) {
    // Voices add to the buffer, so it has to start at zero.
    std::fill(out, out + frames * 2, 0.0f);
    std::lock_guard lock(_mutex);
    for (auto& [id, voice] : _voices) {
        float volume = voice.volume;
        take(voice, frames, [&](const float* from, size_t offset, size_t run) {
            float* to = out + offset * 2;
            for (size_t i = 0; i < run * 2; ++i) to[i] += from[i] * volume;
        });
    }
    // Several loud voices add up past full scale; clip rather than let the output wrap or distort.
    std::for_each(out, out + frames * 2, [](float& s) { s = std::clamp(s, -1.0f, 1.0f); });
}

void OutputQueue::discard(size_t frames) {
    std::lock_guard lock(_mutex);
    // The empty use still lets take() advance read, so status() counts these frames as played.
    for (auto& [id, voice] : _voices) take(voice, frames, [](const float*, size_t, size_t) {});
}

}
