/*
 * Steps tweens through a juggler in simulated seconds and checks when they move, complete and drop
 * out. Tests build tweens on one or both of two plain nodes, add them, call advance, and compare
 * the nodes' fields with values worked out by hand. The Handle that add returns has to stay in a
 * variable, because its destruction cancels the tween. Several tests change the juggler from
 * inside a callback, while a step is still going through the tweens.
 */
#include "rt/tween/Juggler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Node.h"
#include "rt/tween/Tween.h"

using rt::tween::Handle;
using rt::tween::Juggler;
using rt::tween::Property;
using rt::tween::Tween;

namespace {

class JugglerTest : public ::testing::Test {
protected:
    // The pause flag is static, so a test that left it set would stop time for the jugglers of
    // later tests.
    void TearDown() override { Juggler::setPaused(false); }

    std::shared_ptr<Tween> moveX(const std::shared_ptr<Node>& node, double seconds, double x)
    {
        auto tween = Tween::create(node, seconds);
        tween->animate(Property::X, x);
        return tween;
    }

    Juggler juggler;
    std::shared_ptr<Node> a = std::make_shared<Node>();
    std::shared_ptr<Node> b = std::make_shared<Node>();
};

TEST_F(JugglerTest, CompletionsInOneStepComeInTheOrderAdded)
{
    std::vector<std::string> log;
    // With 0.3 s against 0.1 s, the first 0.2 s step finishes only the second tween and the next
    // step finishes the first, so durations decide the order here.
    auto first = moveX(a, 0.3, 1);
    auto second = moveX(b, 0.1, 1);
    first->onComplete([&] { log.push_back("first"); });
    second->onComplete([&] { log.push_back("second"); });
    Handle h1 = juggler.add(first), h2 = juggler.add(second);
    juggler.advance(0.2);
    juggler.advance(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
    first = moveX(a, 0.1, 2);
    second = moveX(b, 0.1, 2);
    first->onComplete([&] { log.push_back("first"); });
    second->onComplete([&] { log.push_back("second"); });
    h1 = juggler.add(first);
    h2 = juggler.add(second);
    // Both tweens last 0.1 s, so this step ends both, and now the order of adding decides.
    juggler.advance(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"second", "first", "first", "second"}));
    EXPECT_TRUE(juggler.empty());
}

TEST_F(JugglerTest, HandleCancelsOnCancelAndOnDestructionButNotWhenMoved)
{
    auto tween = moveX(a, 1.0, 100);
    {
        Handle handle = juggler.add(tween);
        juggler.advance(0.25);
        // The emptied handle is destroyed as well, and must not cancel the tween that now belongs
        // to the new one.
        Handle moved = std::move(handle);
        EXPECT_TRUE(moved.active());
        juggler.advance(0.25);
        EXPECT_EQ(a->_x, 50);
    }
    // The block's end destroyed the moved handle and so cancelled the tween; otherwise x would
    // reach 75 here.
    juggler.advance(0.25);
    EXPECT_EQ(a->_x, 50);
    EXPECT_FALSE(juggler.contains(tween));

    Handle other = juggler.add(moveX(b, 1.0, 100));
    other.cancel();
    // Cancelling twice must do no harm.
    other.cancel();
    juggler.advance(0.5);
    EXPECT_EQ(b->_x, 0);
    EXPECT_TRUE(juggler.empty());
}

TEST_F(JugglerTest, RemoveTweensTakesOnlyThatTargetsTweens)
{
    Handle h1 = juggler.add(moveX(a, 1.0, 100));
    // A second tween on the same node but another property: removal goes by target, so both have
    // to stop at 50.
    auto moveY = Tween::create(a, 1.0);
    moveY->animate(Property::Y, 100);
    Handle h2 = juggler.add(moveY);
    auto onB = moveX(b, 1.0, 100);
    Handle h3 = juggler.add(onB);
    juggler.advance(0.5);
    juggler.removeTweens(a);
    juggler.advance(0.5);
    EXPECT_EQ(a->_x, 50);
    EXPECT_EQ(a->_y, 50);
    EXPECT_EQ(b->_x, 100);
    EXPECT_FALSE(h1.active());
    EXPECT_FALSE(juggler.contains(onB));   // completed
}

TEST_F(JugglerTest, ChangesFromInsideCallbacksTakeEffectSafely)
{
    auto victim = moveX(b, 1.0, 100);
    auto late = moveX(b, 1.0, -100);
    // Declared outside the callback so that it outlives it; a handle local to the callback would
    // cancel the late tween on return.
    Handle lateHandle;
    auto killer = moveX(a, 0.1, 1);
    killer->onComplete([&] {
        juggler.remove(victim);
        lateHandle = juggler.add(late);
    });
    Handle h1 = juggler.add(killer), h2 = juggler.add(victim);
    juggler.advance(0.5);
    EXPECT_EQ(b->_x, 0);                   // removed before its turn in the same step
    EXPECT_TRUE(juggler.contains(late));   // added, but first moved on the next step
    // The late tween starts from 0 and is halfway to -100 after this step.
    juggler.advance(0.5);
    EXPECT_EQ(b->_x, -50);
}

TEST_F(JugglerTest, TweensReleasedInsideACallbackAreNotCalled)
{
    struct Owner {
        explicit Owner(Juggler& juggler, std::shared_ptr<Node> node, int& calls)
        {
            auto tween = Tween::create(node, 1.0);
            tween->animate(Property::X, 1).onUpdate([&calls] { ++calls; });
            _tween = juggler.add(tween);
        }
        Handle _tween;
    };
    int calls = 0;
    auto owner = std::make_unique<Owner>(juggler, b, calls);
    auto releaser = moveX(a, 0.1, 1);
    releaser->onComplete([&] { owner.reset(); });
    Handle h = juggler.add(releaser);
    // The releaser was added after the owner's tween, so that one runs once before the release.
    juggler.advance(0.2);
    juggler.advance(0.2);
    EXPECT_EQ(calls, 1);
}

TEST_F(JugglerTest, GlobalPauseStopsAllTime)
{
    Handle h = juggler.add(moveX(a, 1.0, 100));
    juggler.advance(0.25);
    Juggler::setPaused(true);
    juggler.advance(0.5);
    Juggler::main().advance(0.5);
    EXPECT_EQ(a->_x, 25);
    Juggler::setPaused(false);
    // Time passed while paused is dropped, not made up: 0.25 s before and 0.25 s after the pause
    // give 50.
    juggler.advance(0.25);
    EXPECT_EQ(a->_x, 50);
}

TEST_F(JugglerTest, PurgeLeavesValuesAndDropsEverything)
{
    Handle h1 = juggler.add(moveX(a, 1.0, 100)), h2 = juggler.add(moveX(b, 1.0, 100));
    juggler.advance(0.5);
    // Both handles are still alive, so the tweens go because of the purge and not because a handle
    // was destroyed.
    juggler.purge();
    juggler.advance(0.5);
    EXPECT_EQ(a->_x, 50);
    EXPECT_EQ(b->_x, 50);
    EXPECT_TRUE(juggler.empty());
}

}
