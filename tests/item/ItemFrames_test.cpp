/*
 * Checks how ItemFrames reads, copies, compares and searches its records. Most tests describe a
 * sequence as an ItemWriter spec, turn it into bytes with bytesOf, and read those bytes back
 * through an ItemStream, so the writer and the reader are tested against each other. The last two
 * tests need fixed outside input: a fixture replaces the random source and the wall clock, which
 * are shared by the whole process, and puts them back after each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "item/ItemStream.h"
#include "item/frame/ItemFrame.h"
#include "item/frame/ItemFrameJump.h"
#include "item/frame/ItemFrameRepeatPoint.h"
#include "item/frame/ItemFrames.h"
#include "item/frame/OptionMenus.h"
#include "rt/app/DateText.h"
#include "rt/app/Random.h"
#include "rt/app/WallClock.h"
#include "support/ItemWriter.h"

namespace {

using testsupport::ItemWriter;
using Frame = ItemWriter::Frame;

rt::codec::Bytes bytesOf(const ItemWriter::Sequence& seq, int callerVersion) {
    ItemWriter::Bytes out;
    ItemWriter::writeSequence(out, seq, callerVersion);
    return out.data();
}

// The check on remaining bytes matters as much as the read. A reader that skips a field the writer
// wrote, or stops early, fails here even when the values a test looks at happen to be right.
void load(ItemFrames& frames, const ItemWriter::Sequence& seq, int callerVersion) {
    const rt::codec::Bytes data = bytesOf(seq, callerVersion);
    ItemStream s(data);
    frames.loadFrom(s, callerVersion);
    EXPECT_EQ(s.remaining(), 0u);
}

// Every kind of record, as the newest format writes it.
ItemWriter::Sequence everyKind() {
    ItemWriter::Sequence seq;
    seq.repeated = true;
    seq.repeatIndex = 2;
    seq.repeatCount = 3;
    seq.se = 7;
    seq.seRepeated = true;
    // The positional fields change meaning with the record type in front. The two numbers are
    // material index and delay for type 0, the two repeat counts for type 3, and opacity and its
    // delay for type 11. The flag is the flip for type 0 and the stopped state for type 1.
    Frame message{2, true, 0, 1500, false, "ようこそ"};
    message.options = {{0, "top", "はい"}, {0, "end", "No"}};
    seq.frames = {
        {0, true, 4, 250, true}, {1, true, 0, 0, true, "sparkle"}, message,
        {3, true, 2, 5, false, "loop"}, {4, false, 0, 0, false, "top"}, {5},
        {6, true, ItemFrameJump::ifctTimeSpan, 0, false, "top", "22:00&2:00&9:00"}, {7},
        {8, true, 0, 0, false, "loop"}, {9, true, 0}, {10}, {11, true, 128, 400}, {12, true, 0, 0, false, "g1"},
    };
    return seq;
}

TEST(ItemFrames, EveryRecordKindRoundTripsThroughTheWriter) {
    ItemFrames frames;
    load(frames, everyKind(), 203);
    ASSERT_EQ(frames.length(), 13);
    EXPECT_TRUE(frames.repeated);
    EXPECT_EQ(frames.repeatIndex, 2);
    EXPECT_EQ(frames.repeatCount, 3);
    EXPECT_EQ(frames.se, 7);
    EXPECT_TRUE(frames.seRepeated);
    // The spec lists its records in type order, so position and type must agree. A record that is
    // dropped or misread shifts the ones behind it and shows up here.
    for (int i = 0; i < 13; ++i) EXPECT_EQ(frames.getItem(i)->frameType(), i);
    const ItemFrame& image = *frames.getItem(0);
    EXPECT_EQ(image.materialIndex(), 4);
    EXPECT_TRUE(image.hFlip());
    EXPECT_EQ(image.delay(), 250);
    EXPECT_EQ(frames.getItem(1)->objName(), "sparkle");
    EXPECT_TRUE(frames.getItem(1)->stopped());
    const ItemFrame& message = *frames.getItem(2);
    EXPECT_EQ(message.text(), "ようこそ");
    EXPECT_EQ(message.delay(), 1500);
    ASSERT_EQ(message.optionMenus()->length(), 2);
    EXPECT_EQ(message.optionMenus()->getItem(0).text, "はい");
    EXPECT_EQ(message.optionMenus()->getItem(1).jumpTo, "end");
    EXPECT_EQ(frames.getItem(3)->name(), "loop");
    EXPECT_EQ(frames.getItem(3)->repeatCount(), 2);
    EXPECT_EQ(frames.getItem(3)->repeatCountMax(), 5);
    EXPECT_FALSE(frames.getItem(4)->enabled);
    auto* jump = dynamic_cast<ItemFrameJump*>(frames.getItem(6));
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->jumpTo(), "top");
    EXPECT_EQ(jump->timeSpanBegin(), "22:00");
    EXPECT_EQ(jump->timeSpanEnd(), "2:00");   // further pieces are dropped
    EXPECT_EQ(frames.getItem(8)->name(), "loop");
    EXPECT_EQ(frames.getItem(11)->opacity(), 128);
    EXPECT_EQ(frames.getItem(11)->opacityDelay(), 400);
    EXPECT_EQ(frames.getItem(12)->group(), "g1");

    ItemFrames copy;
    copy.assign(frames);
    EXPECT_TRUE(copy.equals(frames));
    // The copied records must point to their new sequence and not to the one they were copied
    // from.
    EXPECT_EQ(copy.getItem(0)->owner(), &copy);
    // Disabling a record in the copy must make the two differ. If assign shared the records, both
    // sides would change together and still compare equal.
    copy.getItem(2)->enabled = false;
    EXPECT_FALSE(copy.equals(frames));
}

TEST(ItemFrames, OlderFormatsLeaveTheirMissingFieldsEmpty) {
    ItemWriter::Sequence seq = everyKind();
    // The sequence version and the caller's version are separate inputs: the first belongs to the
    // frames block, the second to whatever contains it. Writer and reader must leave out the same
    // fields for both, or load finds bytes left over.
    seq.fver = 104;
    ItemFrames frames;
    load(frames, seq, 100);   // inside a version-100 object block: no sound fields either
    EXPECT_EQ(frames.se, 0);
    EXPECT_FALSE(frames.seRepeated);
    EXPECT_EQ(frames.getItem(2)->delay(), 0);
    EXPECT_EQ(frames.getItem(2)->optionMenus()->length(), 0);
    EXPECT_EQ(frames.getItem(3)->repeatCount(), 0);
    EXPECT_EQ(frames.getItem(3)->name(), "");
    EXPECT_EQ(frames.getItem(8)->name(), "");
    EXPECT_EQ(frames.getItem(6)->condType(), 0);
    EXPECT_EQ(frames.getItem(6)->condValue(), "");
}

TEST(ItemFrames, UnreadableSequencesThrowAndAppendNothingPastTheFault) {
    const struct {
        const char* what;
        ItemWriter::Sequence seq;
    } cases[] = {
        {"unknown record type", [] { auto s = everyKind(); s.rawType = 13; return s; }()},
        {"count past the data", [] { auto s = everyKind(); s.count = 1 << 30; return s; }()},
        {"newer option block", [] { auto s = everyKind(); s.frames[2].optionVersion = 101; return s; }()},
    };
    for (const auto& c : cases) {
        // The bytes are read directly and not through load, which expects the stream to be used up
        // and would let the exception escape from the test.
        const rt::codec::Bytes data = bytesOf(c.seq, 203);
        ItemStream s(data);
        ItemFrames frames;
        EXPECT_THROW(frames.loadFrom(s, 203), std::runtime_error) << c.what;
    }
    // Cut anywhere, the sequence ends in "End of data" and never reads past its bytes.
    const rt::codec::Bytes whole = bytesOf(everyKind(), 203);
    // The loop stops before the full length, because the whole sequence is valid and would not
    // throw. The view borrows the bytes of whole, so that buffer has to outlive each stream.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        ItemStream s(rt::codec::ByteView(whole).first(cut));
        ItemFrames frames;
        EXPECT_THROW(frames.loadFrom(s, 203), std::runtime_error) << cut;
    }
}

TEST(ItemFrames, LabelsAndMaterialQueries) {
    ItemWriter::Sequence seq;
    // By index: 0 is a disabled label, 1 a repeat point with the same name, 2 a disabled image of
    // material 5, 3 the enabled label, 4 an image of material 2.
    seq.frames = {{4, false, 0, 0, false, "a"}, {3, true, 0, 0, false, "a"}, {0, false, 5}, {4, true, 0, 0, false, "a"},
                  {0, true, 2}};
    ItemFrames frames;
    load(frames, seq, 203);
    EXPECT_EQ(frames.indexOf(frames.findLabel("a")), 3);   // past the disabled label and the repeat point
    EXPECT_EQ(frames.findLabel("b"), nullptr);
    EXPECT_EQ(frames.getFirstMaterialIndex(), 5);        // a disabled image still counts
    EXPECT_TRUE(frames.isMaterialUsed(5));
    EXPECT_TRUE(frames.isMaterialUsed(2));
    // The label and repeat records hold 0 where an image holds its material index. That 0 must not
    // count as a use of material 0.
    EXPECT_FALSE(frames.isMaterialUsed(0));
    ItemFrames none;
    EXPECT_EQ(none.getFirstMaterialIndex(), -1);
    // Types run from 0 to 12, so 13 is the first unknown one. It gives null and leaves the length
    // unchanged.
    EXPECT_EQ(none.add(13), nullptr);
    EXPECT_EQ(none.length(), 0);
}

TEST(ItemFrames, SoundLoopFlagTakesPartInEquality) {
    ItemFrames a, b;
    load(a, everyKind(), 203);
    load(b, everyKind(), 203);
    EXPECT_TRUE(a.equals(b));
    b.seRepeated = false;
    EXPECT_FALSE(a.equals(b));
    b.assign(a);
    EXPECT_TRUE(a.equals(b));
}

class ItemFramesRandom : public testing::Test {
protected:
    // Both sources are static. Left in place, a fixed value would leak into whichever test runs
    // next in this process.
    void TearDown() override { rt::app::Random::setSource(nullptr); rt::app::WallClock::setSource(nullptr); }
    void draw(double value) { rt::app::Random::setSource([value] { return value; }); }
};

TEST_F(ItemFramesRandom, DrawnRepeatCountLiesBetweenTheTwoCounts) {
    // Both ends can be drawn: 2 to 5 is four values, so 0.26 gives 2 + floor(1.04) = 3 and 0.99
    // gives 2 + floor(3.96) = 5. A maximum below the count is ignored. The last case spans
    // 4294967295 values, more than 32 bits signed can hold, so the arithmetic has to be wider than
    // the counts.
    const struct {
        int32_t count, max;
        double random;
        int32_t expected;
    } cases[] = {{3, 1, 0.99, 3}, {2, 5, 0.0, 2}, {2, 5, 0.26, 3}, {2, 5, 0.99, 5}, {-2147483647, 2147483647, 0.9999999999, 2147483647}};
    for (const auto& c : cases) {
        ItemWriter::Sequence seq;
        seq.frames = {{3, true, c.count, c.max, false, "r"}};
        ItemFrames frames;
        load(frames, seq, 203);
        draw(c.random);
        EXPECT_EQ(frames.getItem(0)->calcRepeatCount(), c.expected) << c.count << ".." << c.max;
    }
}

TEST_F(ItemFramesRandom, JumpConditions) {
    // 2014-03-09 12:00 local time is "now"; the span tests read their times on that date.
    setenv("TZ", "UTC", 1);
    // Changing TZ is not enough by itself; tzset makes the C library take up the new zone before
    // any local time is worked out.
    tzset();
    const int64_t noon = *rt::app::DateText::parse("2014-03-09 12:00 GMT");
    rt::app::WallClock::setSource([noon] { return noon; });
    // Times are in milliseconds, so eleven hours either side of noon give 23:00 and 01:00 on the
    // same date. Those two lie on either side of midnight within the span 22:00 to 2:00.
    const int64_t at23 = noon + 11 * 3600000LL, at1 = noon - 11 * 3600000LL;
    // A random jump is taken when the draw times 100 is below the value: 49 passes for 50, while
    // 50 does not. Dates are read as Japanese time but spans as local time. An unreadable span
    // counts as outside, which makes the negated form hold. An unknown type, such as 99, always
    // jumps.
    const struct {
        int32_t type;
        const char* value;
        double random;
        int64_t now;
        bool taken;
    } cases[] = {
        {ItemFrameJump::ifctNone, "", 0.5, noon, true},
        {ItemFrameJump::ifctBeforeAction, "", 0.5, noon, true},
        {ItemFrameJump::ifctNotBeforeAction, "", 0.5, noon, true},
        {99, "", 0.5, noon, true},
        {ItemFrameJump::ifctRandom, "50", 0.49, noon, true},
        {ItemFrameJump::ifctRandom, "50", 0.50, noon, false},
        {ItemFrameJump::ifctRandom, "0", 0.0, noon, false},
        {ItemFrameJump::ifctRandom, "-5", 0.0, noon, false},
        {ItemFrameJump::ifctRandom, "x9", 0.0, noon, false},
        {ItemFrameJump::ifctRandom, "100", 0.999, noon, true},
        // 2014-03-09 21:00 in Japan is 12:00 UTC.
        {ItemFrameJump::ifctBeforeDate, "2014/03/09 21:00", 0, noon, true},
        {ItemFrameJump::ifctBeforeDate, "2014/03/09 20:59", 0, noon, false},
        {ItemFrameJump::ifctAfterDate, "2014/03/09 21:00", 0, noon, true},
        {ItemFrameJump::ifctAfterDate, "2014/03/09 21:01", 0, noon, false},
        {ItemFrameJump::ifctAfterDate, "not a date", 0, noon, false},
        {ItemFrameJump::ifctAfterDate, "1960/01/01 00:00", 0, noon, false},
        {ItemFrameJump::ifctTimeSpan, "22:00&2:00", 0, at23, true},
        {ItemFrameJump::ifctTimeSpan, "22:00&2:00", 0, at1, true},
        {ItemFrameJump::ifctTimeSpan, "22:00&2:00", 0, noon, false},
        {ItemFrameJump::ifctNotTimeSpan, "22:00&2:00", 0, noon, true},
        {ItemFrameJump::ifctTimeSpan, "10:00&14:00", 0, noon, true},
        {ItemFrameJump::ifctTimeSpan, "13:00&14:00", 0, noon, false},
        {ItemFrameJump::ifctTimeSpan, "10:00", 0, at23, true},   // no end: to midnight
        {ItemFrameJump::ifctTimeSpan, "10:00", 0, at1, false},
        {ItemFrameJump::ifctTimeSpan, "xx&yy", 0, noon, false},
        {ItemFrameJump::ifctNotTimeSpan, "xx&yy", 0, noon, true},
    };
    for (const auto& c : cases) {
        ItemWriter::Sequence seq;
        seq.frames = {{6, true, c.type, 0, false, "top", c.value}};
        ItemFrames frames;
        load(frames, seq, 203);
        draw(c.random);
        auto* jump = dynamic_cast<ItemFrameJump*>(frames.getItem(0));
        EXPECT_EQ(jump->conditionHolds(c.now), c.taken) << c.type << " " << c.value << " at " << c.now;
    }
    unsetenv("TZ");
    tzset();
}

}
