/*
 * Checks the order in which EventDispatcher calls listeners, how events bubble, and what happens
 * when listeners change the dispatcher that is calling them. Listeners append to a string or a
 * log, and the expected value spells out the exact sequence of calls. Some tests use a lone
 * dispatcher; those about bubbling and lifetime use Chain, three nested sprites. The rule behind
 * the tests on changes is that a dispatch calls the listeners present when it began, except those
 * removed before their turn. The last test counts heap allocations during repeated dispatch.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "AllocationCounter.h"
#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Sprite.h"

using namespace rt::gpu;

namespace {

// A chain root > middle > leaf that records which listener ran on which object.
struct Chain {
    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> middle = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> leaf = std::make_shared<Sprite>();
    std::vector<std::string> log;
    Chain() {
        root->addChild(middle);
        middle->addChild(leaf);
    }
    // Adds a "ping" listener that logs label and then runs extra, if one is given. It captures
    // this, so the chain must stay in place while its sprites can still dispatch.
    void record(EventDispatcher& on, const std::string& label, std::function<void(Event&)> extra = {}) {
        on.addEventListener("ping", [this, label, extra](Event& e) {
            log.push_back(label);
            if (extra) extra(e);
        });
    }
};

}

TEST(EventDispatch, ListenersRunInOrderAddedAndTheSameListenerIsKeptOnce) {
    EventDispatcher dispatcher;
    std::string order;
    // Made separately so that the test holds the listener itself; adding and removing go by this
    // pointer, as two equal lambdas cannot be compared.
    auto a = EventDispatcher::makeListener([&](Event&) { order += "a"; });
    auto b = EventDispatcher::makeListener([&](Event&) { order += "b"; });
    dispatcher.addEventListener("ping", a);
    dispatcher.addEventListener("ping", b);
    // The second add changes nothing: a neither runs twice nor moves behind b.
    dispatcher.addEventListener("ping", a);
    dispatcher.dispatchEventWith("ping");
    EXPECT_EQ(order, "ab");

    dispatcher.removeEventListener("ping", a);
    dispatcher.dispatchEventWith("ping");
    EXPECT_EQ(order, "abb");
    dispatcher.removeEventListener("ping", b);
    EXPECT_FALSE(dispatcher.hasEventListener("ping"));
}

TEST(EventDispatch, ListenersChangedDuringDispatchTakeEffectSafely) {
    EventDispatcher dispatcher;
    std::string order;
    // Declared ahead of the first listener, which captures it by reference; it gets its value only
    // when the second listener is added, still before the first dispatch.
    EventDispatcher::ListenerPtr b;
    auto late = EventDispatcher::makeListener([&](Event&) { order += "late"; });
    dispatcher.addEventListener("ping", [&](Event&) {
        order += "a";
        dispatcher.removeEventListener("ping", b);
        dispatcher.addEventListener("ping", late);
    });
    b = dispatcher.addEventListener("ping", [&](Event&) { order += "b"; });
    dispatcher.dispatchEventWith("ping");
    EXPECT_EQ(order, "a");   // b was removed before its turn; late was added after the snapshot
    dispatcher.dispatchEventWith("ping");
    // The second dispatch adds "a" and "late" to the first "a". Adding late again during that run
    // has no effect, as it is already listed.
    EXPECT_EQ(order, "aalate");
}

TEST(EventDispatch, BubblingRunsTargetThenAncestorsWithTargets) {
    Chain chain;
    std::vector<std::pair<EventDispatcher*, EventDispatcher*>> seen;
    // Records the target and the current target of each call: the first stays the leaf, the second
    // moves up the chain.
    for (auto* node : {chain.root.get(), chain.middle.get(), chain.leaf.get()})
        node->addEventListener("ping", [&](Event& e) { seen.emplace_back(e.target(), e.currentTarget()); });

    Event bubbling("ping", true);
    chain.leaf->dispatchEvent(bubbling);
    using Seen = std::pair<EventDispatcher*, EventDispatcher*>;
    EXPECT_EQ(seen, (std::vector<Seen>{{chain.leaf.get(), chain.leaf.get()},
                                       {chain.leaf.get(), chain.middle.get()},
                                       {chain.leaf.get(), chain.root.get()}}));

    seen.clear();
    chain.leaf->dispatchEventWith("ping", false);
    // Without bubbling only the leaf's listener runs.
    EXPECT_EQ(seen.size(), 1u);
}

TEST(EventDispatch, StopPropagationFinishesTheObjectAndStopImmediateStopsAtOnce) {
    struct Case {
        void (Event::*stop)();
        std::vector<std::string> expected;
    };
    // Both kinds of stop are called by middle1, and root must not hear either. They differ in
    // middle2, on the same object: it still runs after stopPropagation but not after
    // stopImmediatePropagation.
    for (const Case& c : {Case{&Event::stopPropagation, {"leaf", "middle1", "middle2"}},
                          Case{&Event::stopImmediatePropagation, {"leaf", "middle1"}}}) {
        Chain chain;
        chain.record(*chain.leaf, "leaf");
        chain.record(*chain.middle, "middle1", [&](Event& e) { (e.*c.stop)(); });
        chain.record(*chain.middle, "middle2");
        chain.record(*chain.root, "root");
        chain.leaf->dispatchEventWith("ping", true);
        EXPECT_EQ(chain.log, c.expected);
    }
}

TEST(EventDispatch, SubclassedEventsCarryTheirOwnFieldsAndData) {
    struct ScoreEvent : Event {
        // Wrapped in std::string because the data is read back with any_cast, which needs the
        // exact type; a bare literal would be held as a const char*.
        ScoreEvent(int score) : Event("score", false, std::string("payload")), score(score) {}
        int score;
    };
    EventDispatcher dispatcher;
    int got = 0;
    std::string data;
    dispatcher.addEventListener("score", [&](Event& e) {
        // The event arrives by reference, so the derived object is intact; a reference
        // dynamic_cast throws if the type is not the expected one.
        got = dynamic_cast<ScoreEvent&>(e).score;
        data = std::any_cast<std::string>(e.data());
    });
    ScoreEvent event(42);
    dispatcher.dispatchEvent(event);
    EXPECT_EQ(got, 42);
    EXPECT_EQ(data, "payload");
}

TEST(EventDispatch, AnObjectReleasedByItsOwnListenerSurvivesTheDispatch) {
    Chain chain;
    std::weak_ptr<Sprite> watch = chain.leaf;
    // A plain pointer for the calls, since the first listener resets chain.leaf.
    Sprite* leaf = chain.leaf.get();
    bool laterRan = false;
    // Drops both owners, the parent and the chain. The second listener can run only if the
    // dispatch holds a reference of its own, and watch shows that this one is released afterwards.
    leaf->addEventListener("ping", [&](Event&) { chain.leaf->removeFromParent(); chain.leaf.reset(); });
    leaf->addEventListener("ping", [&](Event&) { laterRan = true; });
    leaf->dispatchEventWith("ping");
    EXPECT_TRUE(laterRan);
    EXPECT_TRUE(watch.expired());
}

TEST(EventDispatch, EveryListenerRemovedMidDispatchStopsAndTheObjectTakesNewOnes) {
    EventDispatcher dispatcher;
    std::string order;
    dispatcher.addEventListener("ping", [&](Event&) {
        order += "a";
        // Clears "pong" as well as "ping", and b must not run although the current dispatch began
        // with it in the list.
        dispatcher.removeEventListeners();
        EXPECT_FALSE(dispatcher.hasEventListener("ping"));
        // Added after the clearing, so n waits for the next dispatch, where it is the only
        // listener left.
        dispatcher.addEventListener("ping", [&](Event&) { order += "n"; });
    });
    dispatcher.addEventListener("ping", [&](Event&) { order += "b"; });
    dispatcher.addEventListener("pong", [&](Event&) { order += "p"; });
    dispatcher.dispatchEventWith("ping");
    EXPECT_EQ(order, "a");
    EXPECT_TRUE(dispatcher.hasEventListener("ping"));
    EXPECT_FALSE(dispatcher.hasEventListener("pong"));
    dispatcher.dispatchEventWith("ping");
    dispatcher.dispatchEventWith("pong");
    EXPECT_EQ(order, "an");
}

TEST(EventDispatch, ANestedDispatchOfTheSameEventKeepsTheOuterWalkIntact) {
    EventDispatcher dispatcher;
    std::string order;
    EventDispatcher::ListenerPtr second;
    int depth = 0;
    dispatcher.addEventListener("ping", [&](Event&) {
        order += "a";
        // Only the first call nests; without the counter each inner dispatch would start another
        // one.
        if (depth++ == 0) {
            dispatcher.dispatchEventWith("ping");   // runs a and b; b removes itself inside
            dispatcher.addEventListener("ping", [&](Event&) { order += "c"; });
        }
    });
    second = dispatcher.addEventListener("ping", [&](Event&) {
        order += "b";
        dispatcher.removeEventListener("ping", second);
    });
    dispatcher.dispatchEventWith("ping");
    EXPECT_EQ(order, "aab");   // the outer walk skips b, removed by the inner one, and not yet c
    dispatcher.dispatchEventWith("ping");
    // The second dispatch adds "a" and "c" to "aab": b is gone, and depth is no longer 0, so
    // nothing nests.
    EXPECT_EQ(order, "aabac");
}

TEST(EventDispatch, DispatchingToListenersAllocatesNothing) {
    Chain chain;
    int runs = 0;
    for (auto* node : {chain.root.get(), chain.middle.get(), chain.leaf.get()})
        for (int i = 0; i < 3; ++i) node->addEventListener("ping", [&](Event&) { ++runs; });
    // Built before counting starts, because making an event may allocate for its type string.
    Event plain("ping"), bubbling("ping", true);
    chain.leaf->dispatchEvent(bubbling);   // warms up whatever a first dispatch may keep
    alloccount::CountAllocations count;
    for (int i = 0; i < 100; ++i) chain.leaf->dispatchEvent(plain);
    EXPECT_EQ(count.count(), 0);
    // The bubbling event reached 3 listeners on each of 3 objects, which makes 9. The plain one
    // stays on the leaf, so 100 dispatches × 3 listeners add 300.
    EXPECT_EQ(runs, 9 + 300);
}
