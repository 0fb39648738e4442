/*
 * Loads small scratch files through SimpleStream and checks the bytes, the events sent and the
 * loading flag. A load started by loadFromFile moves on only while the shared HttpClient is
 * polled, so the tests start a load, poll, and then look at the results. The fixture's listeners
 * note the event types and the sending stream for its own stream member; streams built inside a
 * test are watched by that test alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game/QuorvaneEvent.h"
#include "general/SimpleStream.h"
#include "rt/net/HttpClient.h"
#include "support/TestPaths.h"

namespace {

class SimpleStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testpaths::scratchDir("simple_stream");
        for (const char* type : {"loaded", "error"}) {
            stream.addEventListener(type, [this](rt::gpu::Event& e) {
                events.push_back(e.type());
                // The cast is unchecked, so both event types must arrive as QuorvaneEvent.
                source = static_cast<QuorvaneEvent&>(e).objectAs<SimpleStream*>();
            });
        }
    }
    // Polls the shared client until the load has settled (local files settle within a few polls).
    void settle(SimpleStream& s) {
        // Gives up after 500 polls, about a second of sleeping. A load that hangs then leaves
        // loading true and fails the test's own check rather than blocking the run.
        for (int i = 0; i < 500 && s.loading; ++i) {
            rt::net::HttpClient::shared().poll();
            if (s.loading) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    std::filesystem::path dir;
    SimpleStream stream;
    std::vector<std::string> events;
    SimpleStream* source = nullptr;
};

TEST_F(SimpleStreamTest, LoadsALocalFileAndSendsLoaded) {
    const auto path = dir / "frames.bin";
    // The explicit length keeps the embedded zero bytes; built from the bare literal, the string
    // would end after its first byte.
    const std::string content("\x01\x00\x00\x00\xff", 5);
    std::ofstream(path, std::ios::binary) << content;
    stream.loadFromFile(path.string());
    EXPECT_TRUE(stream.loading) << "returns at once";
    settle(stream);
    EXPECT_FALSE(stream.loading);
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});
    EXPECT_EQ(source, &stream);
    EXPECT_EQ(stream.bytes, rt::codec::Bytes(content.begin(), content.end()));
}

TEST_F(SimpleStreamTest, MissingFileSendsErrorWhenNotRaising) {
    stream.raiseException = false;
    stream.bytes = {9};
    stream.loadFromFile((dir / "missing.bin").string());
    settle(stream);
    EXPECT_FALSE(stream.loading);
    EXPECT_EQ(events, std::vector<std::string>{"error"});
    EXPECT_EQ(stream.bytes, rt::codec::Bytes{9}) << "earlier bytes stay";
}

TEST_F(SimpleStreamTest, MissingFileRaisesWithItsName) {
    const std::string name = (dir / "missing.bin").string();
    stream.loadFromFile(name);
    try {
        // The exception comes out of the poll inside settle, not out of loadFromFile, which is why
        // that call stands before the try block.
        settle(stream);
        ADD_FAILURE() << "no error raised";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Can not load file: " + name);
    }
    EXPECT_FALSE(stream.loading);
    EXPECT_TRUE(events.empty());
}

TEST_F(SimpleStreamTest, ListenerMayReleaseTheStream) {
    const auto path = dir / "b.bin";
    std::ofstream(path, std::ios::binary) << "xyz";
    auto owned = std::make_unique<SimpleStream>();
    std::string got;
    owned->addEventListener("loaded", [&](rt::gpu::Event&) {
        // The bytes are copied out before the reset destroys the stream that holds them.
        got.assign(owned->bytes.begin(), owned->bytes.end());
        owned.reset();
    });
    owned->addEventListener("loaded", [&](rt::gpu::Event&) { got += "!"; });
    owned->loadFromFile(path.string());
    // Tests the pointer instead of calling settle, which would read the loading flag of a
    // destroyed stream.
    for (int i = 0; i < 500 && owned; ++i) {
        rt::net::HttpClient::shared().poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(got, "xyz!") << "the remaining listeners still run";
}

TEST_F(SimpleStreamTest, ReleasedStreamIsNeverCalledBack) {
    const auto path = dir / "a.bin";
    std::ofstream(path, std::ios::binary) << "abc";
    {
        // Destroyed before the first poll, so its load is still pending when it goes.
        SimpleStream gone;
        gone.loadFromFile(path.string());
    }
    SimpleStream other;
    other.loadFromFile(path.string());
    settle(other);   // would run the released stream's callback if it were still queued
    EXPECT_EQ(other.bytes.size(), 3u);
}

}
