/*
 * Runs tweens joined one after another or side by side, and checks how time, completion and
 * removal pass between a group and its parts. Some groups are advanced by hand, to see how time
 * left over from one step flows into the next and out of the group; others are driven by a
 * juggler, which drops them when they complete or lose a target.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Node.h"
#include "rt/tween/Juggler.h"
#include "rt/tween/Parallel.h"
#include "rt/tween/Sequence.h"
#include "rt/tween/Tween.h"

using rt::tween::Easing;
using rt::tween::Handle;
using rt::tween::Juggler;
using rt::tween::Parallel;
using rt::tween::Property;
using rt::tween::Sequence;
using rt::tween::Tween;

namespace {

// A tween of a single property, so that each part of a group can be told apart by the node field
// it changes.
std::shared_ptr<Tween> step(const std::shared_ptr<Node>& node, double seconds, Property property, double to)
{
    auto tween = Tween::create(node, seconds);
    tween->animate(property, to);
    return tween;
}

TEST(Sequence, StepsFollowEachOtherWithoutLosingTime)
{
    auto card = std::make_shared<Node>();
    std::vector<std::string> log;
    // A tween without a target changes nothing and serves as a pause with a completion callback.
    auto wait = std::make_shared<Tween>(0.2);
    wait->onComplete([&] { log.push_back("sound"); });
    // With no duration, this step takes no time from the sequence and is there for its start
    // callback alone.
    auto flip = Tween::create(card, 0);
    flip->onStart([&] { log.push_back("flip"); card->_x = 10; });
    Sequence sequence;
    // The last step is built while _x is not yet 10, but must start from the 10 the flip sets: a
    // start value is read when the step begins, not when it is added.
    sequence.add(step(card, 0.3, Property::Y, 30)).add(wait).add(flip).add(step(card, 0.4, Property::X, 50));
    sequence.onComplete([&] { log.push_back("done"); });

    sequence.advanceTime(0.4);          // 0.3 of moving, then 0.1 of the wait
    EXPECT_EQ(card->_y, 30);
    EXPECT_TRUE(log.empty());
    sequence.advanceTime(0.3);          // the wait ends, the flip runs, 0.2 of the last move
    EXPECT_EQ(log, (std::vector<std::string>{"sound", "flip"}));
    EXPECT_NEAR(card->_x, 30, 1e-9);   // from the 10 the flip set, half way to 50
    // 0.2 of the last move was left, so 0.5 - 0.2 = 0.3 comes back as unused time.
    EXPECT_NEAR(sequence.advanceTime(0.5), 0.3, 1e-9);
    EXPECT_EQ(card->_x, 50);
    EXPECT_EQ(log.back(), "done");
    EXPECT_TRUE(sequence.isComplete());
}

TEST(Parallel, CompletesWithItsLongestPart)
{
    auto node = std::make_shared<Node>();
    int completions = 0;
    auto group = std::make_shared<Parallel>();
    group->add(step(node, 0.2, Property::X, 10)).add(step(node, 0.5, Property::Y, 10));
    group->onComplete([&] { ++completions; });
    Juggler juggler;
    Handle handle = juggler.add(group);
    // The X part ended at 0.2, but the group stays incomplete until the Y part reaches 0.5.
    juggler.advance(0.3);
    EXPECT_EQ(node->_x, 10);
    EXPECT_EQ(completions, 0);
    juggler.advance(0.3);
    EXPECT_EQ(node->_y, 10);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(juggler.empty());
}

TEST(Group, RemovedWithTheTargetOfAnyPart)
{
    auto card = std::make_shared<Node>();
    auto other = std::make_shared<Node>();
    auto sequence = std::make_shared<Sequence>();
    sequence->add(step(other, 0.1, Property::X, 1)).add(step(card, 1.0, Property::Alpha, 0));
    Juggler juggler;
    Handle handle = juggler.add(sequence);
    // The card belongs only to the second step, which has not begun; the whole sequence goes all
    // the same.
    juggler.removeTweens(card);
    EXPECT_FALSE(juggler.contains(sequence));
}

TEST(Group, AReleasedTargetEndsItsStepsWithoutWriting)
{
    auto card = std::make_shared<Node>();
    auto sequence = std::make_shared<Sequence>();
    bool completed = false;
    sequence->add(step(card, 0.5, Property::X, 10)).add(step(card, 0.5, Property::Y, 10));
    sequence->onComplete([&] { completed = true; });
    sequence->advanceTime(0.25);
    // This frees the node only as long as no step holds a shared pointer to it.
    card.reset();
    sequence->advanceTime(1.0);
    EXPECT_TRUE(completed);   // the steps were skipped: whoever waits on the group is not left hanging
}

}
