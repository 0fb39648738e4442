#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rt/audio/Mp3Decoder.h"
#include "rt/audio/SampleDataEvent.h"
#include "rt/audio/SampleSound.h"
#include "rt/gpu/EventDispatcher.h"

namespace rt::audio {
class SoundChannel;
}

// A sound that feeds the output itself: it decodes an embedded MP3 once, cuts the encoder's
// silence off both ends so that a loop runs without a gap, and hands the frames over block by
// block with its own loop counter and a volume that changes the running channel at once.
// Sends "loaded" (a QuorvaneEvent whose object is the GameSound*) when a load has finished.
class GameSound : public rt::gpu::EventDispatcher {
public:
    static constexpr int READLEN = 4096;                   // frames per request when streaming
    static inline const std::string CLICK_NAME = "sound/click.mp3";        // the one embedded sound
    // The count-down board's tick, which this application's sounds do not hold.
    static inline const std::string TIMELEFT_NAME = "sound/timeleft.mp3";

    GameSound() = default;
    ~GameSound() override;   // finalizes: no channel asks a released sound for samples

    // Stops the channel, detaches the sample requests and drops the source; loadEx may follow.
    void finalize();
    // Throws std::runtime_error("cannot load " + aname) for every name but the embedded ones; the sound
    // then stays unready and plays nothing.
    void loadEx(const std::string& aname);
    // Plays the range once and then `loops` times more (negative: until stopEx). Before the sound
    // is ready it only records the request, which starts when the load finishes.
    void playEx(double stTime = 0, int loops = 0);
    void stopEx();

    double volume() const { return _volume; }
    void setVolume(double value);

    std::shared_ptr<rt::audio::SoundChannel> channel;   // the channel of the last playback started
    std::optional<double> transform;                     // the volume given to the channel; made at the first playback
    std::string filename;
    int refCount = 0;
    bool notCut = false;
    bool playing = false;
    bool loading = false;       // only an outside load would set it; embedded sounds load at once
    bool preloaded = false;

protected:
    // The output's request for its next block while a channel plays.
    void onSampleData(rt::audio::SampleDataEvent& event);

private:
    static constexpr int BYTEREADLEN = 32768;            // bytes per request when preloaded (4096 frames)
    static constexpr int64_t CUT_HEAD = 1368;            // the encoder's delay at the start
    static constexpr int64_t CUT_TAIL = 1208;            // its padding at the end
    static constexpr size_t FLOATS_PER_FRAME = rt::audio::Mp3Decoder::CHANNELS;

    bool ready() const { return _startPosition >= 0; }
    int64_t rangeFrames() const { return std::max<int64_t>(0, _endPosition - _startPosition); }
    void startChannel();
    void preload();
    void handStreamed(std::vector<float>& out);
    void handPreloaded(std::vector<float>& out);
    // Counts one pass through the range: false when no further pass follows.
    bool nextPass();

    std::unique_ptr<rt::audio::Mp3Decoder> _source;
    int64_t _startPosition = -1;
    int64_t _endPosition = 0;
    int64_t _readPosition = 0;
    int _loops = 0;
    double _startTime = 0;
    double _volume = 1;
    std::vector<float> _samples;                          // preloaded: the whole range
    size_t _samplesPosition = 0;                          // frames of _samples handed in this pass
    std::unique_ptr<rt::audio::SampleSound> _output;      // the attached sample requests
};
