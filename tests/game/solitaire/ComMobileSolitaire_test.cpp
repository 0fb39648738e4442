/*
 * Exercises the common base of the solitaire games: steps handed over after tweens, counters, card
 * touches, music and effects. Much of it meets in the tween list: an animated card move registers
 * a tween, its end puts the card on its computed place, and when a tween ends with the list empty,
 * a stored step becomes the current one. Touches go from begin through move to end and share one
 * held stack, which belongs to the finger that lifted it. clearStage cuts across this: it stops
 * the tweens, forgets the stored step and drops counters and box effects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SolitaireTesting.h"
#include "game/GpuStatusUI.h"
#include "game/GameScreen.h"
#include "game/particle/ParticleBox.h"
#include "game/QuorvaneEvent.h"
#include "rt/audio/Sound.h"
#include "rt/audio/SoundChannel.h"
#include "rt/gpu/ParticleConfig.h"
#include "rt/gpu/ParticleSystem.h"
#include "rt/tween/Tween.h"

namespace {

using solitairetest::SolitaireStage;
using solitairetest::TestSolitaire;

// Arbitrary step numbers; they must differ from each other and from -1, which storedStep() gives
// when nothing is stored.
constexpr int STORED = 4242;
constexpr int CURRENT = 77;

// The target lies 10 to the right of the card's place, so a card that ends at its column's x of 25
// rather than at 35 was put there by the game, not by the tween.
std::shared_ptr<rt::tween::Tween> moveTween(const ComMobileSolitaire::CardPtr& card, double seconds) {
    auto tween = rt::tween::Tween::create(card, seconds);
    tween->moveTo(card->x() + 10, card->y());
    return tween;
}

class TweenHandOffTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage.game->deal({3});
        stage.game->setStep(CURRENT);
    }
    ComMobileSolitaire::Pile& column() { return stage.game->tableaus()[0]; }
    SolitaireStage stage;
};

TEST_F(TweenHandOffTest, TheStoredStepIsHandedOverOnceWhenTheLastListedTweenEnds) {
    // The second flag puts the tween on the list that the stored step waits for; the card passed
    // last is the one set on its place at the end. With ends at 0.1, 0.2 and 0.3 s, the first two
    // leave the list non-empty and must not hand the step over.
    for (int i = 0; i < 3; ++i) stage.game->addTween(moveTween(column()[i], 0.1 * (i + 1)), true, true, column()[i]);
    stage.game->storeStep(STORED);
    std::vector<int> steps;
    for (int f = 0; f < 30; ++f) {
        stage.frame();
        steps.push_back(stage.game->currentStep());
        // Setting the step back makes a repeated hand-over show up as a second STORED; otherwise
        // the value would stay and be counted again in each later frame.
        if (stage.game->currentStep() == STORED) stage.game->setStep(CURRENT);   // the machine moves on
    }
    EXPECT_EQ(std::count(steps.begin(), steps.end(), STORED), 1);
    EXPECT_EQ(stage.game->storedStep(), -1);
    EXPECT_EQ(stage.game->tweenCount(), 0);
    // Every card tween leaves its card exactly on its computed place.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(column()[i]->x(), 25) << i;
}

TEST_F(TweenHandOffTest, AListedTweenWithoutAStoredStepLeavesTheStep) {
    stage.game->addTween(moveTween(column()[0], 0.05));
    stage.frame(5);
    EXPECT_EQ(stage.game->tweenCount(), 0);
    EXPECT_EQ(stage.game->currentStep(), CURRENT);
}

TEST_F(TweenHandOffTest, AnUnlistedTweenEndsTheWaitWhenTheListIsEmpty) {
    // With false the tween is not listed, so tweenCount() stays 0, yet its end still checks the
    // list, finds it empty and hands the step over.
    stage.game->addTween(moveTween(column()[0], 0.05), true, false);
    stage.game->storeStep(STORED);
    EXPECT_EQ(stage.game->tweenCount(), 0);
    stage.frame(5);
    EXPECT_EQ(stage.game->currentStep(), STORED);
    EXPECT_EQ(stage.game->storedStep(), -1);
}

TEST_F(TweenHandOffTest, ClearStageStopsTheTweensAndForgetsTheStoredStep) {
    for (const auto& card : column()) stage.game->addTween(moveTween(card, 0.5), true, true, card);
    stage.game->storeStep(STORED);
    stage.frame(3);
    stage.game->clearStage(false);
    EXPECT_EQ(stage.game->tweenCount(), 0);
    EXPECT_EQ(stage.game->storedStep(), -1);
    EXPECT_TRUE(stage.game->cards().empty());
    // A later, unrelated tween must not jump the machine to the step stored before the clear.
    stage.game->deal({1});
    stage.game->addTween(moveTween(stage.game->tableaus()[0][0], 0.05), true, false);
    // At 60 frames a second, 40 frames are about 0.67 s, long enough for the 0.5 s tweens from
    // before the clear to have ended too, had they kept running.
    stage.frame(40);
    EXPECT_EQ(stage.game->currentStep(), CURRENT);
}

TEST_F(TweenHandOffTest, ACardTweenEndingAfterAResizeLandsOnTheNewPlaceAtTheNewScale) {
    const auto card = column()[2];
    stage.game->addTween(moveTween(card, 0.2), true, true, card);
    EXPECT_TRUE(stage.game->hasTweenForCard(card));
    stage.game->spread = 2;
    stage.game->setScales(1.5, 1);
    // The new layout leaves a card with a running tween alone; its new place and scale are applied
    // when the tween ends.
    stage.game->scrSizeChanged();
    EXPECT_NE(card->x(), 50) << "a running move is not fought by the re-lay";
    stage.frame(20);
    EXPECT_FALSE(stage.game->hasTweenForCard(card));
    EXPECT_EQ(card->x(), 25);
    EXPECT_EQ(card->y(), 80);
    EXPECT_EQ(card->scaleX(), 1.5);
}

class CounterTest : public ::testing::Test {
protected:
    // The layout keys decide what prepareStage creates, so they are filled in first. A counter has
    // a Pos and a Size key under its name; an image such as baseTime appears when its Pos key
    // exists.
    void SetUp() override {
        auto& layouts = stage.game->layoutsToSet();
        const char* names[] = {"time", "moves", "usedJoker", "undoCount", "coins", "hints"};
        double y = 0;
        for (const char* name : names) {
            layouts[std::string(name) + "Pos"] = rt::gpu::Point{40, y};
            layouts[std::string(name) + "Size"] = rt::gpu::Point{12, 12};
            y += 20;
        }
        layouts["baseTimePos"] = rt::gpu::Point{0, 0};
        layouts["iconTimePos"] = rt::gpu::Point{4, 0};
        stage.game->prepareStage("");
    }
    SolitaireStage stage;
};

TEST_F(CounterTest, TheGameValuesLiveInTheCounters) {
    // The time is held at 0 or above, while coins may go negative.
    stage.game->setTime(-5);
    EXPECT_EQ(stage.game->time(), 0);
    stage.game->setCoins(-5);
    EXPECT_EQ(stage.game->coins(), -5);
    stage.game->setMoves(12);
    EXPECT_EQ(stage.game->statusUI("moves")->value(), 12);
    EXPECT_EQ(stage.game->statusUI("moves")->digit(), 4);
    EXPECT_EQ(stage.game->statusUI("usedJoker")->denominator(), 3);
    ASSERT_TRUE(stage.game->imageUI("baseTime"));
    EXPECT_FALSE(stage.game->imageUI("baseMoves")) << "no layout key, no image";

    // A retry prepares a stage without clearing: the same counters, zeroed.
    auto moves = stage.game->statusUI("moves");
    stage.game->prepareStage("retry");
    EXPECT_EQ(stage.game->statusUI("moves"), moves);
    EXPECT_EQ(stage.game->moves(), 0);
    EXPECT_EQ(stage.game->coins(), 0);

    stage.game->clearStage(false);
    // The values live in the counters that clearStage removed, so the setter has nothing to write
    // to and the getter gives 0.
    stage.game->setMoves(9);
    EXPECT_EQ(stage.game->moves(), 0) << "no counter between a clear and the next stage";
    EXPECT_TRUE(stage.game->imageUI("baseTime")) << "images stay for the run";
}

class CardTouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // In the hand the cards of a stack lie 18 apart, instead of the 20 they have in the
        // column.
        stage.game->layoutsToSet()["dragCardOffsetY"] = 18.0;
        stage.game->deal({6, 4});
    }
    // Refers to the game's own pile, not a copy, so it shows what later calls do to it and its
    // address can be compared with a location's data().
    ComMobileSolitaire::Pile& column(int c) { return stage.game->tableaus()[c]; }
    SolitaireStage stage;
};

TEST_F(CardTouchTest, AHeldStackFollowsTheFingerClampedToTheScreen) {
    // Grab the column's fourth card (y 100) where it shows above the fifth: the stack of three lifts.
    stage.begin(0, 25, 85);
    ASSERT_EQ(stage.game->dragCards().size(), 3u);
    // At finger y 10 the three places work out as -18, 0 and 18, steps of dragCardOffsetY; the
    // first is then held at 0, the top edge of the screen.
    stage.move(0, 50, 10);
    // A reference to the live stack, which is emptied when the touch ends, so the held cards are
    // read before that. Tests that look at the cards after a drag take a copy.
    const auto& held = stage.game->dragCards();
    EXPECT_EQ(held[0]->x(), 50);
    EXPECT_EQ(held[0]->y(), 0);
    EXPECT_EQ(held[1]->y(), 0);
    EXPECT_EQ(held[2]->y(), 18);
    stage.move(0, 500, 300);
    // The clamp acts on the card's x itself, which stops at the screen width of 360.
    for (const auto& card : held) EXPECT_EQ(card->x(), 360);
    EXPECT_EQ(stage.game->drags, 2);
    stage.end(0, 500, 300);
    EXPECT_EQ(stage.game->ends, std::vector<int>{3});
    EXPECT_TRUE(stage.game->dragCards().empty());
}

TEST_F(CardTouchTest, TheGrabPointIsTheTouchInTheCardsOwnUnscaledSpace) {
    stage.game->clearAllCards();
    stage.game->deal({1});
    stage.game->setScales(2, 1);
    stage.game->scrSizeChanged();
    stage.game->grab = false;
    // The touch is (10, 8) away from the card's position; divided by its scale of 2, this gives
    // the grab point (5, 4).
    stage.begin(0, 25 + 10, 40 + 8);   // the bottom card of column 0, drawn twice its size
    EXPECT_EQ(stage.game->begins, std::vector<int>{0});
    EXPECT_NEAR(stage.game->dragPoint().x, 5, 1e-9);
    EXPECT_NEAR(stage.game->dragPoint().y, 4, 1e-9);
}

TEST_F(CardTouchTest, ASecondFingerNeverActsOnTheStackTheFirstHolds) {
    stage.begin(0, 25, 85);
    const auto held = stage.game->dragCards();
    ASSERT_EQ(held.size(), 3u);
    stage.begin(1, 75, 40);   // column 1's bottom card
    EXPECT_EQ(stage.game->begins.size(), 1u) << "no second drag";
    stage.move(1, 200, 300);
    EXPECT_EQ(held[0]->x(), 25) << "the second finger's move leaves the stack";
    EXPECT_EQ(stage.game->drags, 0);
    stage.end(1, 200, 300);
    EXPECT_TRUE(stage.game->ends.empty());
    EXPECT_EQ(stage.game->dragCards().size(), 3u) << "still held by the first finger";
    stage.move(0, 120, 200);
    EXPECT_EQ(held[0]->x(), 120);
    EXPECT_EQ(stage.game->drags, 1);
    stage.end(0, 120, 200);
    EXPECT_EQ(stage.game->ends, std::vector<int>{3});
    EXPECT_TRUE(stage.game->dragCards().empty());
    stage.begin(1, 75, 40);
    EXPECT_EQ(stage.game->begins.size(), 2u) << "free again once the first finger let go";
}

TEST_F(CardTouchTest, TwoFingersOnOneCardStillMoveOnlyForTheFirst) {
    stage.begin(0, 25, 85);
    const auto held = stage.game->dragCards();
    stage.move(0, 30, 90);
    ASSERT_EQ(stage.game->drags, 1);
    // Here the second finger hits a card that is itself being held, so the stack must be guarded
    // by finger and not by which card was touched.
    stage.begin(1, 30, 90);   // lands on the held stack's bottom card
    stage.move(1, 200, 400);
    stage.end(1, 200, 400);
    EXPECT_EQ(stage.game->drags, 1) << "the second finger's move is not a move of the stack";
    EXPECT_EQ(held[0]->x(), 30);
    EXPECT_TRUE(stage.game->ends.empty());
    EXPECT_EQ(stage.game->begins.size(), 1u);
    stage.end(0, 30, 90);
    EXPECT_EQ(stage.game->ends.size(), 1u);
}

TEST_F(CardTouchTest, AnUnmovableStackStaysWhileTheHookHearsEveryMove) {
    stage.game->setDragCardMovable(false);
    stage.begin(0, 25, 85);
    // drags counts the calls of the move hook, which come even though the cards stay in their
    // column.
    stage.move(0, 100, 200);
    stage.move(0, 110, 210);
    EXPECT_EQ(stage.game->dragCards()[0]->x(), 25);
    EXPECT_EQ(stage.game->drags, 2);
}

TEST_F(CardTouchTest, CancellingReturnsTheStackAndSaysWhetherItAnimates) {
    stage.begin(0, 25, 85);
    // The flag asks for an animated return; the result tells the caller whether tweens were
    // started and there is something to wait for.
    EXPECT_FALSE(stage.game->cancelDragCards(true)) << "every card already in its place";
    EXPECT_EQ(stage.game->tweenCount(), 0);
    // Ending the touch frees the finger, so that the next begin can lift the stack again.
    stage.end(0, 25, 85);
    stage.begin(0, 25, 85);
    stage.move(0, 200, 300);
    const auto held = stage.game->dragCards();
    EXPECT_TRUE(stage.game->cancelDragCards(true));
    EXPECT_TRUE(stage.game->dragCards().empty());
    EXPECT_EQ(stage.game->tweenCount(), 3);
    stage.frame(10);
    EXPECT_EQ(held[0]->x(), 25);
    EXPECT_EQ(held[0]->y(), 100);
}

TEST_F(CardTouchTest, PlacesPilesAndMoves) {
    stage.game->clearAllCards();
    // Three empty columns put the filled one at index 3, so a column number mixed up with 0 or
    // with the card's index 5 would show.
    stage.game->deal({0, 0, 0, 6});
    auto location = stage.game->getCardLocation(column(3)[5]);
    ASSERT_TRUE(location);
    EXPECT_EQ(location->type, "tableau");
    EXPECT_EQ(location->column, 3);
    EXPECT_EQ(location->index, 5);
    EXPECT_EQ(location->data(), &column(3));
    EXPECT_EQ(location->card(), column(3)[5]);

    // Moving a column brings its cards up in order: its top card ends on top of the layer.
    column(3)[0]->setY(500);
    stage.game->moveCards(column(3), false);
    EXPECT_EQ(column(3)[0]->y(), 40);
    const auto& layer = stage.game->baseSprite();
    EXPECT_EQ(layer->getChildIndex(column(3).back()), layer->numChildren() - 1);

    // createCard puts the card in no pile, so it has no location and removeCard throws.
    auto loose = stage.game->createCard(0, 0, 1);
    EXPECT_THROW(stage.game->removeCard(loose), std::runtime_error);
    try {
        stage.game->removeCard(loose);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "can not find card");
    }
    EXPECT_FALSE(stage.game->getCardLocation(loose));
    EXPECT_EQ(loose->x(), 180) << "made centred below the screen";
    EXPECT_EQ(loose->y(), 640 + 56);
    EXPECT_FALSE(loose->touchable());

    stage.game->removeCard(column(3)[2]);
    EXPECT_EQ(column(3).size(), 5u);
    stage.game->clearAllCards();
    EXPECT_EQ(stage.game->getBottomCardIndex(), -1);
    EXPECT_EQ(stage.game->tableaus().size(), 4u) << "columns stay, empty";
}

TEST_F(CardTouchTest, LayerHooksHearTouchesOffTheCards) {
    // A quad over the whole 360 by 640 screen gives the layer something to hit; an alpha of 0 does
    // not keep it from receiving touches.
    auto backing = std::make_shared<rt::gpu::Quad>(360, 640);
    backing->setAlpha(0);
    stage.game->baseUI()->addChild(backing);
    stage.begin(0, 300, 600);
    EXPECT_EQ(stage.game->uiBegins, 1);
    EXPECT_TRUE(stage.game->begins.empty());
}

class MusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage.game->bgms()[20] = std::make_shared<rt::audio::Sound>(testpaths::sourceData("audio/tone_mono.mp3"));
    }
    // BGM_ON is static and outlives the stage, so a test that turns it off would silence later
    // ones.
    void TearDown() override { GameScreen::BGM_ON = true; }
    SolitaireStage stage;
};

TEST_F(MusicTest, MusicStopsWithTheApplicationAndComesBack) {
    stage.game->playBGM(20);
    const auto channel = stage.game->bgmChannel(20);
    ASSERT_TRUE(channel);
    stage.game->playBGM(20);
    EXPECT_EQ(stage.game->bgmChannel(20), channel) << "playing on, not restarted";
    // Deactivation remembers the current number, 20, and stops the music; activation plays that
    // number again on a new channel.
    stage.list.appDeactive();
    EXPECT_FALSE(stage.game->bgmChannel(20));
    EXPECT_FALSE(channel->playing());
    EXPECT_EQ(stage.game->curBGM(), -1);
    stage.list.appActive();
    ASSERT_TRUE(stage.game->bgmChannel(20));
    EXPECT_NE(stage.game->bgmChannel(20), channel);
    EXPECT_EQ(stage.game->curBGM(), 20);
}

TEST_F(MusicTest, WithMusicOffNothingPlaysButTheWishIsKept) {
    GameScreen::BGM_ON = false;
    stage.game->playBGM(20);
    EXPECT_FALSE(stage.game->bgmChannel(20));
    // curBGM() keeps the number asked for even without a channel, and it survives deactivation and
    // activation.
    EXPECT_EQ(stage.game->curBGM(), 20);
    stage.list.appDeactive();
    stage.list.appActive();
    EXPECT_EQ(stage.game->curBGM(), 20);
    EXPECT_FALSE(stage.game->bgmChannel(20));
    // Nothing current: a deactivation remembers nothing.
    stage.game->stopBGM(20);
    stage.list.appDeactive();
    stage.list.appActive();
    EXPECT_EQ(stage.game->curBGM(), -1);
}

TEST(ParticleTest, ASystemPlaysOnTheEffectLayerAndLeavesTheClockWhileTheOverlayIsPaused) {
    SolitaireStage stage;
    auto system = std::make_shared<rt::gpu::ParticleSystem>(
        rt::gpu::ParticleConfig::fromFile(testpaths::sourceData("gpu/particles/burst.pex")),
        ComMobileSolitaire::textureAtlas()->getTexture("star2"));
    stage.game->playPdParticle(system);
    EXPECT_EQ(system->parent(), stage.game->baseEffect());
    EXPECT_TRUE(system->isEmitting());
    auto& clock = rt::tween::Juggler::main();
    EXPECT_TRUE(clock.contains(system));
    // Pausing the overlay takes the system off the main juggler, so it stands still; the end of
    // the pause puts it back.
    GameScreen::scrBase->setPaused(true);
    EXPECT_FALSE(clock.contains(system));
    GameScreen::scrBase->setPaused(false);
    EXPECT_TRUE(clock.contains(system));
    stage.game->removePdParticle(system);
    EXPECT_FALSE(system->parent());
    EXPECT_FALSE(clock.contains(system));
    EXPECT_EQ(stage.game->pdParticleCount(), 0);
    stage.game->removePdParticle(nullptr);
}

// The command runs its box effects on the frame time: at 60 frames a second an effect of 0.3 s
// is released on the first frame after its frame has faded; clearing the stage drops the rest.
TEST(BoxEffectTest, EffectsRunOnTheFrameTimeAndGoWithTheStage) {
    SolitaireStage stage;
    auto& game = *stage.game;
    game.baseSprite()->setX(5);
    const auto effect = game.playBoxEffect({10, 20, 40, 60}, 1.6, 0.3);
    game.playBoxEffect({10, 20, 40, 60}, 1.6, 0.9);
    ASSERT_EQ(game.boxEffectCount(), 2);
    ASSERT_EQ(effect->images().size(), 1u);
    const auto frame = effect->images()[0];
    EXPECT_EQ(frame->parent(), game.baseEffect());
    EXPECT_EQ(frame->x(), 5 + 10 + 20) << "the card layer's rectangle, centred, on the effect layer";
    EXPECT_EQ(frame->y(), 20 + 30);
    EXPECT_EQ(effect->generateTime, 300);
    // The frame time in milliseconds for the spawners. The tweens advance in stage.frame(), which
    // runs first in the loop, so an ended animation is polled by game.update() in the same pass.
    GameScreen::curTime = 16;
    int frames = 0;
    // The second effect runs for 0.9 s, so the count falls from 2 to 1 when the first is released;
    // the limit of 40 keeps a failure from looping forever.
    for (; frames < 40 && game.boxEffectCount() == 2; ++frames) {
        stage.frame();
        game.update();
    }
    // 18 frames of 1/60 s make up the 0.3 s, and the release comes with one more.
    EXPECT_EQ(frames, 19) << "the first frame after 0.3 s";
    EXPECT_EQ(game.boxEffectCount(), 1);
    EXPECT_FALSE(frame->parent());
    game.clearStage(false);
    EXPECT_EQ(game.boxEffectCount(), 0);
    EXPECT_EQ(game.baseEffect()->numChildren(), 0);
}

}
