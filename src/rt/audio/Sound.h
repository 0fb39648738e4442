#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "rt/audio/Mp3Decoder.h"

namespace rt::audio {

class SoundChannel;

// An MP3 sound for plain playback. Each play() is a new channel with its own read position, so a
// sound started again while it plays sounds twice, and either channel can be stopped alone.
class Sound {
public:
    explicit Sound(std::vector<uint8_t> mp3);   // throws std::runtime_error("not MP3 data")
    explicit Sound(const std::filesystem::path& file);

    double length() const { return _decoder.lengthMs(); }

    // Plays from startTimeMs to the end, `loops` times in all (0 and 1 both play it once; every
    // repeat starts again at startTimeMs), at volume 0 to 1.
    std::shared_ptr<SoundChannel> play(double startTimeMs = 0, int loops = 0, double volume = 1);

private:
    Mp3Decoder _decoder;
};

}
