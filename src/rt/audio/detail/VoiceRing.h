#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace rt::audio::detail {

// One voice's frames on their way to the device: a ring of stereo float frames that the main
// thread fills and the device's thread drains. Neither side waits: each moves only its own
// count, so a stalled main thread starves the device but never blocks it. The ring is allocated
// whole when the voice is made, never while the device may be reading it.
class VoiceRing {
public:
    static constexpr size_t CAPACITY = 32768;   // frames, about 0.74 s

    explicit VoiceRing(float volume);
    VoiceRing(const VoiceRing&) = delete;
    VoiceRing& operator=(const VoiceRing&) = delete;

    // --- the main thread, the one producer ---
    size_t room() const { return CAPACITY - buffered(); }
    void push(const float* frames, size_t count);   // at most room() frames are taken

    // --- either thread ---
    size_t buffered() const;
    int64_t played() const { return static_cast<int64_t>(_read.load(std::memory_order_acquire)); }
    float volume() const { return _volume.load(std::memory_order_relaxed); }
    void setVolume(float volume) { _volume.store(volume, std::memory_order_relaxed); }

    // --- the one consumer: the device's thread, or the main thread while no device plays ---
    // Adds up to `frames` queued frames, times the volume, to `out`.
    void mixInto(float* out, size_t frames);
    void discard(size_t frames);
    // Counts `frames` as heard beyond the queued ones, which must all be gone: no device plays.
    void passUnqueued(size_t frames);

private:
    template <typename Use>
    void take(size_t frames, Use use);

    std::unique_ptr<float[]> _ring;
    std::atomic<uint64_t> _written{0};   // moved by the producer only
    std::atomic<uint64_t> _read{0};      // moved by the consumer only
    std::atomic<float> _volume;
};

}
