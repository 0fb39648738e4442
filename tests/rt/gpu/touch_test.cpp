/*
 * Feeds touch reports straight into the touch processor, without an application, and records which
 * display objects hear of them. A report carries a finger id, a phase and a stage position. The
 * object under the finger when the touch begins becomes its target, and later reports with the
 * same id go to that target until the touch ends. Events bubble, so the sprite that holds the
 * quads hears of their touches too.
 */
#include <gtest/gtest.h>
#include "rt/gpu/Quad.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/Stage.h"
#include "rt/gpu/TouchEvent.h"
#include "rt/gpu/detail/TouchProcessor.h"

using namespace rt::gpu;

namespace {

struct Recorded {
    TouchPhase phase;
    // Both points are in the coordinates of the left quad; previous is where the finger was at the
    // report before.
    Point local;
    Point previous;
};

// Two quads side by side in a sprite; the left one records what reaches it.
struct TouchScene {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(200, 100);
    std::shared_ptr<Sprite> holder = std::make_shared<Sprite>();
    std::shared_ptr<Quad> left = std::make_shared<Quad>(100, 100);
    std::shared_ptr<Quad> right = std::make_shared<Quad>(100, 100);
    detail::TouchProcessor touches{stage};
    std::vector<Recorded> onLeft;
    int onRight = 0;
    int onHolder = 0;

    TouchScene() {
        // The right quad covers x 100 to 200 and the left one x 10 to 110. The offset of 10 makes
        // local and stage positions differ, so a missing conversion shows.
        right->setX(100);
        left->setX(10);
        stage->addChild(holder);
        holder->addChild(left);
        holder->addChild(right);
        // The listeners capture this, so a TouchScene must stay where it was built and not be
        // copied or moved.
        left->addEventListener(Event::TOUCH, [this](Event& e) {
            auto touch = static_cast<TouchEvent&>(e).getTouch(left.get());
            ASSERT_TRUE(touch);
            onLeft.push_back({touch->phase(), touch->getLocation(left.get()), touch->getPreviousLocation(left.get())});
        });
        right->addEventListener(Event::TOUCH, [this](Event&) { ++onRight; });
        holder->addEventListener(Event::TOUCH, [this](Event& e) {
            if (static_cast<TouchEvent&>(e).interactsWith(holder.get())) ++onHolder;
        });
    }
};

}

TEST(Touch, LaterPhasesStayWithTheObjectWhereTheTouchBegan) {
    TouchScene scene;
    scene.touches.process(0, TouchPhase::Began, {50, 50});
    scene.touches.process(0, TouchPhase::Moved, {150, 60});     // over the right quad now
    scene.touches.process(0, TouchPhase::Ended, {160, 70});
    ASSERT_EQ(scene.onLeft.size(), 3u);
    EXPECT_EQ(scene.onLeft[0].phase, TouchPhase::Began);
    EXPECT_EQ(scene.onLeft[1].phase, TouchPhase::Moved);
    EXPECT_EQ(scene.onLeft[2].phase, TouchPhase::Ended);
    EXPECT_DOUBLE_EQ(scene.onLeft[0].local.x, 40);              // in the left quad's coordinates
    // 160 - 10 = 150. The quad is only 100 wide, so the position is not limited to the target; the
    // previous one is 150 - 10 = 140.
    EXPECT_DOUBLE_EQ(scene.onLeft[2].local.x, 150);
    EXPECT_DOUBLE_EQ(scene.onLeft[2].previous.x, 140);
    EXPECT_EQ(scene.onRight, 0);
    EXPECT_EQ(scene.onHolder, 3);                                // the event bubbles
    EXPECT_EQ(scene.touches.activeTouches(), 0);
}

TEST(Touch, FingersAreTrackedApartAndStrayReportsAreIgnored) {
    TouchScene scene;
    scene.touches.process(7, TouchPhase::Moved, {50, 50});      // never began
    EXPECT_TRUE(scene.onLeft.empty());
    scene.touches.process(1, TouchPhase::Began, {50, 50});
    scene.touches.process(2, TouchPhase::Began, {150, 50});
    // Both fingers end at the same point over the left quad, yet the end of finger 2 still goes to
    // the right quad. That makes two events for each.
    scene.touches.process(2, TouchPhase::Ended, {40, 50});
    scene.touches.process(1, TouchPhase::Ended, {40, 50});
    EXPECT_EQ(scene.onLeft.size(), 2u);
    EXPECT_EQ(scene.onRight, 2);
}

TEST(Touch, ATargetReleasedMidTouchGetsNothingMore) {
    TouchScene scene;
    scene.touches.process(0, TouchPhase::Began, {150, 50});
    scene.holder->removeChild(scene.right);
    int before = scene.onRight;
    // The sprite holds its children too, so the quad is removed there first and then released
    // here. The touch still has to be closed when its end finds no target.
    scene.right.reset();
    scene.touches.process(0, TouchPhase::Ended, {150, 50});
    EXPECT_EQ(before, 1);
    EXPECT_EQ(scene.touches.activeTouches(), 0);
}
