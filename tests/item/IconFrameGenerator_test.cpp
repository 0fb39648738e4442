/*
 * Checks how emitters turn a rate or a burst size into animated objects, and when objects and
 * emitters go away again. Object definitions are written by ItemWriter, loaded back through
 * ItemBitmap, and handed as objFrames to an IconFrameGenerator. The tests advance time by calling
 * update with milliseconds after play, so every expected count follows from simple arithmetic.
 * Callbacks count creations and deletions, and a fixed random source makes start positions and
 * speeds predictable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "item/ItemBitmap.h"
#include "item/objframe/GenObj.h"
#include "item/objframe/IconFrameGenerator.h"
#include "item/objframe/ObjFrameCollection.h"
#include "rt/app/Random.h"
#include "support/ItemWriter.h"

namespace {

using testsupport::ItemWriter;
using Frame = ItemWriter::Frame;

// Item data holding the given object definitions (and one plain material).
std::shared_ptr<ItemBitmap> itemWithObjects(std::vector<ItemWriter::Object> objects) {
    ItemWriter::Item spec = ItemWriter::sample();
    spec.objects = std::move(objects);
    auto item = std::make_shared<ItemBitmap>();
    // EXPECT is used because a fatal ASSERT can only stand in a function returning void.
    EXPECT_TRUE(item->loadFrom(ItemWriter::keys(spec))) << item->lastError;
    return item;
}

// The amount is objects per second for a continuous emitter and the burst size when oneTime is
// set. The default single image repeats, so such objects outlive its 1000 ms.
ItemWriter::Object object(const std::string& name, double amount, bool oneTime = false,
                          std::vector<Frame> frames = {Frame(0, true, 0, 1000)}, bool repeated = true) {
    ItemWriter::Object o;
    o.name = name;
    o.genAmount = amount;
    o.genOneTime = oneTime;
    o.frames.frames = std::move(frames);
    o.frames.repeated = repeated;
    return o;
}

// Pins the shared random source to one value for a scope. The destructor resets it, so a fixed
// value cannot leak into later tests.
struct RandomAt {
    explicit RandomAt(double v) { rt::app::Random::setSource([v] { return v; }); }
    ~RandomAt() { rt::app::Random::setSource(nullptr); }
};

// The callbacks capture this, so an instance has to stay where it was constructed: a copy would go
// on counting into the original.
struct Counted {
    explicit Counted(const ObjFrameCollection& defs) : gen(defs) {
        gen.onObjGenerate = [this](IconFrameGenObj&, GenObj&) { ++made; };
        gen.onObjDelete = [this](IconFrameGenObj&, GenObj&) { ++deleted; };
    }
    IconFrameGenerator gen;
    int made = 0;
    int deleted = 0;
};

TEST(IconFrameGenerator, ContinuousRateLosesNoObject) {
    auto item = itemWithObjects({object("spark", 10)});
    Counted c(item->objFrames);
    c.gen.play("spark");
    // One step of 32 ms at 10 per second is worth 0.32 object, so the fraction must carry over
    // between updates. After 3 steps (96 ms) none is due, after 4 (128 ms) one, after 40 (1280 ms)
    // twelve. Rounding each step down by itself would make none.
    for (int i = 1; i <= 40; ++i) {
        c.gen.update(32);
        EXPECT_EQ(c.made, 32 * i / 100) << "after " << 32 * i << " ms";
    }
    EXPECT_EQ(c.gen.objectLength(), c.made);
}

TEST(IconFrameGenerator, OneShotBurstsOnceAndIsFreedWhenItsObjectsAreGone) {
    // Objects of one 50 ms image that does not repeat: gone after their first pass.
    auto item = itemWithObjects({object("burst", 5.9, true, {Frame(0, true, 0, 50)}, false), object("half", 0.5, true)});
    Counted c(item->objFrames);
    c.gen.play("burst");
    c.gen.update(10);
    // The burst size is cut to a whole number: 5.9 gives 5.
    EXPECT_EQ(c.made, 5);
    c.gen.update(10);
    EXPECT_EQ(c.made, 5);
    EXPECT_EQ(c.gen.length(), 1);
    // The three updates add up to 60 ms, past the single 50 ms image, so the objects go and the
    // emitter with them.
    c.gen.update(40);
    EXPECT_EQ(c.deleted, 5);
    EXPECT_EQ(c.gen.length(), 0);
    EXPECT_TRUE(c.gen.finished());

    c.gen.play("half");
    c.gen.update(10);
    EXPECT_EQ(c.made, 5);
    EXPECT_EQ(c.gen.length(), 0) << "a burst of less than one is freed at once";

    c.gen.play("no such object");
    c.gen.update(10);
    EXPECT_EQ(c.gen.length(), 0);
}

TEST(IconFrameGenerator, OneEmitterPerNameAndAStoppedOneIsNotRestarted) {
    auto item = itemWithObjects({object("spark", 10)});
    Counted c(item->objFrames);
    c.gen.play("spark");
    c.gen.play("spark");
    EXPECT_EQ(c.gen.length(), 1);
    // Stopped before the first update, so nothing has been made yet.
    c.gen.stop("spark");
    c.gen.play("spark");
    EXPECT_EQ(c.gen.length(), 1);
    EXPECT_TRUE(c.gen.getItem(0).stopGenerate);
    // At 10 per second this second would have made 10 objects had the second play restarted the
    // emitter.
    c.gen.update(1000);
    EXPECT_EQ(c.made, 0);
    EXPECT_EQ(c.gen.length(), 1) << "a stopped continuous emitter stays until cleared";
}

TEST(IconFrameGenerator, MirroredItemsMirrorStartsAndMotion) {
    ItemWriter::Object o = object("spark", 1000);
    o.genRect = Rect(10, 0, 20, 1);
    o.track = {30, 40, 0, 0, 0, 0};
    ItemWriter::Object fixed = o;
    fixed.name = "fixed";
    fixed.flags[1] = true;   // mirrored motion disabled
    auto item = itemWithObjects({o, fixed});
    // The two ends of the random range: 0 picks the lowest value, 0.9999 one just short of the
    // highest.
    for (double r : {0.0, 0.9999}) {
        RandomAt random(r);
        IconFrameGenerator gen(item->objFrames);
        gen.ownerHFlip = true;
        gen.play("spark");
        gen.play("fixed");
        gen.update(1);
        ASSERT_EQ(gen.objectLength(), 2);
        // The newest object has index 0, so the one from "fixed", played last, comes first.
        const GenObj& mirrored = gen.getObject(1);
        const GenObj& plain = gen.getObject(0);
        // Made before the motion of this update: 1 ms of it moved them by moveX / 1000.
        EXPECT_DOUBLE_EQ(std::round(mirrored.x - mirrored.moveX / 1000), r == 0 ? -20 : -11);
        // Mirroring turns the start range 10 to 20 into -20 to -10, from which whole steps are
        // picked: -20 + 0 and -20 + 9 = -11. The speed is drawn unmirrored from 30 to 40 and then
        // negated.
        EXPECT_DOUBLE_EQ(mirrored.moveX, r == 0 ? -30 : -30 - 0.9999 * 10);
        EXPECT_DOUBLE_EQ(plain.moveX, r == 0 ? 30 : 30 + 0.9999 * 10);
        EXPECT_TRUE(mirrored.trackHFlip);
        EXPECT_FALSE(plain.trackHFlip);
    }
}

TEST(IconFrameGenerator, CreationIsClampedToTheCapBeforeAnythingIsMade) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Neither 1e300 nor NaN can be converted to an int with a defined result, so the limit has to
    // be applied while the amount is still a double.
    auto item = itemWithObjects({object("flood", 1e300), object("heap", 1e9, true), object("odd", nan),
                                 object("odd burst", nan, true)});
    for (const char* name : {"flood", "heap"}) {
        Counted c(item->objFrames);
        c.gen.play(name);
        c.gen.update(1000);
        EXPECT_EQ(c.made, IconFrameGenerator::GENOBJ_MAX) << name;
        c.gen.update(1000);
        EXPECT_LE(c.gen.objectLength(), IconFrameGenerator::GENOBJ_MAX) << name;
    }
    {
        Counted c(item->objFrames);
        c.gen.play("odd");
        c.gen.play("odd burst");
        c.gen.update(100000);
        EXPECT_EQ(c.made, 0);
    }
    // Two bursts of 150: the oldest beyond the cap go, through the emitter that made them.
    auto two = itemWithObjects({object("many", 150, true), object("many2", 150, true)});
    Counted c(two->objFrames);
    c.gen.play("many");
    c.gen.play("many2");
    c.gen.update(1);
    // Each burst is within the cap by itself, so all 300 are made before the total is trimmed to
    // 200.
    EXPECT_EQ(c.made, 300);
    EXPECT_EQ(c.deleted, 100);
    EXPECT_EQ(c.gen.objectLength(), IconFrameGenerator::GENOBJ_MAX);
    EXPECT_EQ(c.gen.getItem(0).length(), 50) << "the oldest were the first emitter's";
    EXPECT_EQ(c.gen.getItem(1).length(), 150);
}

TEST(IconFrameGenerator, ObjectsFadeAndLoopAndTheEmptyOnesLiveOn) {
    // An object that fades out over 100 ms (a level past 255 is held at 255 on its way).
    ItemWriter::Object fading = object("fade", 1, true, {Frame(11, true, 0, 100), Frame(0, true, 0, 1000)});
    fading.flags[2] = true;   // freed when transparent
    ItemWriter::Object empty = object("empty", 1, true, {});
    ItemWriter::Object loud = object("loud", 1, true, {Frame(11, true, 999, 0), Frame(0, true, 0, 1000)});
    auto item = itemWithObjects({fading, empty, loud});
    Counted c(item->objFrames);
    c.gen.play("fade");
    c.gen.play("empty");
    c.gen.play("loud");
    // One object per emitter. The newest is first, so index 0 is the one from "loud".
    c.gen.update(1);
    ASSERT_EQ(c.gen.objectLength(), 3);
    EXPECT_EQ(c.gen.getObject(0).curAlpha(), 255) << "opacity above 255 is clamped";
    c.gen.update(50);
    EXPECT_EQ(c.gen.objectLength(), 3);
    // 1 + 50 + 50 = 101 ms, just past the 100 ms fade.
    c.gen.update(50);
    EXPECT_EQ(c.gen.objectLength(), 2) << "deleted in the update it reached 0";
    c.gen.update(100000);
    EXPECT_EQ(c.gen.objectLength(), 2) << "an object without records never finishes";
    c.gen.clear();
    // Clearing reports the two survivors through the delete callback too, on top of the faded one.
    EXPECT_EQ(c.deleted, 3);
}

}
