#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "rt/audio/detail/VoiceRing.h"

namespace rt::audio::detail {

// The hand-over between the main thread and the audio device's thread: one VoiceRing per voice,
// and the list of voices that the device mixes. The main thread opens and closes voices and fills
// them; the device's callback only mixes what is there (silence where a voice is starved). Nothing
// is locked: a change of voices publishes a fresh list, and a closed voice and the list it was on
// are freed only once no mix that could still see them is running. Volume is applied while
// mixing, so a change is heard at once, not after the frames already queued.
class OutputQueue {
public:
    OutputQueue();
    ~OutputQueue();   // the device must have stopped calling mix()
    OutputQueue(const OutputQueue&) = delete;
    OutputQueue& operator=(const OutputQueue&) = delete;

    // --- the main thread ---
    VoiceRing* open(float volume);   // valid until close()
    void close(VoiceRing* voice);    // unknown voices are ignored
    size_t voiceCount() const { return _voices.size(); }
    void reclaim();                  // frees what closed voices left, once the device let go

    // --- the device's thread: `frames` mixed frames to `out`, silence where nothing is queued ---
    void mix(float* out, size_t frames);

private:
    using VoiceList = std::vector<VoiceRing*>;
    struct Retired {
        uint64_t mixesStarted;       // freed once this many mixes have finished
        std::unique_ptr<const VoiceList> list;
        std::unique_ptr<VoiceRing> voice;
    };

    void publish(std::unique_ptr<VoiceRing> closed);

    std::vector<std::unique_ptr<VoiceRing>> _voices;
    std::unique_ptr<const VoiceList> _list;
    std::atomic<const VoiceList*> _published;
    std::vector<Retired> _retired;
    std::atomic<uint64_t> _mixesStarted{0};
    std::atomic<uint64_t> _mixesFinished{0};
};

}
