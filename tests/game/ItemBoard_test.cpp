/*
 * Tests a countdown board that slides onto the overlay layer, shows minutes and seconds as digit
 * sprites and turns red below ten seconds. Two clocks are at work: stepping the harness runs the
 * slide, and the command list's update() takes time off the countdown. The digits exist only once
 * the slide has ended, so tests step the harness before they read the shown time. The fixture
 * hands its scene, layer and list to GameScreen's static members and takes them back in its
 * destructor, so no test sees another's.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Command.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/GameSound.h"
#include "game/GameSoundFactory.h"
#include "game/ItemBoard.h"
#include "game/MapCharSprite.h"
#include "game/ScrBase.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Sprite.h"
#include "rt/tween/Juggler.h"
#include "support/Harness.h"
#include "support/TestPaths.h"

namespace {

// The overlay layer and the command list the shell publishes, on a running 640 × 480 scene
// graph: wide enough for the board's 600 px.
class ItemBoardTest : public ::testing::Test {
protected:
    // The scene is built from the harness's application, so harness must stay declared before
    // scene.
    ItemBoardTest() : harness(640, 480), scene(harness.app()) {
        scene.start(root);
        root->addChild(layer);
        layer->resize(640, 480);
        GameScreen::gpu = &scene;
        GameScreen::setNativeStage(&harness.app());
        GameScreen::scrWidth = 640;
        GameScreen::scrHeight = 480;
        GameScreen::scrBase = layer;
        // A plain pointer to a member of this fixture, so the destructor has to clear it.
        GameScreen::commands = &list;
        list.notStartBGM = true;
        // The application's sounds hold no tick: its first request fails, and from then on the
        // registry hands out the silent sound it kept, so boards can be built here.
        EXPECT_THROW(GameSoundFactory::add(GameSound::TIMELEFT_NAME), std::runtime_error);
    }
    ~ItemBoardTest() override {
        // The board goes first, while the layer it stands on and the registry holding its tick are
        // still in place.
        list.deleteItemBoard();
        rt::tween::Juggler::main().purge();
        GameScreen::commands = nullptr;
        // The registry outlives the fixture. If the silent sound stayed in it, the next test's
        // first request would succeed and the EXPECT_THROW in the constructor would fail.
        GameSoundFactory::clear();
        layer->removeFromParent();
        GameScreen::reset();
    }

    // A board slid in: its tween has run out and it shows its digits.
    ItemBoard& shownBoard(bool multi = true, double ht = ItemBoard::ITEMBOARD_HEIGHT) {
        list.createItemBoardEx(multi, ItemBoard::ITEMBOARD_WIDTH, ht);
        // Long enough for the whole slide, after which the digits are there.
        harness.step(16, 45);
        // The reference holds only as long as the list keeps this board; deleting or replacing the
        // board ends it.
        return *list.itemBoard;
    }
    testsupport::Harness harness;
    rt::gpu::Scene scene;
    std::shared_ptr<rt::gpu::Sprite> root = std::make_shared<rt::gpu::Sprite>();
    std::shared_ptr<ScrBase> layer = std::make_shared<ScrBase>();
    CommandList list;
};

// Without the tick among the application's sounds the board cannot be made: the registry's
// error reaches the caller and no board comes into being.
TEST_F(ItemBoardTest, WithoutTheTickSoundNoBoardCanBeBuilt) {
    // Drops the silent sound kept by the constructor, so the next request fails as the very first
    // one did.
    GameSoundFactory::clear();
    // Caught by hand rather than with EXPECT_THROW, because the message is compared too.
    try {
        list.createItemBoard(true, ItemBoard::ITEMBOARD_HEIGHT);
        ADD_FAILURE() << "a board was built";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "cannot load sound/timeleft.mp3");
    }
    EXPECT_FALSE(list.itemBoard);
    EXPECT_TRUE(layer->stayTopControls.empty());
}

TEST_F(ItemBoardTest, TheListMakesTheBoardAndSlidesItInToShowThirtyMinutes) {
    list.createItemBoard(true, ItemBoard::ITEMBOARD_HEIGHT);
    ASSERT_TRUE(list.itemBoard);
    auto& board = *list.itemBoard;
    EXPECT_EQ(board.parent(), layer);
    EXPECT_EQ(layer->stayTopControls.size(), 1u);
    EXPECT_EQ(board.frameWidth(), 600);
    EXPECT_EQ(board.leftTime(), 30 * 60 * 1000);
    EXPECT_FALSE(board.touchable());
    EXPECT_TRUE(board.tweening());
    EXPECT_FALSE(board.digits()[0]) << "no digits before the slide-in ends";
    board.stoppedTime = false;
    // The clock is already released at this point, so it is the slide alone that holds the time
    // back.
    list.update(1000);
    EXPECT_EQ(board.leftTime(), 30 * 60 * 1000) << "no counting while it slides";

    harness.step(16, 45);
    EXPECT_FALSE(board.tweening());
    // 640 less the board's 600 leaves 20 on either side.
    EXPECT_EQ(board.x(), 20);
    // The board is 124 high and stands 10 above the bottom edge, so its top is at 346.
    EXPECT_EQ(board.y(), 480 - 10 - 124);
    EXPECT_EQ(board.scaleX(), 1);
    EXPECT_EQ(board.shownTime(), "30:00");
    EXPECT_FALSE(board.red());
    ASSERT_TRUE(board.labelImage());
    EXPECT_EQ(board.labelImage()->x(), 12);
    EXPECT_EQ(board.labelImage()->y(), 14);
    EXPECT_EQ(board.digits()[0]->x(), 16);
    // Cells are 16 apart and the colon takes one of its own, so the fifth, at 80, holds the last
    // digit of 30:00.
    EXPECT_EQ(board.digits()[4]->x(), 16 + 4 * 16);
    EXPECT_EQ(board.digits()[0]->y(), 34);
    EXPECT_EQ(board.digits()[0]->charWidth, 16);
    EXPECT_EQ(board.digits()[0]->charHeight, 22);

    list.createItemBoardEx(true, 400, 80);   // the same layout: kept as it is
    // Only the choice between the one-line and the multi-line layout makes the list build a new
    // board; the 400 by 80 asked for here is ignored.
    EXPECT_EQ(list.itemBoard->frameWidth(), 600);
}

TEST_F(ItemBoardTest, CountsDownOnTheListsTimeTurningRedUnderTenSeconds) {
    auto& board = shownBoard();
    board.setLeftTime(12000);
    EXPECT_EQ(board.shownTime(), "00:12");
    board.update();
    EXPECT_EQ(board.leftTime(), 12000) << "stopped until its user starts it";

    board.stoppedTime = false;
    std::vector<std::string> shown;
    // One round more than the twelve seconds need: the twelfth reaches zero and the thirteenth
    // shows that it stays there.
    for (int i = 0; i < 13; ++i) {
        list.update(1000);
        // The r marks red. It first shows at 9000 milliseconds; at exactly 10000 the board is not
        // yet red.
        shown.push_back(board.shownTime() + (board.red() ? "r" : ""));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"00:11", "00:10", "00:09r", "00:08r", "00:07r", "00:06r", "00:05r",
                                               "00:04r", "00:03r", "00:02r", "00:01r", "00:00r", "00:00r"}));
    EXPECT_TRUE(board.timeOver);
    EXPECT_EQ(board.leftTime(), 0);

    board.setLeftTime(60000);   // once red it stays red
    EXPECT_TRUE(board.red());
}

TEST_F(ItemBoardTest, TimesShowAsMinutesAndSecondsWithinTheTwoMinuteCells) {
    struct Case {
        int ms;
        std::string shown;
        bool red;
    };
    // Seconds are rounded down, so 9999 shows as 00:09 and is red. 5999999 is the last value that
    // fits, and from 6000000, which would be 100:00, the display stays at 99:59.
    for (const auto& c : std::vector<Case>{{1800000, "30:00", false},
                                           {10000, "00:10", false},
                                           {9999, "00:09", true},
                                           {0, "00:00", true},
                                           {-5, "00:00", true},
                                           {5999999, "99:59", false},
                                           {6000000, "99:59", false},
                                           {2147483647, "99:59", false}}) {
        // A new board for each case, because one that has turned red stays red.
        list.deleteItemBoard();
        auto& board = shownBoard();
        board.setLeftTime(c.ms);
        EXPECT_EQ(board.shownTime(), c.shown) << c.ms;
        EXPECT_EQ(board.red(), c.red) << c.ms;
        // The limit of 99:59 is for the display alone: the time itself is kept in full, and only
        // negative values are raised to zero.
        EXPECT_EQ(board.leftTime(), std::max(0, c.ms));
    }
}

TEST_F(ItemBoardTest, ATimeSetBeforeTheDigitsShowsWhenTheyAppear) {
    list.createItemBoardEx(false, 500, ItemBoard::ITEMBOARD_SINGLE_STRING_HEIGHT, "left", "top");
    auto& board = *list.itemBoard;
    board.setLeftTime(5000);
    // The time is stored at once, but there are no digits to show it until the slide ends.
    EXPECT_EQ(board.shownTime(), "");
    harness.step(16, 45);
    EXPECT_EQ(board.shownTime(), "00:05");
    EXPECT_TRUE(board.red());
    EXPECT_FALSE(board.labelImage()) << "no label in the single-line layout";
    EXPECT_EQ(board.digits()[0]->y(), 20);
    EXPECT_EQ(board.digits()[0]->charWidth, 14);
    EXPECT_EQ(board.x(), 10);
    EXPECT_EQ(board.y(), 10) << "no system bar above it";

    // A layout change replaces the board.
    list.createItemBoard(true, ItemBoard::ITEMBOARD_HEIGHT);
    // Read through the list again, because the reference above belonged to the board just
    // replaced.
    EXPECT_TRUE(list.itemBoard->multiline());
    EXPECT_EQ(layer->stayTopControls.size(), 1u);
}

TEST_F(ItemBoardTest, ScreenSizeChangesSlideTheBoardToItsPlace) {
    auto& board = shownBoard();
    // Setting the position moves nothing by itself; the new side is used when the size change is
    // handled.
    board.positionX = ItemBoard::ITEMBOARD_POSX_RIGHT;
    GameScreen::scrWidth = 800;
    GameScreen::scrHeight = 600;
    list.scrSizeChanged();
    EXPECT_TRUE(board.tweening());
    harness.step(16, 45);
    // Against the right edge, 10 away: 190 across, and 600 - 10 - 124 = 466 down.
    EXPECT_EQ(board.x(), 800 - 10 - 600);
    EXPECT_EQ(board.y(), 600 - 10 - 124);
}

TEST_F(ItemBoardTest, CaptionIsCentredInTheRightPanelAndEmptyRemovesIt) {
    auto& board = shownBoard();
    board.setCaption("Find the <b>golden</b> key");
    // The tags are taken out of what caption() returns.
    EXPECT_EQ(board.caption(), "Find the golden key");
    ASSERT_TRUE(board.captionImage());
    const auto& picture = *board.captionImage();
    // The caption is the last child, so it is drawn over the rest of the board.
    EXPECT_EQ(board.getChildIndex(board.captionImage()), board.numChildren() - 1);
    // The panel runs from 106 to 594, so its middle is 350; 62 is half the board's height of 124.
    // The tolerance allows for the picture's size.
    EXPECT_NEAR(picture.x() + picture.width() / 2, (106 + 594) / 2.0, 1.5);
    EXPECT_NEAR(picture.y() + picture.height() / 2, 62, 1.5);

    // A plain green sheet behind everything, so that a pixel outside the board has a known colour.
    root->addChildAt(std::make_shared<rt::gpu::Quad>(640, 480, 0x2E7D32), 0);
    board.stoppedTime = false;
    board.setLeftTime(8500);
    harness.step();
    const auto shot = harness.screenshot();
    harness.saveScreenshot(testpaths::scratchDir("item_board") / "board.png");
    // Positions count from the board's corner, so -4 lies just left of it. The mask drops the
    // alpha byte.
    const auto at = [&](double x, double y) { return shot.getPixel32(int(board.x() + x), int(board.y() + y)) & 0xFFFFFF; };
    EXPECT_EQ(at(14, 33), 0x0E1426u) << "the time face";
    EXPECT_EQ(at(300, 4), 0xBFCAE8u) << "the frame's pale inner border";
    EXPECT_EQ(at(-4, 60), 0x2E7D32u) << "the table beside it";

    board.setCaption("");
    EXPECT_FALSE(board.captionImage());
    EXPECT_EQ(board.caption(), "");
}

TEST_F(ItemBoardTest, DeletingReleasesTheBoardAndItsTickAndTheMenuStepDeletesIt) {
    auto& board = shownBoard();
    // Keeps the deleted board alive, so that it and the reference above can still be checked.
    auto held = list.itemBoard;
    list.deleteItemBoard();
    EXPECT_FALSE(list.itemBoard);
    EXPECT_FALSE(held->parent());
    EXPECT_TRUE(layer->stayTopControls.empty());
    EXPECT_FALSE(board.digits()[0]);
    // The registry counts references. The fixture's own is given back here, so if the sound were
    // still found, the board would have kept one.
    GameSoundFactory::remove(GameSoundFactory::find(GameSound::TIMELEFT_NAME));   // the fixture's reference
    EXPECT_FALSE(GameSoundFactory::find(GameSound::TIMELEFT_NAME)) << "the board gave its one reference back";
    // The registry is empty again, so the request fails once more and leaves a silent sound
    // behind, which the board made below needs.
    EXPECT_THROW(GameSoundFactory::add(GameSound::TIMELEFT_NAME), std::runtime_error);   // kept again, silent
    list.deleteItemBoard();   // safe without one

    struct Terminating : Command {
        using Command::Command;
        // Stands in for a command that ends the game: it sets the result on which the list removes
        // the board.
        void update() override { owner()->lastResult = CommandList::GAMERESULT_TERMINATED; }
    };
    list.addCommand(std::make_shared<Terminating>(&list));
    list.createItemBoard(false, ItemBoard::ITEMBOARD_SINGLE_IMAGE_HEIGHT);
    // The list may need several updates to get that far. The limit of eight ends the loop even if
    // the board never goes.
    for (int i = 0; i < 8 && list.itemBoard; ++i) list.update(16);
    EXPECT_FALSE(list.itemBoard);
}

}
