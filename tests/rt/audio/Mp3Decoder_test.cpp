/*
 * Decodes short tone files and checks the result against facts found without the decoder:
 * parseFrames walks the frame headers and reads the encoder's tag from the raw bytes. The
 * decoder's lengths and positions count frames at 44100 Hz, and extract gives two floats per
 * frame, whatever the rate and channels of the file. A full decode is the reference for reads at
 * other positions.
 */
#include "rt/audio/Mp3Decoder.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

using rt::audio::Mp3Decoder;

namespace {

// A file that cannot be opened gives an empty vector, in which parseFrames finds no frames.
std::vector<uint8_t> readFixture(const std::string& name) {
    std::ifstream in(testpaths::sourceData("audio/" + name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What the file says about itself, read from its own headers without any decoder.
struct FileFacts {
    int frames = 0;          // MPEG frames, the leading Info frame included
    int samplesPerFrame = 0;
    int sampleRate = 0;
    // Stays -1 when there is no tag, because 0 could be a real delay.
    int encoderDelay = -1;   // from the LAME tag
    int padding = -1;
};

// Goes from header to header, taking each frame's size from its own header, and stops at the first
// place without the sync bits. The data has to begin with a frame: anything put in front of it
// gives a count of 0.
FileFacts parseFrames(const std::vector<uint8_t>& b) {
    // Layer III bitrates by the four-bit index in the header, with MPEG-1 in the first row and
    // MPEG-2 in the second.
    static const int kbps[2][16] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
                                    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
    static const int rates[3] = {44100, 48000, 32000};
    FileFacts facts;
    size_t at = 0;
    while (at + 4 <= b.size() && b[at] == 0xFF && (b[at + 1] & 0xE0) == 0xE0) {
        bool mpeg1 = (b[at + 1] & 0x18) == 0x18;
        // MPEG-2 runs at half the MPEG-1 rates, so index 0 means 44100 or 22050 Hz.
        int rate = rates[(b[at + 2] >> 2) & 3] / (mpeg1 ? 1 : 2);
        int bitrate = kbps[mpeg1 ? 0 : 1][b[at + 2] >> 4] * 1000;
        int padding = (b[at + 2] >> 1) & 1;
        // A frame holds 1152 samples, or 576 in MPEG-2, and an eighth of that times the bitrate
        // over the rate gives its bytes. At 128 kbps and 44100 Hz, 144 * 128000 / 44100 is 417, or
        // 418 with the padding byte.
        int size = (mpeg1 ? 144 : 72) * bitrate / rate + padding;
        if (facts.frames == 0) {
            std::string first(b.begin() + at, b.begin() + at + size);
            size_t tag = first.find("LAME");
            if (tag != std::string::npos) {
                const uint8_t* t = b.data() + at + tag;
                // Delay and padding are 12-bit numbers packed into three bytes, counted from the L
                // of the tag. The bytes 0x24 0x04 0x50 would give a delay of 0x240, or 576, and a
                // padding of 0x450, or 1104.
                facts.encoderDelay = (t[21] << 4) | (t[22] >> 4);
                facts.padding = ((t[22] & 0x0F) << 8) | t[23];
            }
        }
        facts.samplesPerFrame = mpeg1 ? 1152 : 576;
        facts.sampleRate = rate;
        ++facts.frames;
        at += size;
    }
    return facts;
}

std::vector<float> decodeAll(Mp3Decoder& decoder) {
    std::vector<float> all;
    decoder.extract(all, static_cast<size_t>(decoder.length()), 0);
    return all;
}

}

TEST(Mp3Decoder, CountsEveryFrameOfTheFixturesUntrimmed) {
    struct Case { const char* file; int channels; int sampleRate; int samplesPerFrame; bool tagged; };
    for (auto c : {Case{"tone_stereo.mp3", 2, 44100, 1152, true}, Case{"tone_mono.mp3", 1, 44100, 1152, true},
                   Case{"tone_mono_22k.mp3", 1, 22050, 576, false}}) {
        SCOPED_TRACE(c.file);
        auto bytes = readFixture(c.file);
        FileFacts facts = parseFrames(bytes);
        bool tagged = facts.encoderDelay >= 0;   // a tagged file's first frame is the tag, no audio
        ASSERT_EQ(tagged, c.tagged);
        int audioFrames = facts.frames - (tagged ? 1 : 0);
        int sourceSamples = c.sampleRate / 2;  // 0.5 s

        Mp3Decoder decoder(bytes);
        EXPECT_EQ(decoder.mpegFrames(), audioFrames);
        EXPECT_EQ(decoder.samplesPerFrame(), c.samplesPerFrame);
        EXPECT_EQ(decoder.sampleRate(), c.sampleRate);
        EXPECT_EQ(decoder.channels(), c.channels);
        // Nothing trimmed: delay, the tone and padding fill the frames exactly.
        if (tagged) EXPECT_EQ(audioFrames * c.samplesPerFrame, facts.encoderDelay + sourceSamples + facts.padding);
        else EXPECT_GE(audioFrames * c.samplesPerFrame, sourceSamples);
        // The length is converted to 44100 Hz, so a 576-sample frame at 22050 Hz counts as 1152.
        // Multiplying before dividing keeps the result exact, and the cast makes the product 64
        // bits wide.
        EXPECT_EQ(decoder.length(), int64_t(audioFrames) * c.samplesPerFrame * 44100 / c.sampleRate);
        EXPECT_EQ(decodeAll(decoder).size(), size_t(decoder.length()) * 2);
    }
}

TEST(Mp3Decoder, MonoIsSpreadOverBothChannels) {
    Mp3Decoder decoder(readFixture("tone_mono.mp3"));
    auto all = decodeAll(decoder);
    float loudest = 0;
    for (size_t i = 0; i < all.size(); i += 2) {
        ASSERT_EQ(all[i], all[i + 1]) << "frame " << i / 2;
        loudest = std::max(loudest, std::abs(all[i]));
    }
    EXPECT_GT(loudest, 0.3f);   // the tone is there at half scale
}

TEST(Mp3Decoder, ExtractAtAnyPositionMatchesTheFullDecode) {
    Mp3Decoder full = Mp3Decoder::fromFile(testpaths::sourceData("audio/tone_stereo.mp3"));
    auto reference = decodeAll(full);
    Mp3Decoder decoder = full.cursor();
    // Forward inside one MPEG frame, across frames, backwards, continuing, and past the end.
    struct Read { int64_t start; size_t length; };
    for (auto r : {Read{5000, 300}, Read{5100, 10}, Read{100, 4096}, Read{-1, 2000}, Read{20000, 40960},
                   Read{0, 1}, Read{full.length() - 5, 10}}) {
        // A negative start goes on from where the last read ended: Read{-1, 2000} follows
        // Read{100, 4096} and so begins at 4196.
        int64_t from = r.start < 0 ? decoder.position() : r.start;
        // A read is cut at the end of the sound, so asking for 10 frames from five before the end
        // gives 5.
        size_t expected = std::min<int64_t>(r.length, full.length() - from);
        std::vector<float> got = {9.f, 9.f};   // extract appends after what is there
        ASSERT_EQ(decoder.extract(got, r.length, r.start), expected) << "from " << from;
        ASSERT_EQ(got.size(), 2 + expected * 2);
        std::vector<float> want(reference.begin() + from * 2, reference.begin() + (from + expected) * 2);
        EXPECT_TRUE(std::equal(want.begin(), want.end(), got.begin() + 2)) << "from " << from;
        EXPECT_EQ(decoder.position(), from + int64_t(expected));
    }
    std::vector<float> none;
    // Reading at or beyond the end gives 0 frames and does not throw.
    EXPECT_EQ(decoder.extract(none, 4096, full.length()), 0u);
    EXPECT_EQ(decoder.extract(none, 4096, full.length() + 99), 0u);
}

TEST(Mp3Decoder, DataThatIsNotMp3IsRefused) {
    // The fixed seed makes the same noise in every run, so the outcome does not depend on chance.
    std::mt19937 random(7);
    std::vector<uint8_t> noise(4096);
    for (auto& byte : noise) byte = static_cast<uint8_t>(random());
    auto truncated = readFixture("tone_stereo.mp3");
    // Three bytes are too few for even one four-byte frame header.
    truncated.resize(3);
    std::string text = "<?xml version=\"1.0\"?><data/>";
    for (const auto& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>(text.begin(), text.end()), noise,
                              truncated}) {
        // EXPECT_THROW looks only at the type, so the inner catch checks the message and throws
        // the exception on for the outer check.
        EXPECT_THROW(
            {
                try {
                    Mp3Decoder decoder(bytes);
                } catch (const std::runtime_error& e) {
                    EXPECT_STREQ(e.what(), "not MP3 data");
                    throw;
                }
            },
            std::runtime_error);
    }
    EXPECT_THROW(Mp3Decoder::fromFile(testpaths::sourceData("audio/missing.mp3")), std::runtime_error);
}

// The fixtures hold exactly half a second of tone; the encoder's tag says what it added.
TEST(Mp3Decoder, EncoderTrimmingGivesBackExactlyWhatWasEncoded) {
    for (const char* name : {"tone_stereo.mp3", "tone_mono.mp3"}) {
        Mp3Decoder trimmed = Mp3Decoder::fromFile(testpaths::sourceData(std::string("audio/") + name),
                                                  Mp3Decoder::Trimming::Encoder);
        // Half a second at 44100 Hz is 22050 frames, so neither the encoder's delay nor its
        // padding is left in the length.
        EXPECT_EQ(trimmed.length(), 22050) << name;
        std::vector<float> all;
        // Asks for more than there is, so the returned count shows that extract stops at the
        // trimmed end too.
        EXPECT_EQ(trimmed.extract(all, 30000, 0), 22050u) << name;
    }
}
