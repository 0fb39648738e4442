#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "rt/app/Application.h"

namespace rt::app::detail {
template <typename... Args>
class ListenerList;
}

namespace rt::audio {

namespace detail {
class SampleSource;
class VoiceRing;
}
class Mixer;

// One playback of a sound. The mixer keeps it alive while it plays, so nobody has to hold it;
// holding it lets the owner stop it, follow its position and change its volume while it plays.
class SoundChannel {
public:
    SoundChannel(Mixer& mixer, std::unique_ptr<detail::SampleSource> source, double volume);
    ~SoundChannel();
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    double position() const;            // ms into the sound
    double volume() const { return _volume; }
    void setVolume(double volume);       // 0 to 1, heard at once
    void stop();                         // no completion follows; stopping twice is harmless
    bool playing() const { return _state == State::Playing; }

    // Called on the main thread, from Mixer::pump, once the last frame has been heard; not after stop().
    app::Subscription onSoundComplete(std::function<void()> fn);

private:
    friend class Mixer;
    enum class State { Playing, Stopped, Complete };

    void fill();                         // tops the queue up from the source
    void pass(size_t frames);            // no device plays: the frames go by unheard, unmade where the source can
    bool skipAhead(size_t frames);       // false: the source cannot skip
    void playUnheard(size_t frames);
    bool drained() const;                // the source is done and every frame was heard
    void complete();
    void close(State state);

    Mixer& _mixer;
    std::unique_ptr<detail::SampleSource> _source;
    detail::VoiceRing* _voice;           // the queue's, until close
    double _volume;
    State _state = State::Playing;
    bool _sourceDone = false;
    int64_t _played = 0;                 // kept when the voice closes
    std::vector<float> _block;           // sized when the channel opens: filling never allocates
    std::unique_ptr<app::detail::ListenerList<>> _complete;
};

}
