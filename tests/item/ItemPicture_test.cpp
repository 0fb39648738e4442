/*
 * Checks that an ItemBitmap can be filled from a picture fetched over HTTP. A local fake server
 * hands out a generated PNG, broken bytes or no page at all, and the test keeps polling the shared
 * client until the item stops loading. Success calls onLoaded once; a failure only sets the error
 * text.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "item/ItemBitmap.h"
#include "rt/draw/ImageCodec.h"
#include "rt/net/HttpClient.h"
#include "support/FakeHttpServer.h"
#include "support/TestPaths.h"

namespace {

std::string pngBytes(int w, int h) {
    rt::draw::BitmapData picture(w, h, true);
    picture.setPixel32(0, 0, 0xFF336699);
    const auto path = testpaths::scratchDir("item_picture") / "p.png";
    rt::draw::ImageCodec::savePng(picture, path);
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The deadline turns a request that never ends into a failed assertion instead of a hanging run.
// It uses the steady clock, which changes to the system time do not move.
bool pollWhileLoading(const ItemBitmap& item) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (item.loading() && std::chrono::steady_clock::now() < deadline) {
        rt::net::HttpClient::shared().poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return !item.loading();
}

TEST(ItemPicture, PictureFromTheWebBecomesAOneMaterialItem) {
    testsupport::FakeHttpServer server;
    const std::string png = pngBytes(3, 2);
    server.server().Get("/p.png", [&](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
    server.server().Get("/bad.png", [](const httplib::Request&, httplib::Response& res) { res.set_content("no picture", "image/png"); });
    server.start();

    ItemBitmap item;
    int loaded = 0;
    // The count rises only when the callback receives this very item, so the check for 1 also
    // rules out a copy and a second call.
    item.onLoaded = [&](ItemBitmap& it) { loaded += &it == &item; };
    item.loadFromFile(server.url("/p.png"));
    EXPECT_TRUE(item.loading());
    ASSERT_TRUE(pollWhileLoading(item));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(item.loadError(), "");
    EXPECT_EQ(item.width, 3);
    EXPECT_EQ(item.height, 2);
    EXPECT_EQ(item.getMaterial(0, 0)->getPixel32(0, 0), 0xFF336699u);

    // One path answers with bytes that are no picture, the other is not registered on the server.
    // Both must end in the same error.
    for (const char* path : {"/bad.png", "/missing.png"}) {
        ItemBitmap failing;
        bool called = false;
        failing.onLoaded = [&](ItemBitmap&) { called = true; };
        failing.loadFromFile(server.url(path));
        ASSERT_TRUE(pollWhileLoading(failing)) << path;
        EXPECT_EQ(failing.loadError(), "can not load a picture") << path;
        EXPECT_FALSE(called);
        EXPECT_EQ(failing.length(), 0) << "the item stays as it was";
    }
}

}
