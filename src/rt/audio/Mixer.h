#pragma once
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "rt/app/Application.h"
#include "rt/audio/Mp3Decoder.h"
#include "rt/audio/SampleDataEvent.h"

namespace rt::audio {

namespace detail {
class AudioDevice;
class OutputQueue;
class SampleSource;
}
class SoundChannel;

// Mixes every playing channel to the one sound output. The output device is opened at the first
// playback. Sources are read only inside pump(), on the main thread, once per frame; the device's
// thread only drains what pump queued, and never waits for the main thread. Without a device,
// pump's elapsed time plays the frames, so positions and completions follow the frames as they
// would with sound.
class Mixer {
public:
    // Frames a source may add in one request; a channel asks only when that much room is free.
    static constexpr size_t MAX_BLOCK = SampleDataEvent::MAX_FRAMES;
    // What each pump leaves queued for a channel whose source has that much to give, so that a
    // main thread held up for this long is not heard.
    static constexpr size_t MIN_QUEUED_FRAMES = Mp3Decoder::SAMPLE_RATE / 4;

    static Mixer& instance();

    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    std::shared_ptr<SoundChannel> start(std::unique_ptr<detail::SampleSource> source, double volume);
    // Once per frame. A source that throws ends only its own channel: every other channel is
    // still fed, and the first error is passed on when the pump is over.
    void pump(int elapsedMs);
    // Pumps on every enter-frame of the application until the subscription ends. Ending it closes
    // the output (see close), so none of it outlives the application that fed it.
    [[nodiscard]] app::Subscription attachTo(app::Application& application);
    void stopAll();
    // Stops every channel and closes the device; the next playback opens it again.
    void close();
    size_t playingCount() const;
    bool silent() const;                 // no device: time comes from pump

private:
    friend class SoundChannel;
    Mixer();
    detail::OutputQueue& queue() { return *_queue; }
    void forget(const SoundChannel* channel);
    // Calls visit on every channel, in order, without copying the list: channels started meanwhile
    // are visited too, channels that stop are emptied in place and dropped once the walk is over.
    template <typename Visit>
    void walk(Visit visit);
    template <typename Feed>
    void feedAll(Feed feed);   // a throwing channel keeps the others fed; its error waits for the pump's end
    void completeDrained();
    void passTime(int elapsedMs);

    std::unique_ptr<detail::OutputQueue> _queue;   // declared before the device, which must stop first
    std::unique_ptr<detail::AudioDevice> _device;
    std::vector<std::shared_ptr<SoundChannel>> _channels;
    int _walks = 0;                      // walks under way; nested when a listener plays a sound
    int64_t _pendingTime = 0;            // ms x sample rate not yet turned into whole frames
    std::exception_ptr _failure;         // the first source error of this pump
};

}
