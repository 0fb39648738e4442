/*
 * Exercises a room layer that reads a section of key lines, places the listed items and fetches
 * their records by HTTP. The base fixture owns one layer, starts it without a server address, and
 * collects its LOADED and RESIZED events and the trace lines for the tests to assert on. Most
 * tests feed sections and records as text and need no network. The fetch fixture adds a local HTTP
 * server and drives the shared client by polling. There loadFrom throws while item addresses are
 * still listed, and loadItems then fetches them and ends with LOADED.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game/GameSetting.h"
#include "game/QuorvaneEvent.h"
#include "general/KeyArray.h"
#include "rt/app/Application.h"
#include "rt/gpu/Event.h"
#include "rt/gpu/Texture.h"
#include "rt/net/HttpClient.h"
#include "room/RoomViewer.h"
#include "item/ItemBitmap.h"
#include "support/FakeHttpServer.h"
#include "support/ItemWriter.h"

namespace {

// Takes newline-separated key=value lines, so a test can write a whole room section inline.
KeyArray keysOf(const std::string& lines) {
    KeyArray keys;
    keys.loadFrom(lines);
    return keys;
}

// Counts the layer's events by type and keeps every trace line.
class RoomViewerTest : public testing::Test {
protected:
    // The server address and the trace sink are process-wide, so the old address is saved before
    // it is emptied. An empty address lets a section with placements load without fetching
    // anything.
    void SetUp() override {
        _savedUrl = GameSetting::serverURL;
        GameSetting::serverURL = "";
        // The sink captures this fixture, so it must be cleared before the fixture is destroyed;
        // TearDown does that.
        rt::app::setTraceSink([this](const std::string& line) { traces.push_back(line); });
        for (const std::string& type : {QuorvaneEvent::LOADED, QuorvaneEvent::RESIZED})
            room->addEventListener(type, [this](rt::gpu::Event& e) { events.push_back(e.type()); });
    }
    void TearDown() override {
        rt::app::setTraceSink(nullptr);
        GameSetting::serverURL = _savedUrl;
    }

    // Counts over the whole list since the last clear, so a test that repeats an action has to
    // empty events first.
    int count(const std::string& type) const { return static_cast<int>(std::count(events.begin(), events.end(), type)); }
    // Matches a substring, so a test can pin the telling part of a trace line without its full
    // wording.
    bool traced(const std::string& text) const {
        return std::any_of(traces.begin(), traces.end(), [&](const std::string& t) { return t.find(text) != std::string::npos; });
    }

    // Shared ownership lets a test drop the layer with reset() while a request is still running.
    std::shared_ptr<RoomViewer> room = std::make_shared<RoomViewer>();
    std::vector<std::string> events;
    std::vector<std::string> traces;

private:
    std::string _savedUrl;
};

// Both ends of the range are inclusive: 20100912 and 20120326 pass, while 20100911 and 20120327
// are refused. A missing or non-numeric version is refused as well, by returning false rather than
// throwing.
TEST_F(RoomViewerTest, GateAcceptsOnlyItsVersionRangeAndReportsLoadedWithinTheCall) {
    const struct {
        const char* section;
        bool accepted;
    } cases[] = {
        {"ver=20100911", false}, {"ver=20100912", true}, {"ver=20120326", true},
        {"ver=20120327", false}, {"", false},            {"ver=abc", false},
    };
    for (const auto& c : cases) {
        // One layer serves all cases, so the list is emptied to keep the LOADED count below per
        // case.
        events.clear();
        bool loadedDuringCall = false;
        // The flag is checked right after loadFrom returns, with no polling between, so LOADED
        // must be sent synchronously.
        auto probe = room->addEventListener(QuorvaneEvent::LOADED, [&](rt::gpu::Event&) { loadedDuringCall = true; });
        EXPECT_EQ(room->loadFrom(keysOf(c.section)), c.accepted) << c.section;
        EXPECT_EQ(loadedDuringCall, c.accepted) << c.section;
        EXPECT_EQ(count(QuorvaneEvent::LOADED), c.accepted ? 1 : 0) << c.section;
        // The probe refers to a local of this iteration, so it has to go before a later case sends
        // LOADED.
        room->removeEventListener(QuorvaneEvent::LOADED, probe);
    }
    EXPECT_TRUE(traced("ver:20120326"));
}

// An address already waiting in itemUrls makes loadFrom throw even though the version is accepted
// and the server address is empty.
TEST_F(RoomViewerTest, ListedItemAddressStopsTheGate) {
    room->itemUrls.setValue("5", "https://example.test/as_getitem.php?item=5");
    // EXPECT_THROW checks the exception's type alone, so the inner handler compares the message
    // and rethrows for the macro to see.
    EXPECT_THROW(
        {
            try {
                room->loadFrom(keysOf("ver=20120326"));
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "cannot load item");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_EQ(count(QuorvaneEvent::LOADED), 0);
    // The expected text puts the script name straight after "load item", so the host part of the
    // address is left out of the trace.
    EXPECT_TRUE(traced("load item as_getitem.php?item=5"));

    // A fresh layer keeps the address listed above out of the count below.
    auto placed = std::make_shared<RoomViewer>();
    GameSetting::serverURL = "https://example.test/";
    // Addresses are keyed by item id and built from the server address, so the two placements of
    // id 7 share the single entry for as_getitem.php?item=7.
    EXPECT_THROW(placed->loadFrom(keysOf("ver=20120326\ni0=7,10,20,0,0,3\ni1=7,1,1,0,0,0")), std::runtime_error);
    ASSERT_EQ(placed->itemUrls.count(), 1) << "two placements of one id make one address";
    EXPECT_EQ(placed->itemUrls.getValue("7"), "https://example.test/as_getitem.php?item=7");
}

// Without a server address, placements are still read, fetching is skipped, and loadFrom returns
// true after sending LOADED.
TEST_F(RoomViewerTest, PlacementsWithoutAServerAreReadAndLoadedIsSent) {
    room->showFromStart = false;
    // The fields are id, x, y, backside, flip, color and an optional posId. i0 has six, so its
    // posId is 0, and i2's seventh field gives 9. i1 has five and is skipped. No i4 exists, so
    // reading stops there and i5 is never placed, which leaves ids 7, 8 and 9.
    ASSERT_TRUE(room->loadFrom(keysOf("ver=20120326\n"
                                      "i0=7,10,20,0,0,3\n"
                                      "i1=5,1,2,3,4\n"
                                      "i2=8,0,0,1,1,0,9\n"
                                      "i3=9,0,0,,x,y,z\n"
                                      "i5=10,0,0,0,0,0")));
    EXPECT_EQ(count(QuorvaneEvent::LOADED), 1);
    ASSERT_EQ(room->length(), 3) << "a short placement is skipped and a gap ends the list";
    const auto& first = room->getItem(0);
    EXPECT_EQ(first.id, 7);
    EXPECT_EQ(first.x(), 10);
    EXPECT_EQ(first.y(), 20);
    EXPECT_EQ(first.curWhen(), 0);
    EXPECT_FALSE(first.hFlip());
    EXPECT_EQ(first.color(), 3);
    EXPECT_EQ(first.posId, 0);
    // Follows from showFromStart being false; resetItems below makes the same item visible.
    EXPECT_FALSE(first.visible());
    // The item's stored index has to agree with its real position among the layer's children.
    EXPECT_EQ(first.childIndex, room->getChildIndex(&first));
    EXPECT_EQ(room->getItem(1).curWhen(), 2);
    EXPECT_TRUE(room->getItem(1).hFlip());
    EXPECT_EQ(room->getItem(1).posId, 9);
    // i3 is "9,0,0,,x,y,z": the empty backside counts as back, the flip "x" counts as true, and
    // the color "y" becomes 0.
    EXPECT_EQ(room->getItem(2).curWhen(), 2) << "a backside without a number shows the back";
    EXPECT_TRUE(room->getItem(2).hFlip());
    EXPECT_EQ(room->getItem(2).color(), 0);
    EXPECT_TRUE(traced("skipLoading"));

    // The reference first is used here for the last time, because the second load below empties
    // the item list it points into.
    room->resetItems();
    EXPECT_TRUE(first.visible());
    EXPECT_TRUE(room->loadFrom(keysOf("ver=20120326")));
    EXPECT_EQ(room->length(), 0);
    EXPECT_EQ(room->numChildren(), 0) << "a second load takes the earlier items off the layer";
}

// The third call repeats the width 622, so three calls give two events.
TEST_F(RoomViewerTest, SizeSettersSendResizedOnlyOnChange) {
    room->setRoomWidth(622);
    room->setRoomHeight(478);
    room->setRoomWidth(622);
    EXPECT_EQ(count(QuorvaneEvent::RESIZED), 2);
    EXPECT_EQ(room->roomWidth(), 622);
    EXPECT_EQ(room->roomHeight(), 478);
}

// The fixture has listened for LOADED since SetUp, yet hasEventListener denies it, because that
// query looks at the ordinary listeners and not at the private dispatcher.
TEST_F(RoomViewerTest, ListenersAreRoutedByType) {
    int touches = 0;
    auto onTouch = room->addEventListener(rt::gpu::Event::TOUCH, [&](rt::gpu::Event&) { ++touches; });
    EXPECT_TRUE(room->hasEventListener(rt::gpu::Event::TOUCH));
    EXPECT_FALSE(room->hasEventListener(QuorvaneEvent::LOADED)) << "the layer's own events wait on its private dispatcher";
    rt::gpu::Event touch(rt::gpu::Event::TOUCH);
    room->dispatchEvent(touch);
    EXPECT_EQ(touches, 1);

    int loads = 0;
    // Keeping the listener object gives it an identity, so the same one can be registered twice
    // and later removed.
    auto onLoaded = rt::gpu::EventDispatcher::makeListener([&](rt::gpu::Event&) { ++loads; });
    room->addEventListener(QuorvaneEvent::LOADED, onLoaded);
    room->addEventListener(QuorvaneEvent::LOADED, onLoaded);
    room->loadFrom(keysOf("ver=20120326"));
    EXPECT_EQ(loads, 1) << "one registration per listener";
    room->removeEventListener(QuorvaneEvent::LOADED, onLoaded);
    // This load sends LOADED again, so a count still at 1 shows that the single removal was enough
    // despite the double registration.
    room->loadFrom(keysOf("ver=20120326"));
    EXPECT_EQ(loads, 1);
}

// The second setBGColor must not add a child or move the background to the top. It stays at index
// 0 under the sprite added in between, with its new width, color and alpha.
TEST_F(RoomViewerTest, BackgroundQuadKeepsItsPlaceUnderLaterLayers) {
    room->setBGColor(100, 50, 0x336699, 0);
    auto table = std::make_shared<rt::gpu::Sprite>();
    room->addChild(table);
    room->setBGColor(200, 80, 0x112233, 0.5);
    EXPECT_EQ(room->numChildren(), 2);
    EXPECT_EQ(room->getChildIndex(room->bgShape.get()), 0);
    EXPECT_EQ(room->bgShape->localWidth(), 200);
    EXPECT_EQ(room->bgShape->color(), 0x112233u);
    EXPECT_DOUBLE_EQ(room->bgShape->alpha(), 0.5);
}

TEST_F(RoomViewerTest, ItemRecordsFromTextAreCheckedAndNeverThrow) {
    // An empty expected result means that just some non-empty message is required. The second row
    // reaches the author check, which shows that the section name is matched whatever its case.
    const struct {
        const char* record;
        const char* result;
        bool registers;
    } cases[] = {
        {"[other]\nauthor=a\nid=3", "not found item section", false},
        {"[Item]\nauthor=\nid=3", "author is empty", false},
        {"[item]\nauthor=Someone\nid=0", "id is null", false},
        {"[item]\nauthor=Someone\nid=-4", "id is null", false},
        {"[item]\nauthor=Someone\nid=3", "data is empty", false},
        {"[item]\nauthor=Someone\nid=4\ndata=%%%", "", false},
        {"[item]\nauthor=Someone\nid=5\ndata=AAAA", "data is too short", false},
    };
    for (const auto& c : cases) {
        // The registry is shared by all rows, so its length is compared with the value just before
        // each one.
        const int before = room->itemBmps.length();
        const std::string result = room->loadItemFromString(c.record);
        EXPECT_FALSE(result.empty()) << c.record;
        if (*c.result) {
            EXPECT_EQ(result, c.result) << c.record;
        }
        EXPECT_EQ(room->itemBmps.length(), before + (c.registers ? 1 : 0)) << c.record;
    }
    EXPECT_EQ(room->itemBmps.findItem("5"), nullptr) << "a failed record leaves the registry as it was";
    // One byte over the limit. The text has no item section either, so getting the size message
    // shows that the size is checked first.
    EXPECT_EQ(room->loadItemFromString(std::string(RoomViewer::MAX_RECORD_BYTES + 1, 'x')), "item record is too large");
}

// Placements are read first and have no pictures. The record that arrives afterwards must fill in
// the items already placed with its id.
TEST_F(RoomViewerTest, DecodedRecordStartsItsPlacedItemsAndLoopsItsIdleSequences) {
    using testsupport::ItemWriter;
    // Id 21 is placed once as front and once as back, and id 22 never gets a record.
    ASSERT_TRUE(room->loadFrom(keysOf("ver=20120326\ni0=21,30,40,0,0,1\ni1=21,90,40,1,1,0\ni2=22,0,0,0,0,0")));
    ItemWriter::Item spec = ItemWriter::sample();
    // Sequences 0 and 2 are written as non-repeating, the first with a count of 4, so the checks
    // below fail if loading keeps the record's own settings.
    spec.sequences[0].repeated = false;
    spec.sequences[0].repeatCount = 4;
    spec.sequences[2].repeated = false;
    EXPECT_EQ(room->loadItemFromString(ItemWriter::record(spec, 21)), "");
    const auto data = room->itemBmps.findItemId(21);
    ASSERT_NE(data, nullptr);
    // 0 and 2 are the curWhen values of a front and a back placement. Loading makes these two
    // sequences repeat with a count of 0, while sequence 1 stays as written.
    for (int when : {0, 2}) {
        EXPECT_TRUE(data->frames[size_t(when)].repeated) << when;
        EXPECT_EQ(data->frames[size_t(when)].repeatCount, 0) << when;
    }
    EXPECT_FALSE(data->frames[1].repeated);
    const RoomItem& front = room->getItem(0);
    const RoomItem& back = room->getItem(1);
    EXPECT_EQ(front.itemName, "Sample\nitem");
    EXPECT_EQ(front.authorName, "maker name");
    EXPECT_EQ(front.eventMaxTime, RoomItem::ACTION_TIME_LIMIT);
    EXPECT_TRUE(front.playing());
    ASSERT_NE(front.curBitmap, nullptr);
    EXPECT_EQ(front.curBitmap->texture()->bitmapData().getPixel32(2, 4), data->getMaterial(1, 0)->getPixel32(2, 4))
        << "drawn through the placement's palette";
    // The image's rectangle decides, whatever its opacity and the threshold.
    ASSERT_LT(front.curBitmap->texture()->bitmapData().getPixel32(0, 0) >> 24, 64u) << "a transparent corner";
    // The image is 24 by 20, so (23, 19) is its last pixel, while x = 24, y = 20 and negative
    // positions miss. The results must be the same for each threshold.
    for (int amin : {64, 0, 255}) {
        SCOPED_TRACE(amin);
        EXPECT_TRUE(front.hitPixel(0, 0, amin));
        EXPECT_TRUE(front.hitPixel(23, 19, amin));
        EXPECT_TRUE(front.hitPixel(5, 5, amin));
        EXPECT_FALSE(front.hitPixel(24, 5, amin));
        EXPECT_FALSE(front.hitPixel(5, 20, amin));
        EXPECT_FALSE(front.hitPixel(-0.5, 5, amin));
    }
    ASSERT_NE(back.curBitmap, nullptr);
    EXPECT_EQ(back.curWhen(), 2);
    EXPECT_EQ(room->getItem(2).curBitmap, nullptr) << "an item without data shows nothing";
    EXPECT_FALSE(room->getItem(2).hitPixel(0, 0));

    // Pictures can be asked for by item id, apart from any placement; an id without a record gives
    // null.
    auto picture = room->getItemBitmapData(21, false, true, 0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 20);
    EXPECT_EQ(room->getItemBitmapData(99, false, false, 0), nullptr);
}

// Addresses with a file or ftp scheme start no request. They do not hold up loading either,
// because LOADED is still sent.
TEST_F(RoomViewerTest, OnlyWebAddressesAreFetched) {
    GameSetting::serverURL = "https://example.test/";
    room->itemUrls.setValue("5", "file:///etc/passwd?item=5");
    room->itemUrls.setValue("6", "ftp://example.test/as_getitem.php?item=6");
    room->loadItems();
    EXPECT_EQ(room->requestsInFlight(), 0);
    EXPECT_TRUE(traced("not a web address: file:///etc/passwd?item=5"));
    EXPECT_EQ(count(QuorvaneEvent::LOADED), 1);
}

TEST_F(RoomViewerTest, LoadItemsWithNothingToFetch) {
    room->loadItems();
    EXPECT_EQ(count(QuorvaneEvent::LOADED), 0) << "without a server nothing is fetched or sent";

    GameSetting::serverURL = "https://example.test/";
    // This data is too short to decode, so id 12 is remembered as failed, while id 13 is
    // registered.
    room->loadItemFromString("[item]\nauthor=a\nid=12\ndata=AAAA");
    room->loadItemFromString(testsupport::ItemWriter::record(testsupport::ItemWriter::sample(), 13));
    room->itemUrls.setValue("12", "https://example.test/as_getitem.php?item=12");
    room->itemUrls.setValue("13", "https://example.test/as_getitem.php?item=13");
    // Both listed ids are already settled, so their addresses are dropped and LOADED is sent
    // without polling.
    room->loadItems();
    EXPECT_EQ(room->itemUrls.count(), 0) << "an id already decoded, or already failed, is not fetched again";
    EXPECT_EQ(room->requestsInFlight(), 0);
    EXPECT_EQ(count(QuorvaneEvent::LOADED), 1);
}

// Replies for item ids: 1 has no item section, 2 an empty author, 3 undecodable data, 4 is too
// large, 5 and up are item records from the writer; each reply waits a little so that requests overlap.
class RoomViewerFetchTest : public RoomViewerTest {
protected:
    // The base SetUp must run first: it saves the old address and empties it, and would otherwise
    // wipe out the server's address set at the end.
    void SetUp() override {
        RoomViewerTest::SetUp();
        server.server().Get("/as_getitem.php", [this](const httplib::Request& req, httplib::Response& res) {
            // Handlers run on the server's threads, hence the atomics. If another thread changes
            // the maximum first, the exchange reloads seen, and the loop ends once the stored peak
            // is at least now.
            int now = ++_running;
            int seen = maxRunning.load();
            while (now > seen && !maxRunning.compare_exchange_weak(seen, now)) {}
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            const std::string id = req.get_param_value("item");
            if (id == "1") res.set_content("[other]\nx=1", "text/plain");
            else if (id == "2") res.set_content("[item]\nauthor=\nid=2", "text/plain");
            else if (id == "4") res.set_content(std::string(RoomViewer::MAX_RECORD_BYTES + 10, 'x'), "text/plain");
            else if (id == "3") res.set_content("[item]\nauthor=Maker\nid=3\ndata=AAAA", "text/plain");
            else res.set_content(testsupport::ItemWriter::record(testsupport::ItemWriter::sample(), std::stod(id)), "text/plain");
            --_running;
        });
        server.start();
        GameSetting::serverURL = server.url("/");
    }

    // Polls until the layer reports loaded; false when it does not within the bound.
    bool pollUntilLoaded(std::chrono::seconds bound = std::chrono::seconds(10)) {
        // A steady clock keeps the bound right even if the system time is changed.
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (count(QuorvaneEvent::LOADED) == 0 && std::chrono::steady_clock::now() < deadline) {
            rt::net::HttpClient::shared().poll();
            // Sampled after each poll, when finished requests may have made room for new ones, so
            // the peak covers refills too.
            maxInFlight = std::max(maxInFlight, room->requestsInFlight());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return count(QuorvaneEvent::LOADED) > 0;
    }

    testsupport::FakeHttpServer server;
    std::atomic<int> maxRunning{0};
    int maxInFlight = 0;

private:
    std::atomic<int> _running{0};
};

// Nine ids go through a limit of five, four of them with replies that cannot be used. Loading must
// still reach its end and report it once.
TEST_F(RoomViewerFetchTest, FetchesAtMostFiveAtOnceSkipsBadRecordsAndEndsWithOneLoaded) {
    std::string section = "ver=20120326\n";
    for (int id = 1; id <= 9; ++id) section += "i" + std::to_string(id - 1) + "=" + std::to_string(id) + ",0,0,0,0,0\n";
    // The throw leaves the nine addresses listed, and the explicit loadItems call below starts
    // fetching them.
    EXPECT_THROW(room->loadFrom(keysOf(section)), std::runtime_error);
    ASSERT_EQ(room->itemUrls.count(), 9);

    room->loadItems();
    EXPECT_EQ(room->requestsInFlight(), RoomViewer::MAX_REQUESTS);
    room->loadItems();
    EXPECT_EQ(room->requestsInFlight(), RoomViewer::MAX_REQUESTS) << "a second call does not pass the limit";
    ASSERT_TRUE(pollUntilLoaded());
    // One more poll gives a surplus LOADED the chance to show up before the count is checked.
    rt::net::HttpClient::shared().poll();

    EXPECT_EQ(count(QuorvaneEvent::LOADED), 1);
    EXPECT_LE(maxInFlight, RoomViewer::MAX_REQUESTS);
    // The server's own peak backs up the client's count, since it measures handlers that really
    // overlapped.
    EXPECT_LE(maxRunning.load(), RoomViewer::MAX_REQUESTS);
    EXPECT_EQ(room->requestsInFlight(), 0);
    EXPECT_TRUE(traced("error(100)"));
    EXPECT_TRUE(traced("error(107)"));
    EXPECT_TRUE(traced("error(128)"));
    EXPECT_TRUE(traced("bytes refused"));
    EXPECT_EQ(room->itemBmps.length(), 5) << "ids 5 to 9 are registered; failed decodes are not";

    // Returns a reference into the room's list, so an unknown id throws, there being no item to
    // refer to.
    auto placed = [&](double id) -> RoomItem& {
        for (int i = 0; i < room->length(); ++i)
            if (room->getItem(i).id == id) return room->getItem(i);
        throw std::out_of_range("no such item");
    };
    auto shown = [&](double id) { return placed(id).visible(); };
    for (double id = 5; id <= 9; ++id) {
        EXPECT_TRUE(shown(id));
        EXPECT_NE(placed(id).curBitmap, nullptr) << "a decoded item shows its first picture";
        EXPECT_TRUE(placed(id).playing());
    }
    EXPECT_TRUE(shown(1)) << "a record without an item section names no id";
    // The replies for ids 2 and 3 fail too, but they carry an id, so the matching placements can
    // be found and hidden.
    EXPECT_FALSE(shown(2));
    EXPECT_FALSE(shown(3));
    EXPECT_TRUE(shown(4)) << "a refused record names no id";
}

// The server has no handler for /missing, so that request fails. Its address must appear in the
// trace, and item 6 must still be fetched and registered.
TEST_F(RoomViewerFetchTest, FailedRequestsAreTracedAndLoadingGoesOn) {
    room->itemUrls.setValue("1", server.url("/missing?item=1"));
    room->itemUrls.setValue("6", server.url("/as_getitem.php?item=6"));
    room->loadItems();
    ASSERT_TRUE(pollUntilLoaded());
    EXPECT_TRUE(traced("/missing?item=1"));
    EXPECT_NE(room->itemBmps.findItem("6"), nullptr);
}

TEST_F(RoomViewerFetchTest, ReleasedLayerIsNeverCalledBack) {
    room->itemUrls.setValue("6", server.url("/as_getitem.php?item=6"));
    room->loadItems();
    // The reply takes at least 40 ms, so the layer is released while its request is open. Polling
    // on for 300 ms leaves time for the reply to arrive with no layer to receive it.
    room.reset();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < deadline) rt::net::HttpClient::shared().poll();
    EXPECT_TRUE(events.empty());
}

}
