#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace rt::audio {

// Decodes MP3 data to 44,100 Hz stereo float frames (left, right). By default every decoded MPEG
// frame is included: the encoder's delay and padding are kept, for sounds that trim those
// themselves; plain playback asks for the encoder's own trimming, so a loop joins without a gap.
// Counts are exact; they come from one full decoding pass when the decoder is made. A decoder
// reads sequentially from a cursor; reading elsewhere restarts or skips, so the samples at a
// position are always exactly those of a full decode.
class Mp3Decoder {
public:
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr int CHANNELS = 2;

    enum class Trimming {
        None,       // every decoded frame
        Encoder,    // the delay and padding that the encoder's tag names are cut off
    };

    explicit Mp3Decoder(std::vector<uint8_t> bytes, Trimming trimming = Trimming::None);   // throws std::runtime_error("not MP3 data")
    static Mp3Decoder fromFile(const std::filesystem::path& path, Trimming trimming = Trimming::None);
    ~Mp3Decoder();
    Mp3Decoder(Mp3Decoder&&) noexcept;
    Mp3Decoder& operator=(Mp3Decoder&&) noexcept;

    // A fresh cursor at frame 0 over the same data and counts, without decoding again.
    Mp3Decoder cursor() const;

    // Output frames (stereo pairs at SAMPLE_RATE) in the whole source.
    int64_t length() const;
    double lengthMs() const { return length() * 1000.0 / SAMPLE_RATE; }
    // Facts of the source itself.
    int64_t mpegFrames() const;
    int samplesPerFrame() const;    // per MPEG frame and channel, at the source's rate
    int sampleRate() const;
    int channels() const;

    // Appends up to `length` frames from `startPosition` (or from where the last call ended when
    // it is negative) to `target` as interleaved floats; returns the number of frames appended,
    // fewer only at the end of the source.
    size_t extract(std::vector<float>& target, size_t length, int64_t startPosition = -1);
    int64_t position() const;

private:
    struct Source;
    struct Stream;
    explicit Mp3Decoder(std::shared_ptr<const Source> source);

    std::shared_ptr<const Source> _source;
    std::unique_ptr<Stream> _stream;
};

}
