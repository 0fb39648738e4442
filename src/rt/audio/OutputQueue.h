#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace rt::audio {

// The one hand-over between the main thread and the audio device's thread: a ring of stereo
// float frames per voice. The main thread opens voices, pushes frames and reads the counts; the
// device's callback only mixes what is there (silence when a voice is starved). Volume is
// applied while mixing, so a change is heard at once, not after the frames already queued.
class OutputQueue {
public:
    static constexpr size_t CAPACITY = 16384;   // frames per voice, about 0.37 s

    using VoiceId = uint32_t;

    struct Status {
        size_t room = 0;        // frames that can still be pushed
        size_t buffered = 0;    // frames queued and not yet played
        int64_t played = 0;     // frames played since the voice opened
    };

    VoiceId open(float volume);
    void close(VoiceId voice);                                  // unknown voices are ignored
    void push(VoiceId voice, const float* frames, size_t count); // at most Status::room frames
    void setVolume(VoiceId voice, float volume);
    Status status(VoiceId voice) const;

    // The device's callback: writes `frames` mixed frames to `out`, silence where nothing is queued.
    void mix(float* out, size_t frames);
    // Plays `frames` frames of every voice into nothing: time passing without a device.
    void discard(size_t frames);

private:
    struct Voice {
        std::vector<float> ring = std::vector<float>(CAPACITY * 2);
        uint64_t written = 0;
        uint64_t read = 0;
        float volume = 1;
        size_t buffered() const { return static_cast<size_t>(written - read); }
    };

    // Takes up to `frames` frames of one voice, handing each run of the ring to `use`.
    template <typename Use>
    static void take(Voice& voice, size_t frames, Use use);

    mutable std::mutex _mutex;
    std::unordered_map<VoiceId, Voice> _voices;
    VoiceId _nextId = 1;
};

}
