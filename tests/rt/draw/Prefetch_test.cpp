#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include "support/TestPaths.h"
#include "rt/draw/ImageCodec.h"
#include "rt/draw/Prefetch.h"

using namespace rt::draw;

namespace {

BitmapData flat(uint32_t colour) { return BitmapData(4, 3, true, colour); }

std::filesystem::path savedAt(const std::filesystem::path& path, const BitmapData& bitmap) {
    ImageCodec::savePng(bitmap, path);
    return path;
}

}

// The prefetched picture is what the next load of that path gets, once: a later load reads the
// file again, so a picture changed meanwhile is seen then.
TEST(Prefetch, NextLoadTakesThePrefetchedPictureOnce) {
    const auto dir = testpaths::scratchDir("draw_prefetch");
    const auto path = savedAt(dir / "once.png", flat(0xFF102030));
    Prefetch::image(path);
    Prefetch::image(savedAt(dir / "other.png", flat(0xFF000000)));   // another path waits on its own
    const BitmapData first = ImageCodec::loadImage(path);
    ImageCodec::savePng(flat(0xFF405060), path);
    EXPECT_EQ(first.getPixel32(1, 1), 0xFF102030u);
    EXPECT_EQ(ImageCodec::loadImage(path).getPixel32(1, 1), 0xFF405060u);
    EXPECT_FALSE(Prefetch::takeImage(path).has_value());
    EXPECT_TRUE(Prefetch::takeImage(dir / "other.png").has_value());
}

// Errors reach the load as if it had read the file itself, and are not met twice.
TEST(Prefetch, ErrorsReachTheLoadThatTakesThem) {
    const auto dir = testpaths::scratchDir("draw_prefetch");
    const auto missing = dir / "missing.png";
    Prefetch::image(missing);
    EXPECT_THROW(ImageCodec::loadImage(missing), std::runtime_error);
    const auto damaged = dir / "damaged.png";
    std::ofstream(damaged, std::ios::binary) << "\x89PNG\r\n\x1a\n-not-a-png";
    Prefetch::image(damaged);
    try {
        ImageCodec::loadImage(damaged);
        FAIL() << "a damaged picture loaded";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("cannot decode image"), std::string::npos);
    }
    EXPECT_FALSE(Prefetch::takeImage(damaged).has_value());
}
