#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "rt/audio/OutputQueue.h"
#include "rt/audio/SampleDataEvent.h"

namespace rt::audio {

class AudioDevice;
class SampleSource;
class SoundChannel;

// Mixes every playing channel to the one sound output. The output device is opened at the first
// playback. Sources are read only inside pump(), on the main thread, once per frame; the device's
// thread only drains the queue. Without a device, pump's elapsed time plays the frames, so
// positions and completions follow the frames as they would with sound.
class Mixer {
public:
    // Frames a source may add in one request; a channel asks only when that much room is free.
    static constexpr size_t MAX_BLOCK = SampleDataEvent::MAX_FRAMES;

    static Mixer& instance();

    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    std::shared_ptr<SoundChannel> start(std::unique_ptr<SampleSource> source, double volume);
    // Once per frame. Passes on a sample provider's std::runtime_error for a bad block.
    void pump(int elapsedMs);
    void stopAll();
    size_t playingCount() const { return _channels.size(); }
    bool silent() const;                 // no device: time comes from pump

private:
    friend class SoundChannel;
    Mixer();
    OutputQueue& queue() { return _queue; }
    void forget(const SoundChannel* channel);
    void fillAll();
    void passTime(int elapsedMs);

    OutputQueue _queue;                  // declared before the device, which must stop first
    std::unique_ptr<AudioDevice> _device;
    std::vector<std::shared_ptr<SoundChannel>> _channels;
    int64_t _pendingTime = 0;            // ms x sample rate not yet turned into whole frames
};

}
