#include "SpiderPlayTesting.h"
#include "game/solitaire/spider/SettingManager.h"

namespace {

using solitairetest::Spider;

class SpiderUndoTest : public solitairetest::SpiderPlayTest {
protected:
    void TearDown() override {
        SettingManager::statusUndoWithBackButton = true;
        SpiderPlayTest::TearDown();
    }
    std::vector<int> ids(const ComMobileSolitaire::Pile& pile) const {
        std::vector<int> out;
        for (const auto& card : pile) out.push_back(card->id);
        return out;
    }
    // Every card on screen is where the model puts it, with its face.
    void expectTableIsTheModels() {
        const SpiderTable& table = spider->game().table();
        const auto expectPile = [this](const ComMobileSolitaire::Pile& shown, const SpiderTable::Pile& model) {
            ASSERT_EQ(shown.size(), model.size());
            for (size_t i = 0; i < shown.size(); ++i) {
                EXPECT_EQ(shown[i]->id, model[i].id);
                EXPECT_EQ(shown[i]->backside(), model[i].backside);
                EXPECT_EQ(shown[i]->x(), spider->getCardPos(shown[i])->x);
                EXPECT_EQ(shown[i]->y(), spider->getCardPos(shown[i])->y);
            }
        };
        for (int c = 0; c < 10; ++c) expectPile(spider->tableaus()[c], table.tableaus[c]);
        expectPile(spider->stocks(), table.stock);
        expectPile(spider->wastes(), table.waste);
    }
};

TEST_F(SpiderUndoTest, UndosWalkBackADealAndAMoveOneActionEachDownToTheDeal) {
    start(1, spidertest::arrangedStock(1, {"? ? ? ? ? 9s", "? ? ? ? ? 8s"}, {}));
    const SpiderTable dealt = spider->game().table();
    EXPECT_FALSE(enabled(Spider::TOOLBTN_UNDO)) << "nothing to undo yet";
    moveTop(1, 0);
    const SpiderTable moved = spider->game().table();
    const std::vector<int> stock = ids(spider->stocks());
    const int coins = spider->coins();
    dealRow();
    EXPECT_TRUE(enabled(Spider::TOOLBTN_UNDO));

    press(Spider::TOOLBTN_UNDO);
    EXPECT_FALSE(enabled(Spider::TOOLBTN_UNDO)) << "off while the cards fly back";
    playUntilMain();
    EXPECT_EQ(spider->game().table(), moved);
    EXPECT_EQ(ids(spider->stocks()), stock) << "the ten cards back on the stock in their old order";
    for (const auto& card : spider->stocks()) EXPECT_TRUE(card->backside());
    expectTableIsTheModels();
    EXPECT_EQ(spider->undoCount(), 1);
    EXPECT_EQ(spider->moves(), 3);
    EXPECT_EQ(spider->coins(), coins) << "a deal's undo changes no points";

    press(Spider::TOOLBTN_UNDO);
    playUntilMain();
    EXPECT_EQ(spider->game().table(), dealt);
    expectTableIsTheModels();
    EXPECT_EQ(spider->undoCount(), 2);
    EXPECT_EQ(spider->moves(), 4);
    EXPECT_EQ(spider->coins(), 0) << "the move's 10 points come back, the turn-up's 100 go";
    EXPECT_FALSE(enabled(Spider::TOOLBTN_UNDO));
}

// The five deals build King to 8 on column 9 over four face-down cards, and columns 0 to 6 show
// 7 down to the Ace: the moves of 7 to 2 make ready, the Ace's completes the run.
TEST_F(SpiderUndoTest, OneUndoTakesBackAMoveWithTheClearingAndTheTurnUpAfterIt) {
    start(1, spidertest::arrangedStock(1, {"", "", "", "", "", "", "", "", "", "? ? ? ? Ks"},
                                       {"? ? ? ? ? ? ? ? ? Qs", "? ? ? ? ? ? ? ? ? Js", "? ? ? ? ? ? ? ? ? Ts",
                                        "? ? ? ? ? ? ? ? ? 9s", "7s 6s 5s 4s 3s 2s As ? ? 8s"}));
    for (int d = 0; d < 5; ++d) dealRow();
    for (int c = 0; c < 6; ++c) moveTop(c, 9);
    const SpiderTable before = spider->game().table();
    const int coins = spider->coins();
    moveTop(6, 9);
    ASSERT_EQ(spider->wastes().size(), 13u) << "the run was cleared";
    ASSERT_EQ(spider->coins(), coins - 10 + 13000 + 100) << "and the card under it turned up";

    press(Spider::TOOLBTN_UNDO);
    playUntilMain();
    EXPECT_EQ(spider->game().table(), before);
    EXPECT_EQ(spider->coins(), coins);
    EXPECT_TRUE(spider->wastes().empty());
    EXPECT_TRUE(spider->tableaus()[9][3]->backside()) << "turned face down again under the run";
    expectTableIsTheModels();
}

// Play goes on while a cleared run flies to the waste and while a dealt row lands; an undo then
// stops those flights, and nothing they would still have done (carry a card off, turn one up,
// add points) happens after it.
TEST_F(SpiderUndoTest, AnUndoWhileCardsAreStillFlyingLeavesEveryCardWhereTheUndoPutsIt) {
    // The deals build King to 9 on column 9 over a face-up 3; the last one shows 8 down to the Ace
    // on columns 0 to 7, so the Ace's move completes a run that uncovers no face-down card.
    start(1, spidertest::arrangedStock(1, {"", "", "", "", "", "", "", "", "", "? ? ? ? 3s"},
                                       {"? ? ? ? ? ? ? ? ? Ks", "? ? ? ? ? ? ? ? ? Qs", "? ? ? ? ? ? ? ? ? Js",
                                        "? ? ? ? ? ? ? ? ? Ts", "8s 7s 6s 5s 4s 3s 2s As ? 9s"}));
    for (int d = 0; d < 4; ++d) dealRow();
    spider->toolbar()->show();
    harness->step(16, 30);
    const auto undoInFlight = [this] {
        ASSERT_EQ(spider->currentStep(), Spider::STEP_MAIN);
        ASSERT_GT(spider->tweenCount(), 0) << "cards still in the air";
        press(Spider::TOOLBTN_UNDO);
        playUntilMain();
        harness->step(16, 90);   // long enough for any stopped flight to have landed
    };

    const SpiderTable beforeDeal = spider->game().table();
    const std::vector<int> stock = ids(spider->stocks());
    tapCard(spider->stocks().back());
    harness->step(16, 10);
    undoInFlight();
    EXPECT_EQ(spider->game().table(), beforeDeal);
    EXPECT_EQ(ids(spider->stocks()), stock);
    expectTableIsTheModels();

    dealRow();
    for (int c = 0; c < 7; ++c) moveTop(c, 9);
    const SpiderTable beforeMove = spider->game().table();
    const int coins = spider->coins();
    harness->drag(centreOf(top(7)), centreOf(top(9)));
    for (int i = 0; i < 60 && !(spider->wastes().size() == 13 && spider->currentStep() == Spider::STEP_MAIN); ++i)
        harness->step();
    ASSERT_EQ(spider->wastes().size(), 13u) << "the run is being cleared";
    undoInFlight();
    EXPECT_EQ(spider->game().table(), beforeMove);
    expectTableIsTheModels();
    EXPECT_EQ(spider->coins(), coins) << "no points arrive from the stopped flight";
    EXPECT_EQ(spider->deckBurstCount(), 0);
}

TEST_F(SpiderUndoTest, BackUndoesInPlayWhenTheSettingIsOnAndIsUsedUpEvenWithNothingToUndo) {
    start(1, spidertest::arrangedStock(1, {"? ? ? ? ? 9s", "? ? ? ? ? 8s"}, {}));
    const SpiderTable dealt = spider->game().table();
    harness->back();
    harness->step();
    EXPECT_FALSE(harness->app().exiting()) << "used up with no record";
    EXPECT_EQ(spider->undoCount(), 0);

    moveTop(1, 0);
    SettingManager::statusUndoWithBackButton = false;
    EXPECT_FALSE(spider->backKeyInPlay()) << "left to the platform";
    EXPECT_NE(spider->game().table(), dealt);

    SettingManager::statusUndoWithBackButton = true;
    harness->back();
    playUntilMain();
    EXPECT_FALSE(harness->app().exiting());
    EXPECT_EQ(spider->game().table(), dealt);
    EXPECT_EQ(spider->undoCount(), 1);
}

// The run's head blinks red, the tops it can go on blue, half way through a pulse.
class SpiderHintTest : public solitairetest::SpiderPlayTest, public ::testing::WithParamInterface<const char*> {
protected:
    static uint32_t channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }
};

TEST_P(SpiderHintTest, HintsCycleCountOncePerReturnToPlayAndBlinkRedOverBlue) {
    const std::string language = GetParam();
    // Column 0's 9s goes on either 10s; column 4's 4d on the 5d; the 10h is another suit.
    start(3, spidertest::arrangedStock(3, {"? ? ? ? ? 9s", "? ? ? ? ? Ts", "? ? ? ? ? Ts", "? ? ? ? ? Th", "? ? ? ? 4d",
                                           "? ? ? ? 5d", "? ? ? ? Kc", "? ? ? ? Kh", "? ? ? ? Kd", "? ? ? ? Ad"},
                                       {}),
          540, 960, language);
    const auto nine = top(0), four = top(4);
    press(Spider::TOOLBTN_HINT);
    EXPECT_TRUE(nine->blink());
    EXPECT_EQ(nine->blinkColor, Spider::HINT_SOURCE_COLOR);
    for (int c : {1, 2}) {
        EXPECT_TRUE(top(c)->blink());
        EXPECT_EQ(top(c)->blinkColor, Spider::HINT_TARGET_COLOR);
    }
    EXPECT_FALSE(top(3)->blink()) << "only builds on the same suit";
    EXPECT_EQ(spider->hints(), 1);

    harness->step(16, 30);
    const auto picture = shoot("hint_" + language);
    const auto shot = harness->screenshot();
    const auto at = [&shot, this](const std::shared_ptr<GpuSolitaireCard>& card) {
        const auto point = centreOf(card);
        return shot.getPixel32(int(point.x), int(point.y));
    };
    EXPECT_GT(channel(at(nine), 16), channel(at(nine), 0) + 0x40) << picture;
    EXPECT_GT(channel(at(top(1)), 0), channel(at(top(1)), 16) + 0x40) << picture;
    const uint32_t plain = at(top(3));
    EXPECT_LT(std::max(channel(plain, 16), channel(plain, 0)) - std::min(channel(plain, 16), channel(plain, 0)), 0x20u)
        << picture;

    press(Spider::TOOLBTN_HINT);
    EXPECT_TRUE(four->blink());
    EXPECT_FALSE(nine->blink()) << "the last hint stops";
    press(Spider::TOOLBTN_HINT);
    EXPECT_TRUE(nine->blink()) << "back to the first";
    EXPECT_EQ(spider->hints(), 1) << "one hint for one table";

    // A Joker selection given up changes nothing on the table, yet play comes back to it anew.
    press(Spider::TOOLBTN_JOKER);
    harness->step();
    ASSERT_EQ(spider->currentStep(), Spider::STEP_WILDCARD_SELECT);
    harness->back();
    playUntilMain();
    press(Spider::TOOLBTN_HINT);
    EXPECT_TRUE(nine->blink()) << "the list starts again";
    EXPECT_EQ(spider->hints(), 2);

    moveTop(4, 5);
    press(Spider::TOOLBTN_HINT);
    EXPECT_EQ(spider->hints(), 3);
}

INSTANTIATE_TEST_SUITE_P(Languages, SpiderHintTest, ::testing::Values("en", "ja"));

}  // namespace
