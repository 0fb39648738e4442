/*
 * Holds one MP3 and gives each play a fresh cursor, so channels share the data but not the read
 * position.
 */
#include "rt/audio/Sound.h"

#include "rt/audio/Mixer.h"
#include "rt/audio/detail/Mp3Playback.h"

#include <algorithm>
#include <cmath>

namespace rt::audio {

// Plain playback honours the encoder's tag, so looped music runs on without a gap.
Sound::Sound(std::vector<uint8_t> mp3) : _decoder(std::move(mp3), Mp3Decoder::Trimming::Encoder) {}

Sound::Sound(const std::filesystem::path& file) : _decoder(Mp3Decoder::fromFile(file, Mp3Decoder::Trimming::Encoder)) {}

std::shared_ptr<SoundChannel> Sound::play(double startTimeMs, int loops, double volume) {
    // A negative start counts as 0, and 500 ms becomes frame 22,050; Mp3Playback clamps a start
    // past the end.
    auto startFrame = static_cast<int64_t>(std::llround(std::max(startTimeMs, 0.0) * Mp3Decoder::SAMPLE_RATE / 1000));
    return Mixer::instance().start(std::make_unique<detail::Mp3Playback>(_decoder.cursor(), startFrame, loops), volume);
}

}
