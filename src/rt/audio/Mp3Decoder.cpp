#include "rt/audio/Mp3Decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace rt::audio {

namespace {

constexpr size_t BYTES_PER_FRAME = sizeof(float) * Mp3Decoder::CHANNELS;

// Memory reader handed to mpg123 in place of file I/O, so no copy of the data is fed in.
struct Reader {
    const std::vector<uint8_t>* bytes = nullptr;
    size_t offset = 0;
};

mpg123_ssize_t readBytes(void* handle, void* buffer, size_t count) {
    auto& reader = *static_cast<Reader*>(handle);
    size_t n = std::min(count, reader.bytes->size() - reader.offset);
    std::copy_n(reader.bytes->begin() + static_cast<std::ptrdiff_t>(reader.offset), n, static_cast<uint8_t*>(buffer));
    reader.offset += n;
    return static_cast<mpg123_ssize_t>(n);
}

off_t seekBytes(void* handle, off_t offset, int whence) {
    auto& reader = *static_cast<Reader*>(handle);
    off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off_t>(reader.offset)
                                                             : static_cast<off_t>(reader.bytes->size());
    off_t target = base + offset;
    if (target < 0 || target > static_cast<off_t>(reader.bytes->size())) return -1;
    reader.offset = static_cast<size_t>(target);
    return target;
}

void check(int result, const char* what) {
    if (result != MPG123_OK) throw std::runtime_error(std::string("MP3 decoder: ") + what);
}

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

Handle newHandle(Mp3Decoder::Trimming trimming) {
    static const int initialised = mpg123_init();   // a no-op on current versions, required on old ones
    check(initialised, "cannot initialise");
    int error = MPG123_OK;
    Handle handle(mpg123_new(nullptr, &error));
    if (!handle) throw std::runtime_error("MP3 decoder: cannot start");
    // Without trimming every decoded frame is kept, for sounds that cut the encoder's delay and
    // padding by their own counts; with it, the encoder's tag says what to cut.
    if (trimming == Mp3Decoder::Trimming::Encoder)
        check(mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_GAPLESS, 0), "flags");
    else
        check(mpg123_param(handle.get(), MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0), "flags");
    check(mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_STEREO, 0), "flags");
    check(mpg123_format_none(handle.get()), "format");
    check(mpg123_format(handle.get(), Mp3Decoder::SAMPLE_RATE, MPG123_STEREO, MPG123_ENC_FLOAT_32), "format");
    check(mpg123_replace_reader_handle(handle.get(), readBytes, seekBytes, nullptr), "reader");
    return handle;
}

}

struct Mp3Decoder::Source {
    std::vector<uint8_t> bytes;
    Trimming trimming = Trimming::None;
    int64_t length = 0;
    int64_t mpegFrames = 0;
    int samplesPerFrame = 0;
    int sampleRate = 0;
    int channels = 0;
};

// One open decoding pass over a source, with the frame that mpg123 decoded last.
struct Mp3Decoder::Stream {
    Handle handle;
    Reader reader;
    const float* chunk = nullptr;   // mpg123's buffer, valid until the next decoding call
    size_t chunkFrames = 0;
    size_t chunkOffset = 0;
    int64_t position = 0;           // output frame that the next read returns

    explicit Stream(const Source& source) : handle(newHandle(source.trimming)) {
        reader.bytes = &source.bytes;
        open();
    }

    void open() {
        mpg123_close(handle.get());
        reader.offset = 0;
        check(mpg123_open_handle(handle.get(), &reader), "cannot open");
        chunk = nullptr;
        chunkFrames = chunkOffset = 0;
        position = 0;
    }

    // Decodes the next MPEG frame; false at the end of the data. Damaged data after good frames
    // ends the stream, in the counting pass and in reading alike.
    bool decodeNext() {
        for (;;) {
            off_t frameNumber = 0;
            unsigned char* audio = nullptr;
            size_t bytes = 0;
            int result = mpg123_decode_frame(handle.get(), &frameNumber, &audio, &bytes);
            if (result == MPG123_NEW_FORMAT) continue;
            if (result != MPG123_OK) return false;
            chunk = reinterpret_cast<const float*>(audio);
            chunkFrames = bytes / BYTES_PER_FRAME;
            chunkOffset = 0;
            return true;
        }
    }

    size_t left() const { return chunkFrames - chunkOffset; }

    // The counts from the frames' headers alone, many times cheaper than decoding them all, and
    // the same for whole data; false when mpg123 cannot tell, and the frames must be decoded.
    // The stream is left at the start.
    bool countFromHeaders(Source& source) {
        if (mpg123_scan(handle.get()) != MPG123_OK) return false;
        const off_t frames = mpg123_framelength(handle.get());
        const off_t samples = mpg123_length(handle.get());
        open();
        if (frames <= 0 || samples <= 0) return false;
        // The first frame gives the format facts, as the counting pass would.
        if (!decodeNext()) return false;
        source.mpegFrames = frames;
        source.length = samples;
        return true;
    }

    // Moves the cursor forward by up to `count` frames, copying them to `target` when given.
    size_t advance(size_t count, std::vector<float>* target) {
        size_t done = 0;
        while (done < count) {
            if (left() == 0 && !decodeNext()) break;
            size_t n = std::min(count - done, left());
            if (target) {
                const float* from = chunk + chunkOffset * CHANNELS;
                target->insert(target->end(), from, from + n * CHANNELS);
            }
            chunkOffset += n;
            position += static_cast<int64_t>(n);
            done += n;
        }
        return done;
    }

    void seek(int64_t target) {
        int64_t chunkStart = position - static_cast<int64_t>(chunkOffset);
        if (target < chunkStart) open();
        if (target < position) {   // inside the frame already decoded
            chunkOffset -= static_cast<size_t>(position - target);
            position = target;
        }
        advance(static_cast<size_t>(target - position), nullptr);
    }
};

Mp3Decoder::Mp3Decoder(std::vector<uint8_t> bytes, Trimming trimming) {
    auto source = std::make_shared<Source>();
    source->bytes = std::move(bytes);
    source->trimming = trimming;
    Stream scan(*source);
    if (!scan.countFromHeaders(*source)) {
        while (scan.decodeNext()) {
            ++source->mpegFrames;
            source->length += static_cast<int64_t>(scan.chunkFrames);
        }
    }
    if (source->mpegFrames == 0) throw std::runtime_error("not MP3 data");
    mpg123_frameinfo2 info{};
    check(mpg123_info2(scan.handle.get(), &info), "no frame information");
    source->samplesPerFrame = mpg123_spf(scan.handle.get());
    source->sampleRate = static_cast<int>(info.rate);
    source->channels = info.mode == MPG123_M_MONO ? 1 : 2;
    _source = std::move(source);
    _stream = std::make_unique<Stream>(*_source);
}

Mp3Decoder::Mp3Decoder(std::shared_ptr<const Source> source)
    : _source(std::move(source)), _stream(std::make_unique<Stream>(*_source)) {}

Mp3Decoder Mp3Decoder::fromFile(const std::filesystem::path& path, Trimming trimming) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    // Read whole at once: a byte at a time costs more than finding the sound's length.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw std::runtime_error("cannot read " + path.string());
    return Mp3Decoder(std::move(bytes), trimming);
}

Mp3Decoder::~Mp3Decoder() = default;
Mp3Decoder::Mp3Decoder(Mp3Decoder&&) noexcept = default;
Mp3Decoder& Mp3Decoder::operator=(Mp3Decoder&&) noexcept = default;

Mp3Decoder Mp3Decoder::cursor() const { return Mp3Decoder(_source); }

int64_t Mp3Decoder::length() const { return _source->length; }
int64_t Mp3Decoder::mpegFrames() const { return _source->mpegFrames; }
int Mp3Decoder::samplesPerFrame() const { return _source->samplesPerFrame; }
int Mp3Decoder::sampleRate() const { return _source->sampleRate; }
int Mp3Decoder::channels() const { return _source->channels; }
int64_t Mp3Decoder::position() const { return _stream->position; }

size_t Mp3Decoder::extract(std::vector<float>& target, size_t length, int64_t startPosition) {
    if (startPosition >= 0) _stream->seek(std::min(startPosition, _source->length));
    return _stream->advance(length, &target);
}

}
