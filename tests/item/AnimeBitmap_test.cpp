/*
 * Plays small built items through AnimeBitmap and RoomItem and checks which picture shows, when a
 * sequence ends and what its emitted objects do. ItemWriter turns sequences of records into item
 * data, a player loads it, and updateImage advances it by the milliseconds given. Loading already
 * runs an update of 1 ms, so a player stands 1 ms further than the sum of its steps, which many of
 * the timings rely on. The picture is recognised by its colour, the end by the finished flag, the
 * play count and the finish event.
 */
#include <gtest/gtest.h>
#include <cmath>

#include "game/QuorvaneGpuEvent.h"
#include "item/AnimeBitmap.h"
#include "item/ItemBitmap.h"
#include "item/frame/ItemFrame.h"
#include "item/frame/ItemFrames.h"
#include "item/objframe/GenObj.h"
#include "item/objframe/ObjFrameCollectionItem.h"
#include "room/RoomItem.h"
#include "rt/gpu/Texture.h"
#include "support/ItemWriter.h"

namespace {

using testsupport::ItemWriter;
using Frame = ItemWriter::Frame;

// An 8 by 8 item of four materials, material i a solid square of colour index i.
std::shared_ptr<ItemBitmap> itemWith(std::vector<ItemWriter::Sequence> sequences,
                                     std::vector<ItemWriter::Object> objects = {}) {
    ItemWriter::Item spec;
    // Material i has red (i + 1) * 10, which shown() turns back into i: 30 / 10 - 1 = 2.
    spec.palettes = {{{10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}}};
    spec.alphas = {255, 255, 255, 255};
    for (uint8_t i = 0; i < 4; ++i) {
        spec.bank.push_back({8, 8, std::vector<uint8_t>(64, i)});
        spec.materials.push_back({{"", true, i, 0, 0}});
    }
    spec.sequences = std::move(sequences);
    spec.objects = std::move(objects);
    auto item = std::make_shared<ItemBitmap>();
    // An ASSERT macro returns without a value and so cannot be used in a function that returns
    // one; a failed load is noted and the item handed on.
    EXPECT_TRUE(item->loadFrom(ItemWriter::keys(spec))) << item->lastError;
    return item;
}

ItemWriter::Sequence seq(std::vector<Frame> frames, bool repeated = false, int32_t repeatCount = 0) {
    ItemWriter::Sequence s;
    s.frames = std::move(frames);
    s.repeated = repeated;
    s.repeatCount = repeatCount;
    return s;
}

// Record type 0 shows a picture: the third argument is its material, the fourth its time in ms.
Frame image(int32_t material, int32_t delay) { return Frame(0, true, material, delay); }

// The red channel of the shown picture names the material: 10 for material 0, and so on.
int shown(const AnimeBitmap& player) {
    // Without a picture the answer is -1, which no material gives.
    if (!player.curBitmap) return -1;
    return int((player.curBitmap->texture()->bitmapData().getPixel32(0, 0) >> 16) & 0xFF) / 10 - 1;
}

struct Player {
    explicit Player(std::shared_ptr<ItemBitmap> data, int when = 0) {
        // The sequence is chosen before the data arrives, so loading starts that one at once and
        // not sequence 0 first.
        anime->setCurWhen(when);
        anime->loadFrom(std::move(data));
        // Added after loading, so an end reached during the first update would not be counted. The
        // listener holds this object's address, so a Player must stay where it was built.
        anime->addEventListener(QuorvaneGpuEvent::FINISH, [this](rt::gpu::Event&) { ++finishEvents; });
    }
    void step(int ms) { anime->updateImage(ms); }
    std::shared_ptr<AnimeBitmap> anime = std::make_shared<AnimeBitmap>();
    int finishEvents = 0;
};

TEST(AnimeBitmap, ImagesShowForTheirDelayAndCarryTheRestOn) {
    // Selecting the sequence runs a first update of 1 ms, which the first image takes.
    Player p(itemWith({seq({image(0, 100), image(1, 100), image(2, 100)}, true)}));
    EXPECT_EQ(shown(*p.anime), 0);
    p.step(249);   // 250 ms in all: past the first two, on the third with 50 ms left
    EXPECT_EQ(shown(*p.anime), 2);
    // 1 + 249 + 49 = 299 ms, the last millisecond of the third image.
    p.step(49);
    EXPECT_EQ(shown(*p.anime), 2);
    p.step(1);     // ends exactly: nothing carried into the next record
    EXPECT_EQ(shown(*p.anime), 0);
    // A pass is counted when the sequence wraps round to its first record.
    EXPECT_EQ(p.anime->playCount, 1);
    p.step(99);
    EXPECT_EQ(shown(*p.anime), 0);
    p.step(1);
    EXPECT_EQ(shown(*p.anime), 1);
    EXPECT_FALSE(p.anime->finished);

    Player pair(itemWith({seq({image(0, 100), image(1, 100)}, true)}));
    for (int i = 1; i <= 6; ++i) {
        // Each update ends 1 ms into the next image, at 101, 201, 301 ms and so on, so the picture
        // changes with every step.
        pair.step(100);
        EXPECT_EQ(shown(*pair.anime), i % 2) << "each image for exactly one update";
    }
}

TEST(AnimeBitmap, PassesFinishByRepeatCountAndAnUnrepeatedSequenceOnce) {
    Player once(itemWith({seq({image(0, 100), image(1, 100)})}));
    // One update far longer than the sequence's 200 ms still makes one pass and one event.
    once.step(1000);
    EXPECT_TRUE(once.anime->finished);
    EXPECT_EQ(once.anime->playCount, 1);
    EXPECT_EQ(once.finishEvents, 1);
    EXPECT_EQ(shown(*once.anime), 1) << "the last image stays";

    // A repeat count of 2 means two repeats after the first pass, three in all; a count of 0, as
    // in the last case below, repeats without end.
    Player thrice(itemWith({seq({image(0, 100)}, true, 2)}));
    for (int i = 0; i < 10; ++i) thrice.step(100);
    EXPECT_TRUE(thrice.anime->finished);
    EXPECT_EQ(thrice.anime->playCount, 3);

    Player forever(itemWith({seq({image(0, 100)}, true, 0)}));
    for (int i = 0; i < 50; ++i) forever.step(100);
    EXPECT_FALSE(forever.anime->finished);
}

TEST(AnimeBitmap, ControlRecords) {
    // A loop of three passes over material 1, then material 2; a jump to a missing label goes on.
    Player loop(itemWith({seq({Frame(3, true, 3, 0, false, "l"), image(1, 100), Frame(8, true, 0, 0, false, "l"),
                               Frame(6, true, 0, 0, false, "nowhere"), image(2, 100)})}));
    EXPECT_EQ(shown(*loop.anime), 1);
    // Three passes of 100 ms last until 300 ms. The updates fall at 101, 201 and 301 ms, so only
    // the last one gets past the loop and the failed jump.
    loop.step(100);
    loop.step(100);
    EXPECT_EQ(shown(*loop.anime), 1);
    loop.step(100);
    EXPECT_EQ(shown(*loop.anime), 2);

    Player exit(itemWith({seq({image(0, 100), Frame(7), image(1, 100)}, true)}));
    exit.step(100);
    // The exit record ends even a repeated sequence, and the pass it cut short still counts.
    EXPECT_TRUE(exit.anime->finished);
    EXPECT_EQ(exit.anime->playCount, 1);
    EXPECT_EQ(exit.finishEvents, 0) << "an exit sends no finish event";
    exit.anime->restartTime = 500;
    exit.step(500);
    EXPECT_FALSE(exit.anime->finished) << "restarted after its restart time";

    Player jumpy(itemWith({seq({Frame(4, true, 0, 0, false, "top"), Frame(6, true, 0, 0, false, "top")}, true)}));
    // The jump leads straight back to its label without using up time, so without a limit on the
    // records handled this call would not return.
    jumpy.step(1000);   // records without delay that only jump: bounded, the frame returns
    EXPECT_EQ(shown(*jumpy.anime), -1) << "no image record: nothing shown";

    Player fade(itemWith({seq({Frame(11, true, 55, 100), image(3, 1000)})}));
    fade.step(50);
    // The fade runs from 255 down to 55 in 100 ms, so halfway it stands at (255 + 55) / 2 = 155.
    EXPECT_EQ(fade.anime->curAlpha(), 155);
    fade.step(50);
    EXPECT_EQ(fade.anime->curAlpha(), 55);
    // curAlpha counts from 0 to 255, alpha from 0 to 1.
    EXPECT_DOUBLE_EQ(fade.anime->alpha(), 55 / 255.0);

    Player waiting(itemWith({seq({image(0, 100), Frame(5), image(1, 100)})}));
    // Far longer than the images need, so only the select record can be holding the player back.
    waiting.step(10000);
    EXPECT_EQ(shown(*waiting.anime), 0) << "a select waits for good";
}

TEST(AnimeBitmap, EmptySequenceShowsMaterialZeroAndNeverPlays) {
    Player p(itemWith({seq({}), seq({image(2, 100)})}));
    EXPECT_EQ(shown(*p.anime), 0);
    // With no records to step through, a request to play has no effect.
    p.anime->play();
    EXPECT_FALSE(p.anime->playing());
    EXPECT_TRUE(p.anime->hasAction(1));
    EXPECT_FALSE(p.anime->hasAction(0));
    // The item has two sequences, so 3 is past the end and gives false.
    EXPECT_FALSE(p.anime->hasAction(3));
}

TEST(AnimeBitmap, MirroredImagesAndPalettes) {
    // The fifth argument marks the record as mirrored. It combines with the player's own flip, so
    // two flips cancel out.
    Player p(itemWith({seq({Frame(0, true, 1, 100, true)}, true)}));
    EXPECT_TRUE(p.anime->curHFlip());
    p.anime->setHFlip(true);
    EXPECT_FALSE(p.anime->curHFlip()) << "a mirrored record in a mirrored player shows unmirrored";
    EXPECT_EQ(shown(*p.anime), 1);
    p.anime->setColor(5);   // no such palette: palette 0 serves
    p.anime->resetBitmap(2);
    EXPECT_EQ(shown(*p.anime), 2);
}

TEST(AnimeBitmap, ReplacedDataGoesOnAtTheSamePlace) {
    Player p(itemWith({seq({image(0, 100), image(1, 100), image(2, 100)}, true)}));
    p.step(150);
    EXPECT_EQ(shown(*p.anime), 1);
    p.anime->replaceItems(itemWith({seq({image(3, 100), image(2, 100), image(1, 100)}, true)}));
    // The player stood at index 1, which is material 2 in the new list; the next step leads to
    // index 2, material 1.
    EXPECT_EQ(shown(*p.anime), 2) << "the record at the same index in the new data";
    EXPECT_EQ(p.anime->index, 1);
    p.step(100);
    EXPECT_EQ(shown(*p.anime), 1);
    // The new list has one record and the player stood at index 2, so there is nothing to go on
    // with and the last image record is cleared.
    p.anime->replaceItems(itemWith({seq({image(3, 100)}, true)}));
    EXPECT_EQ(shown(*p.anime), 0) << "no such record: material 0";
    EXPECT_EQ(p.anime->lastImageFrame, nullptr);
}

TEST(AnimeBitmap, RectanglesAndCentre) {
    Player p(itemWith({seq({image(1, 100)})}));
    p.anime->setX(100);
    p.anime->setY(50);
    // The 8 by 8 picture moved to (100, 50) ends at (108, 58), while the client rectangle and the
    // centre stay in the picture's own coordinates.
    EXPECT_TRUE(p.anime->scrRect().isEqual(Rect(100, 50, 108, 58)));
    EXPECT_DOUBLE_EQ(p.anime->centerPos().x, 4);
    EXPECT_TRUE(p.anime->clientRect().isEqual(Rect(0, 0, 8, 8)));

    // A player that was given no data must answer with an empty rectangle and no hit.
    AnimeBitmap empty;
    EXPECT_TRUE(empty.scrRect().isEmpty());
    EXPECT_FALSE(empty.hitPixel(0, 0));
}

TEST(RoomItem, FinishedActionReturnsToTheIdleSequenceOfItsSide) {
    // Sequences come in pairs, an idle one followed by its action: 1 returns to 0 and 3 returns to
    // 2, which the code below checks as when - 1.
    for (int when : {1, 3}) {
        auto item = std::make_shared<RoomItem>();
        item->setCurWhen(when);
        item->loadFrom(itemWith({seq({image(0, 100)}, true), seq({image(1, 100)}), seq({image(2, 100)}, true),
                                 seq({image(3, 100)})}));
        item->play();
        EXPECT_EQ(shown(*item), when);
        // With the 1 ms from loading this makes 101 ms, enough to end the action and to begin the
        // idle sequence within the same update.
        item->updateImage(100);
        EXPECT_EQ(item->curWhen(), when - 1);
        EXPECT_EQ(shown(*item), when - 1);
        EXPECT_TRUE(item->playing());
        // The end of the action is not left standing: the flag is clear again once the idle
        // sequence runs.
        EXPECT_FALSE(item->finished);
        item->finalize();
    }
    auto idle = std::make_shared<RoomItem>();
    idle->loadFrom(itemWith({seq({image(0, 100)})}));
    idle->updateImage(100);
    EXPECT_TRUE(idle->finished);
    EXPECT_EQ(idle->curWhen(), 0) << "an idle sequence that ends stays ended";
}

}

namespace {

// The four-material item with a front object (material 1) and a far-side one (material 2).
std::shared_ptr<ItemBitmap> itemWithSparks(std::vector<Frame> frames, bool repeated = true) {
    std::vector<ItemWriter::Object> objects;
    for (int i = 0; i < 2; ++i) {
        ItemWriter::Object o;
        o.name = i == 0 ? "front" : "back";
        // At this amount an emitter brings out two objects in the first 250 ms, the number the
        // tests below count on.
        o.genAmount = 10;
        o.track = {100, 100, 0, 0, 0, 0};
        o.farSide = i == 1;
        o.frames.frames = {image(i + 1, 1000)};
        o.frames.repeated = true;
        objects.push_back(o);
    }
    return itemWith({seq(std::move(frames), repeated)}, objects);
}

// Record type 1 switches the emitter of the named object on, or off when stop is set. It has no
// delay, so the player goes on to the next record in the same update.
Frame generate(const std::string& name, bool stop = false) { return Frame(1, true, 0, 0, stop, name); }

}

TEST(AnimeBitmap, GenerateRecordsEmitObjectsDrawnAroundTheImage) {
    Player p(itemWithSparks({generate("front"), generate("back"), image(0, 1000)}));
    auto& anime = *p.anime;
    p.step(250);
    ASSERT_NE(anime.generator(), nullptr);
    EXPECT_EQ(anime.generator()->objectLength(), 4);
    // Two objects from each of the two emitters, plus the image itself.
    EXPECT_EQ(anime.numChildren(), 5);
    const int imageAt = anime.getChildIndex(anime.curBitmap);
    for (int i = 0; i < anime.generator()->objectLength(); ++i) {
        const GenObj& o = anime.generator()->getObject(i);
        ASSERT_TRUE(o.control);
        // Children with a lower index are drawn first, so far-side objects must come before the
        // image and the others after it.
        EXPECT_EQ(anime.getChildIndex(o.control) < imageAt, o.source->farSide);
        EXPECT_EQ(o.control->numChildren(), 1) << "each object shows its material";
        // Positions are rounded to whole pixels with halves going up, so 2.5 becomes 3 and -2.5
        // becomes -2, and are then shifted by the item's base position.
        EXPECT_DOUBLE_EQ(o.control->x(), std::floor(o.x + 0.5) + anime.itemBitmap()->getGenBasePos(false).x);
    }
    anime.rewind();
    EXPECT_EQ(anime.generator(), nullptr);
    EXPECT_EQ(anime.numChildren(), 1) << "rewinding takes the objects' sprites away";
}

TEST(AnimeBitmap, StoppedEmittersAndFinishedSequencesLetTheObjectsGo) {
    Player p(itemWithSparks({generate("front"), image(0, 300), generate("front", true), image(0, 300)}, false));
    auto& anime = *p.anime;
    p.step(250);
    const int before = anime.generator()->objectLength();
    EXPECT_EQ(before, 2);
    p.step(300);   // stopped at 301 ms, before the generator's update: no more objects
    EXPECT_EQ(anime.generator()->objectLength(), 2);
    // Reaches 651 ms, past the two images of 300 ms each, so the sequence ends in this update.
    p.step(100);
    EXPECT_TRUE(anime.finished);
    EXPECT_EQ(p.finishEvents, 1);
    ASSERT_NE(anime.generator(), nullptr) << "objects stay for the update that finished the sequence";
    // The first update after the end removes the generator and the objects' sprites, leaving the
    // image as the one child.
    p.step(10);
    EXPECT_EQ(anime.generator(), nullptr);
    EXPECT_EQ(anime.numChildren(), 1);
}

// The end is reported where the stepping stops, before the generator has its share of the
// update: the report sees the objects where the update found them.
TEST(AnimeBitmap, TheFinishIsReportedBeforeTheObjectsMove) {
    Player p(itemWithSparks({generate("front"), image(0, 300)}, false));
    auto& anime = *p.anime;
    // Stays short of the image's end at 300 ms, so that objects exist before the step that
    // finishes the sequence.
    p.step(250);
    ASSERT_NE(anime.generator(), nullptr);
    ASSERT_GT(anime.generator()->objectLength(), 0);
    // The objects are kept newest first: the oldest is the last, whatever is emitted meanwhile.
    const auto oldestX = [&anime] { return anime.generator()->getObject(anime.generator()->objectLength() - 1).x; };
    const double before = oldestX();
    // NaN equals nothing, so the comparison below fails if the listener never ran.
    double reported = NAN;
    anime.addEventListener(QuorvaneGpuEvent::FINISH, [&](rt::gpu::Event&) { reported = oldestX(); });
    p.step(100);
    ASSERT_EQ(p.finishEvents, 1);
    EXPECT_EQ(reported, before) << "reported before the objects moved";
    EXPECT_NE(oldestX(), before) << "and they moved in the same update";
}

TEST(AnimeBitmap, ScriptsThatEndTheirPlayerFromItsOwnUpdateAreSafe) {
    // A listener that rewinds, selects again and releases the player while it reports its end.
    auto data = itemWithSparks({generate("front"), image(0, 100)}, false);
    for (int mode = 0; mode < 3; ++mode) {
        auto anime = std::make_shared<AnimeBitmap>();
        // One item serves the three players in turn, so what one of them does at its end must not
        // spoil the data for the next.
        anime->loadFrom(data);
        int events = 0;
        anime->addEventListener(QuorvaneGpuEvent::FINISH, [&, mode](rt::gpu::Event&) {
            // Each mode changes the player while its updateImage is still running, so the rest of
            // that update must cope with a player that was rewound, restarted or finalized.
            ++events;
            if (mode == 0) anime->rewind();
            if (mode == 1) anime->setCurWhen(0);
            if (mode == 2) anime->finalize();
        });
        anime->updateImage(500);
        EXPECT_EQ(events, 1);
        // Rewinding and finalizing leave no generator behind; selecting the sequence again leaves
        // the player with one.
        EXPECT_EQ(anime->generator() != nullptr, mode == 1) << "mode " << mode;
        // A further update must also work in each mode, even on the finalized player.
        anime->updateImage(50);
    }
}
