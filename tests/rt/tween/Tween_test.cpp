/*
 * Drives single tweens by hand through advanceTime, with no juggler, and checks what they write
 * and which callbacks run. A tween made with a target reaches it through named properties or a
 * getter and setter; one made with only a duration has just the getter and setter. Steps are in
 * seconds, and advanceTime returns the part of a step that the tween did not use. The target is
 * held by the test, so releasing it there is enough to end the tween.
 */
#include "rt/tween/Tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Node.h"

using rt::tween::Easing;
using rt::tween::Property;
using rt::tween::Tween;

namespace {

TEST(Tween, MovesFromTheValueAtItsStartToTheTarget)
{
    auto node = std::make_shared<Node>();
    node->_x = 10;
    auto tween = Tween::create(node, 1.0);
    tween->animate(Property::X, 110).setDelay(0.5);

    tween->advanceTime(0.25);
    node->_x = 20;                        // moved during the delay: the tween starts from here
    // The first 0.25 s of this step ends the delay and the other 0.25 s is a quarter of the way
    // from 20 to 110, which gives 42.5.
    tween->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(node->_x, 20 + 90 * 0.25);
    tween->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(node->_x, 20 + 90 * 0.75);
    // The steps add up to 1.75 s, while delay and duration need 1.5 s, so 0.25 s is left over.
    EXPECT_DOUBLE_EQ(tween->advanceTime(0.5), 0.25);   // the time it did not need
    EXPECT_EQ(node->_x, 110);
    EXPECT_TRUE(tween->isComplete());
}

TEST(Tween, HelpersReachEveryDisplayPropertyWithTheEasing)
{
    auto node = std::make_shared<Node>();
    auto tween = Tween::create(node, 2.0, Easing::OutQuad);
    tween->moveTo(100, 200).scaleTo(3).fadeTo(0).animate(Property::Rotation, 4);
    tween->advanceTime(1.0);
    const double k = 0.75;   // OutQuad at one half
    EXPECT_DOUBLE_EQ(node->_x, 100 * k);
    EXPECT_DOUBLE_EQ(node->_y, 200 * k);
    // Scale and alpha start at 1, not 0: scale runs from 1 to 3 and stands at 2.5, and alpha runs
    // from 1 to 0 and stands at 0.25.
    EXPECT_DOUBLE_EQ(node->_scaleX, 1 + 2 * k);
    EXPECT_DOUBLE_EQ(node->_scaleY, 1 + 2 * k);
    EXPECT_DOUBLE_EQ(node->_alpha, 1 - k);
    EXPECT_DOUBLE_EQ(node->_rotation, 4 * k);
}

TEST(Tween, WritesThroughAnOverriddenSetter)
{
    struct OpaqueNode : Node {
        void setAlpha(double v) override { Node::setAlpha(v < 0.5 ? 0.5 : v); }
    };
    // Held as a Node on purpose: the tween sees only the base type, so the limit of 0.5 applies
    // only if the setter is called virtually. A direct write would leave 0.
    std::shared_ptr<Node> node = std::make_shared<OpaqueNode>();
    auto tween = Tween::create(node, 1.0);
    tween->fadeTo(0);
    tween->advanceTime(1.0);
    EXPECT_EQ(node->_alpha, 0.5);
}

TEST(Tween, GenericPropertyThroughGetterAndSetter)
{
    double level = 1;
    std::vector<double> written;
    Tween tween(0.3);
    tween.animate([&] { return level; }, [&](double v) { level = v; written.push_back(v); }, 0);
    tween.advanceTime(0.1);
    tween.advanceTime(0.1);
    tween.advanceTime(0.1);
    ASSERT_EQ(written.size(), 3u);
    EXPECT_NEAR(written[0], 2.0 / 3, 1e-12);
    EXPECT_NEAR(written[1], 1.0 / 3, 1e-12);
    // Compared exactly, unlike the two before it: the last step has to write the target itself,
    // not a value that is off by rounding.
    EXPECT_EQ(written[2], 0);
}

TEST(Tween, CallbacksRunInOrderAroundTheWrites)
{
    auto node = std::make_shared<Node>();
    std::vector<std::string> log;
    auto tween = Tween::create(node, 0.2);
    tween->animate(Property::X, 10)
        .setDelay(0.1)
        .onStart([&] { log.push_back("start x=" + std::to_string(int(node->_x))); node->_x = 5; })
        .onUpdate([&] { log.push_back("update"); })
        .onComplete([&] { log.push_back("complete x=" + std::to_string(int(node->_x))); });
    tween->advanceTime(0.05);
    EXPECT_TRUE(log.empty());
    tween->advanceTime(0.15);   // ends the delay and starts from the 5 that onStart set
    // Of the 0.15 s, 0.05 s ends the delay and 0.1 s is half the duration, so x is halfway from 5
    // to 10.
    EXPECT_NEAR(node->_x, 7.5, 1e-9);
    tween->advanceTime(1.0);
    // A step after completion must run no callback, so the log holds two updates and one
    // completion.
    tween->advanceTime(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"start x=0", "update", "update", "complete x=10"}));
}

TEST(Tween, RepeatsAndReverses)
{
    // The repeat count is the number of passes in all, and reverse turns every second pass around.
    // With 2 and true, x goes 50, 100, 50, 0 and then rests at 0; without reverse the second pass
    // starts from 0 again and ends at 100. With 0 the tween is still running in its third pass,
    // and with 1 there is no second pass to turn around.
    struct Case {
        int repeat;
        bool reverse;
        std::vector<double> expected;   // x after each 0.5 s step of a 1 s tween from 0 to 100
        bool complete;
    };
    const Case cases[] = {
        {2, true, {50, 100, 50, 0, 0}, true},
        {2, false, {50, 100, 50, 100, 100}, true},
        {0, true, {50, 100, 50, 0, 50}, false},
        {1, true, {50, 100, 100, 100, 100}, true},
    };
    for (const auto& c : cases) {
        auto node = std::make_shared<Node>();
        auto tween = Tween::create(node, 1.0);
        tween->animate(Property::X, 100).setRepeatCount(c.repeat).setReverse(c.reverse);
        std::vector<double> seen;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            tween->advanceTime(0.5);
            seen.push_back(node->_x);
        }
        EXPECT_EQ(seen, c.expected) << "repeat " << c.repeat << " reverse " << c.reverse;
        EXPECT_EQ(tween->isComplete(), c.complete);
    }
}

TEST(Tween, AReleasedTargetIsNeverWrittenNorCalledBack)
{
    auto node = std::make_shared<Node>();
    int writes = 0;
    bool completed = false;
    auto tween = Tween::create(node, 1.0);
    // The getter takes a raw pointer so that the tween's own closures do not keep the node alive.
    // It may therefore be called only while the node exists.
    tween->animate([raw = node.get()] { return raw->_x; }, [&](double) { ++writes; }, 10)
        .onComplete([&] { completed = true; });
    tween->advanceTime(0.5);
    ASSERT_EQ(writes, 1);
    node.reset();
    // The whole step comes back unused, and the tween counts as finished although onComplete did
    // not run.
    EXPECT_EQ(tween->advanceTime(0.7), 0.7);
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(tween->finished());
}

TEST(Tween, StopLeavesTheValueWhereItStands)
{
    auto node = std::make_shared<Node>();
    bool completed = false;
    auto tween = Tween::create(node, 1.0);
    tween->animate(Property::Y, 100).onComplete([&] { completed = true; });
    tween->advanceTime(0.4);
    tween->stop();
    tween->advanceTime(1.0);
    EXPECT_DOUBLE_EQ(node->_y, 40);
    EXPECT_FALSE(completed);
}

TEST(Tween, ZeroDurationJumpsToTheTargetOnItsFirstStep)
{
    auto node = std::make_shared<Node>();
    node->_rotation = 6;
    auto tween = Tween::create(node, 0);
    tween->animate(Property::Rotation, 0);
    // Even a step of no time at all completes a tween without duration.
    EXPECT_EQ(tween->advanceTime(0), 0);
    EXPECT_EQ(node->_rotation, 0);
    EXPECT_TRUE(tween->isComplete());
}

TEST(Tween, PropertiesItCannotReachAreRefused)
{
    // The missing setter still compiles; the refusal comes at run time, as an exception.
    struct Level {
        double alpha() const { return 0; }   // no setter
    };
    auto level = std::make_shared<Level>();
    EXPECT_THROW(Tween::create(level, 1.0)->animate(Property::Alpha, 1), std::runtime_error);
    // Without a target there is no object for a named property to act on.
    EXPECT_THROW(Tween(1.0).animate(Property::X, 1), std::runtime_error);
}

}
