/*
 * Loads pictures through CGUtil::createLoader from a local HTTP server and counts how often the
 * callback runs. Replies are taken in by polling the shared HttpClient, so each load is followed
 * by a polling loop before the count is checked.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "general/CGUtil.h"
#include "rt/draw/ImageCodec.h"
#include "rt/net/HttpClient.h"
#include "support/FakeHttpServer.h"
#include "support/TestPaths.h"

namespace {

// A 3 x 2 PNG with a red top-left pixel, as bytes.
std::string smallPng() {
    // Blue everywhere but for one red corner, so the later pixel check tells the decoded picture
    // from a plain fill.
    rt::draw::BitmapData picture(3, 2, true, 0xFF0000FF);
    picture.setPixel32(0, 0, 0xFFFF0000);
    const auto path = testpaths::scratchDir("cgutil_loader") / "small.png";
    rt::draw::ImageCodec::savePng(picture, path);
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CGUtilLoader, GivesThePictureOnceItHasComeAndNothingForAFailure) {
    testsupport::FakeHttpServer server;
    const std::string png = smallPng();
    server.server().Get("/picture.png", [&](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
    // Answers with success and a PNG content type, so the load can fail only when the body is
    // decoded.
    server.server().Get("/text.png", [](const httplib::Request&, httplib::Response& res) { res.set_content("no picture", "image/png"); });
    server.start();

    int calls = 0;
    rt::draw::BitmapData loaded;
    auto load = [&](const std::string& path) {
        return CGUtil::createLoader(server.url(path), [&](const rt::draw::BitmapData& picture) {
            ++calls;
            loaded = picture;
        });
    };
    // Polls until the request is done, for at most 2000 rounds of 1 ms or more. ASSERT_FALSE
    // leaves just this lambda; the test itself goes on.
    auto settle = [](const rt::net::RequestHandle& handle) {
        for (int i = 0; i < 2000 && handle.pending(); ++i) {
            rt::net::HttpClient::shared().poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(handle.pending());
    };

    auto picture = load("/picture.png");
    EXPECT_EQ(calls, 0) << "it loads in the background";
    settle(picture);
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(loaded.width(), 3);
    EXPECT_EQ(loaded.height(), 2);
    EXPECT_EQ(loaded.getPixel32(0, 0), 0xFFFF0000u);

    for (const char* failing : {"/missing.png", "/text.png"}) {
        SCOPED_TRACE(failing);
        auto handle = load(failing);
        settle(handle);
        EXPECT_EQ(calls, 1) << "no call for a failure";
    }
    auto cancelled = load("/picture.png");
    cancelled.cancel();
    // Fifty polled rounds give a reply time to arrive, so a callback that survived the cancel
    // would be counted.
    for (int i = 0; i < 50; ++i) {
        rt::net::HttpClient::shared().poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(calls, 1) << "a load let go calls nothing";
}

}  // namespace
