#include <gtest/gtest.h>
#include <numbers>
#include "rt/gpu/Quad.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/Stage.h"

using namespace rt::gpu;

namespace {

std::shared_ptr<Quad> named(const std::string& name, double w, double h) {
    auto q = std::make_shared<Quad>(w, h);
    q->setName(name);
    return q;
}

// A 400 x 400 stage:
//   board at (100, 100), scale 2, holding "a" 50 x 50 at its origin (stage 100..200)
//     and "spin", 40 x 20 with pivot (20, 10) at board (100, 25) turned a quarter (stage 280..320 x 110..190)
//   panel at (0, 300) clipping to its (0, 0, 100, 50), holding "wide" 200 x 100
//   "ghost", 30 x 30 at (350, 0) with alpha 0: still takes touches
//   "hidden" and "inert" over (350, 350): invisible and untouchable
struct HitScene {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(400, 400);
    HitScene() {
        auto board = std::make_shared<Sprite>();
        board->setX(100);
        board->setY(100);
        board->setScaleX(2);
        board->setScaleY(2);
        stage->addChild(board);
        board->addChild(named("a", 50, 50));
        auto spin = named("spin", 40, 20);
        spin->setPivotX(20);
        spin->setPivotY(10);
        spin->setX(100);
        spin->setY(25);
        spin->setRotation(std::numbers::pi / 2);
        board->addChild(spin);

        auto panel = std::make_shared<Sprite>();
        panel->setY(300);
        panel->setClipRect(Rectangle{0, 0, 100, 50});
        panel->addChild(named("wide", 200, 100));
        stage->addChild(panel);

        auto ghost = named("ghost", 30, 30);
        ghost->setX(350);
        ghost->setAlpha(0);
        stage->addChild(ghost);

        auto inert = named("inert", 50, 50);
        inert->setX(350);
        inert->setY(350);
        inert->setTouchable(false);
        stage->addChild(inert);
        auto hidden = named("hidden", 50, 50);
        hidden->setX(350);
        hidden->setY(350);
        hidden->setVisible(false);
        stage->addChild(hidden);
    }
    std::string hit(double x, double y) {
        auto target = stage->hitTest({x, y});
        if (!target) return "none";
        return target == stage ? "stage" : target->name();
    }
};

}

TEST(HitTest, FindsTheTopmostObjectThroughTransformsAndClips) {
    struct Case {
        double x, y;
        const char* expected;
    };
    const Case cases[] = {
        {150, 150, "a"},     {199, 199, "a"},     {201, 150, "stage"},   // scaled by the board
        {300, 150, "spin"},  {285, 115, "spin"},  {300, 105, "stage"},   // rotated about its pivot
        {270, 150, "stage"}, {319, 189, "spin"},  {300, 195, "stage"},
        {50, 320, "wide"},   {99, 349, "wide"},   {150, 320, "stage"},   // outside the clip
        {50, 360, "stage"},
        {360, 10, "ghost"},                                            // alpha 0 still hits
        {360, 360, "stage"},                                           // invisible and untouchable ones pass
        {-1, 10, "none"},    {400, 10, "none"},                        // off the stage
    };
    HitScene scene;
    for (const Case& c : cases) EXPECT_EQ(scene.hit(c.x, c.y), c.expected) << "at " << c.x << ", " << c.y;
}

TEST(HitTest, AnUntouchableContainerHidesItsChildren) {
    HitScene scene;
    scene.stage->getChildAt(0)->setTouchable(false);
    EXPECT_EQ(scene.hit(150, 150), "stage");
}
