/*
 * Moves stereo frames between two threads by means of two running counts. push copies frames in
 * and raises the written count; take, shared by mixInto and discard, hands out queued runs and
 * raises the read count. Each release store pairs with an acquire load on the other side. The
 * counts keep growing; only the index taken from them wraps at CAPACITY.
 */
#include "rt/audio/detail/VoiceRing.h"

#include <algorithm>
#include <cstring>

namespace rt::audio::detail {

static_assert(std::atomic<uint64_t>::is_always_lock_free && std::atomic<float>::is_always_lock_free,
              "the device's thread must never wait on the main thread");

namespace {
constexpr size_t FLOATS = 2;   // stereo
}

VoiceRing::VoiceRing(float volume) : _ring(std::make_unique<float[]>(CAPACITY * FLOATS)), _volume(volume) {}

size_t VoiceRing::buffered() const {
    // The read count first: it never passes the written one, so the difference stays whole.
    const uint64_t read = _read.load(std::memory_order_acquire);
    return static_cast<size_t>(_written.load(std::memory_order_acquire) - read);
}

void VoiceRing::push(const float* frames, size_t count) {
    uint64_t written = _written.load(std::memory_order_relaxed);
    // Surplus frames are dropped: with 32760 frames queued there is room for 8, so a push of 20
    // keeps the first 8.
    count = std::min(count, CAPACITY - static_cast<size_t>(written - _read.load(std::memory_order_acquire)));
    while (count > 0) {
        const size_t at = static_cast<size_t>(written % CAPACITY);
        // From index 32766, 5 frames go in as a run of 2 up to the ring's end and a run of 3 from
        // index 0.
        const size_t run = std::min(count, CAPACITY - at);
        std::memcpy(_ring.get() + at * FLOATS, frames, run * FLOATS * sizeof(float));
        frames += run * FLOATS;
        written += run;
        count -= run;
    }
    _written.store(written, std::memory_order_release);   // the frames are in place before they count
}

template <typename Use>
void VoiceRing::take(size_t frames, Use use) {
    uint64_t read = _read.load(std::memory_order_relaxed);
    const size_t count = std::min(frames, static_cast<size_t>(_written.load(std::memory_order_acquire) - read));
    size_t done = 0;
    while (done < count) {
        const size_t at = static_cast<size_t>(read % CAPACITY);
        const size_t run = std::min(count - done, CAPACITY - at);
        use(_ring.get() + at * FLOATS, done, run);
        read += run;
        done += run;
    }
    _read.store(read, std::memory_order_release);   // the producer may reuse the room only now
}

void VoiceRing::mixInto(float* out, size_t frames) {
    const float gain = volume();
    take(frames, [out, gain](const float* from, size_t offset, size_t run) {
        // A second run, after the wrap, must land behind the first one in the output.
        float* to = out + offset * FLOATS;
        for (size_t i = 0; i < run * FLOATS; ++i) to[i] += from[i] * gain;
    });
}

void VoiceRing::discard(size_t frames) {
    take(frames, [](const float*, size_t, size_t) {});
}

void VoiceRing::passUnqueued(size_t frames) {
    // Both counts move by the same amount, so buffered() is unchanged while played() advances.
    _written.fetch_add(frames, std::memory_order_relaxed);
    _read.fetch_add(frames, std::memory_order_release);
}

}
