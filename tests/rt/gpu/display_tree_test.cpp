/*
 * Checks the display tree: child lists, parent links, stage events, frame events, geometry and
 * disposal. Containers own their children through shared pointers while a child refers to its
 * parent weakly, and several tests let go of references on purpose to show what stays alive.
 * Events are observed through listeners that write to local variables. Geometry is compared with
 * values worked out by hand, first for one quad whose transform grows step by step, then for its
 * container.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include "rt/gpu/EnterFrameEvent.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/Stage.h"

using namespace rt::gpu;

namespace {

std::shared_ptr<Quad> named(const std::string& name, double w = 10, double h = 10) {
    auto q = std::make_shared<Quad>(w, h);
    q->setName(name);
    return q;
}

// Joins the child names in list order without a separator, so one-letter names give strings such
// as "abc".
std::string order(const DisplayObjectContainer& c) {
    std::string out;
    for (const auto& child : c.children()) out += child->name();
    return out;
}

void expectRect(const Rectangle& r, double x, double y, double w, double h) {
    // Compared with a tolerance because the sine and cosine of a rotation such as π / 2 are not
    // exact in floating point.
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}

}

TEST(DisplayTree, ChildListOperationsKeepOrderAndOwnership) {
    auto parent = std::make_shared<Sprite>();
    auto a = named("a"), b = named("b"), c = named("c");
    parent->addChild(a);
    parent->addChild(c);
    parent->addChildAt(b, 1);
    EXPECT_EQ(order(*parent), "abc");
    // The index counts in the list without the moved child: taking a out of "abc" leaves "bc", and
    // position 2 is then its end.
    parent->setChildIndex(a, 2);
    EXPECT_EQ(order(*parent), "bca");
    parent->setChildIndex(a, 0);
    EXPECT_EQ(order(*parent), "abc");
    parent->swapChildren(a, c);
    EXPECT_EQ(order(*parent), "cba");
    EXPECT_EQ(parent->getChildIndex(b), 1);
    EXPECT_EQ(parent->getChildByName("a"), a);
    EXPECT_EQ(b->parent(), parent);

    auto other = std::make_shared<Sprite>();
    other->addChild(b);   // moves it
    EXPECT_EQ(order(*parent), "ca");
    EXPECT_EQ(b->parent(), other);
    EXPECT_EQ(parent->removeChildAt(0), c);
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_EQ(parent->removeChild(b), nullptr);   // not ours

    EXPECT_THROW(parent->getChildAt(5), std::out_of_range);
    // Only a is left in the parent here, so 1 is the largest index that can be inserted at.
    EXPECT_THROW(parent->addChildAt(named("x"), 3), std::out_of_range);
    other->addChild(parent);
    EXPECT_TRUE(other->contains(a.get()));
    // The parent is already inside other, so adding other to it would close a loop in the tree.
    EXPECT_THROW(parent->addChild(other), std::invalid_argument);
}

TEST(DisplayTree, ParentLinksAreWeak) {
    auto child = named("a");
    {
        auto parent = std::make_shared<Sprite>();
        parent->addChild(child);
    }
    // The test still holds the child, but the last reference to the parent went with the inner
    // scope. A strong link back would have kept both alive.
    EXPECT_EQ(child->parent(), nullptr);
}

TEST(DisplayTree, StageEventsReachTheWholeSubtreeOnlyWhenOnStage) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto branch = std::make_shared<Sprite>();
    auto leaf = named("leaf");
    std::vector<std::string> log;
    // Each listener stores its own copy of type, because the loop variable is gone by the time an
    // event arrives.
    for (const auto& type : {Event::ADDED, Event::ADDED_TO_STAGE, Event::REMOVED, Event::REMOVED_FROM_STAGE})
        leaf->addEventListener(type, [&log, type](Event&) { log.push_back(type); });

    branch->addChild(leaf);          // off the stage: only "added"
    EXPECT_EQ(log, (std::vector<std::string>{"added"}));
    log.clear();
    stage->addChild(branch);         // the grandchild learns it is on the stage
    // The leaf hears nothing of "added", since the object that gained a new parent is the branch;
    // only the stage event is passed down the subtree. Removal below works the same way.
    EXPECT_EQ(log, (std::vector<std::string>{"addedToStage"}));
    log.clear();
    branch->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"removedFromStage"}));
    EXPECT_EQ(leaf->stage(), nullptr);
}

TEST(DisplayTree, EnterFrameGoesOnlyToObjectsOnStageWithThePassedTime) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto onStage = named("on"), offStage = named("off");
    stage->addChild(std::make_shared<Sprite>());
    // Puts the object one level down, so the event has to travel through a container to reach it.
    std::static_pointer_cast<Sprite>(stage->getChildAt(0))->addChild(onStage);
    double passed = 0;
    int offCalls = 0;
    onStage->addEventListener(Event::ENTER_FRAME, [&](Event& e) { passed = static_cast<EnterFrameEvent&>(e).passedTime(); });
    offStage->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++offCalls; });
    stage->advanceTime(0.25);
    EXPECT_DOUBLE_EQ(passed, 0.25);
    EXPECT_EQ(offCalls, 0);
}

TEST(DisplayTree, BoundsFollowPivotScaleAndRotation) {
    auto parent = std::make_shared<Sprite>();
    auto quad = named("q", 100, 50);
    parent->addChild(quad);
    quad->setX(200);
    quad->setY(100);
    quad->setPivotX(50);
    quad->setPivotY(25);
    // The pivot point (50, 25) is what lands on (200, 100), so the left edge is 200 − 50 = 150 and
    // the top is 100 − 25 = 75.
    expectRect(quad->bounds(parent.get()), 150, 75, 100, 50);
    quad->setRotation(std::numbers::pi / 2);
    // A quarter turn about the pivot swaps the sides: 50 × 100 around (200, 100) starts at (175,
    // 50).
    expectRect(quad->bounds(parent.get()), 175, 50, 50, 100);
    quad->setScaleX(2);
    // Scale is applied before rotation, so doubling x stretches the side that now stands upright:
    // 200 high, from 100 − 100 = 0.
    expectRect(quad->bounds(parent.get()), 175, 0, 50, 200);
    EXPECT_NEAR(quad->width(), 50, 1e-9);
    EXPECT_NEAR(quad->height(), 200, 1e-9);
    // In its own coordinates the quad keeps its plain size, whatever its position, scale or
    // rotation.
    expectRect(quad->bounds(quad.get()), 0, 0, 100, 50);

    auto second = named("r", 10, 10);
    second->setX(-20);
    parent->addChild(second);
    // The union of x 175 to 225 with x −20 to −10 runs from −20 to 225, which is 245 wide; the
    // taller quad sets the height.
    expectRect(parent->bounds(parent.get()), -20, 0, 245, 200);
    parent->setClipRect(Rectangle{0, 0, 100, 100});
    // The clip rectangle cuts the union down to the part inside it.
    expectRect(parent->bounds(parent.get()), 0, 0, 100, 100);
}

TEST(DisplayTree, SizeSettersScaleAndPointsConvertBothWays) {
    auto quad = named("q", 100, 50);
    quad->setWidth(200);
    EXPECT_DOUBLE_EQ(quad->scaleX(), 2);
    // With a scale of 0 the current height is 0 too, so the new scale cannot come from the ratio
    // of new to old height. It has to use the unscaled height: 25 / 50 = 0.5.
    quad->setScaleY(0);
    quad->setHeight(25);
    EXPECT_DOUBLE_EQ(quad->scaleY(), 0.5);

    auto outer = std::make_shared<Sprite>();
    outer->setX(10);
    outer->setScaleX(3);
    outer->setRotation(0.3);
    outer->addChild(quad);
    quad->setPivotX(7);
    // Pivot, uneven scale, rotation and offset all take part, so the way back works only if the
    // whole chain is inverted in reverse order.
    Point global = quad->localToGlobal({5, 6});
    Point back = quad->globalToLocal(global);
    EXPECT_NEAR(back.x, 5, 1e-9);
    EXPECT_NEAR(back.y, 6, 1e-9);
}

TEST(DisplayTree, DisposingAContainerDisposesChildrenAndDropsListeners) {
    auto parent = std::make_shared<Sprite>();
    auto child = named("a");
    parent->addChild(child);
    child->addEventListener("ping", [](Event&) {});
    parent->addEventListener("ping", [](Event&) {});
    parent->dispose();
    EXPECT_EQ(parent->numChildren(), 0);
    // The test's own reference keeps the child alive after disposal, so its listeners can still be
    // asked about.
    EXPECT_FALSE(child->hasEventListener("ping"));
    EXPECT_FALSE(parent->hasEventListener("ping"));
}

namespace {

// A control that takes itself off its parent when it is disposed, as the widgets do.
class SelfDetaching : public Quad {
public:
    SelfDetaching() : Quad(4, 4, 0xffffff) {}
    void dispose() override {
        // Runs while the parent is disposing its children, so the parent's child list changes
        // under that walk.
        removeFromParent();
        Quad::dispose();
    }
};

}

TEST(DisplayTree, RemovingAndDisposingChildrenThatHoldTheirLastReference) {
    auto parent = std::make_shared<Sprite>();
    for (int i = 0; i < 3; ++i) parent->addChild(std::make_shared<Quad>(2, 2, 0));
    // The list holds the only reference to each quad, so an object must be kept alive from leaving
    // the list until its disposal is done.
    parent->removeChildren(true);
    EXPECT_EQ(parent->numChildren(), 0);

    auto holder = std::make_shared<Sprite>();
    for (int i = 0; i < 3; ++i) holder->addChild(std::make_shared<SelfDetaching>());
    holder->dispose();
    EXPECT_EQ(holder->numChildren(), 0);
}
