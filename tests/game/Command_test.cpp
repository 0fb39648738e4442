/*
 * Drives a command's waiting operations and checks which step it stands on afterwards. A wait runs
 * on the harness clock in milliseconds and a black fade runs on the shared tween juggler in
 * seconds, so each test moves the clock it needs by hand. Both operations leave the step at
 * STEP_NONE and put the requested one into the command once they end. The juggler, the trace sink
 * and GameScreen are shared by the whole process, so the fixture restores them after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Command.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/ScrBase.h"
#include "rt/tween/Juggler.h"
#include "rt/xml/Document.h"
#include "support/Harness.h"

namespace {

// Opens the waiting operations and the step to the test.
class Waiter : public Command {
public:
    using Command::Command;
    using Command::changeBlackLevel;
    using Command::wait;
    int currentStep() const { return step; }
    int pendingStep() const { return nextStep; }
};

class CommandTest : public ::testing::Test {
protected:
    // The sink captures this fixture, so TearDown has to remove it before traces is destroyed.
    void SetUp() override {
        GameScreen::scrBase = std::make_shared<ScrBase>();
        rt::app::setTraceSink([this](const std::string& line) { traces.push_back(line); });
    }
    void TearDown() override {
        rt::app::setTraceSink(nullptr);
        rt::tween::Juggler::main().purge();
        GameScreen::reset();
    }
    // Takes seconds, where harness.step takes milliseconds.
    void advanceTweens(double seconds) { rt::tween::Juggler::main().advance(seconds); }

    testsupport::Harness harness;
    CommandList list;
    std::vector<std::string> traces;
};

TEST_F(CommandTest, WaitRunsOnTheApplicationClock) {
    Waiter com(&list);
    com.wait(100, 7);
    EXPECT_EQ(com.currentStep(), Command::STEP_NONE);
    // One millisecond short of the 100 asked for, so the next single millisecond must be what sets
    // step 7.
    harness.step(99);
    EXPECT_EQ(com.currentStep(), Command::STEP_NONE);
    harness.step(1);
    EXPECT_EQ(com.currentStep(), 7);
}

TEST_F(CommandTest, BlackLevelAlreadyShownSetsStepAtOnce) {
    Waiter com(&list);
    GameScreen::scrBase->setBlackLevel(0.7);
    // The target equals the level already shown, so no tween is made and the step is set within
    // the call itself.
    com.changeBlackLevel(0.7, 0.5, 12);
    EXPECT_EQ(com.currentStep(), 12);
    EXPECT_TRUE(rt::tween::Juggler::main().empty());
}

TEST_F(CommandTest, BlackLevelFadesLinearlyThenTakesNextStep) {
    Waiter com(&list);
    GameScreen::scrBase->setBlackLevel(1);
    com.changeBlackLevel(0, 0.5, 30);
    EXPECT_EQ(com.currentStep(), Command::STEP_NONE);
    // Half of the 0.5 s fade: a linear run from 1 to 0 stands at exactly 0.5 here.
    advanceTweens(0.25);
    EXPECT_DOUBLE_EQ(GameScreen::scrBase->blackLevel(), 0.5);
    EXPECT_EQ(com.currentStep(), Command::STEP_NONE);
    advanceTweens(0.25);
    EXPECT_EQ(GameScreen::scrBase->blackLevel(), 0);
    EXPECT_EQ(com.currentStep(), 30);
    EXPECT_EQ(traces, std::vector<std::string>{"finish black level"});
}

TEST_F(CommandTest, WaitAndFadeShareTheLatestNextStep) {
    Waiter com(&list);
    GameScreen::scrBase->setBlackLevel(1);
    com.wait(100, 5);
    // Both operations keep their target in the same nextStep, so this 9 overwrites the 5 of the
    // wait.
    com.changeBlackLevel(0, 1.0, 9);
    harness.step(100);
    EXPECT_EQ(com.currentStep(), 9) << "the wait ends first and takes the step asked for last";
}

// A finalized command, and one already released, is never called back by what it started.
TEST_F(CommandTest, FinalizeAndReleaseCancelWaitsAndFades) {
    Waiter com(&list);
    GameScreen::scrBase->setBlackLevel(1);
    com.wait(100, 5);
    com.changeBlackLevel(0, 0.5, 9);
    advanceTweens(0.25);
    // Finalizing halfway through the fade also puts the step at 0, and neither the wait nor the
    // fade may change it later.
    com.finalize();
    EXPECT_EQ(com.currentStep(), 0);
    harness.step(200);
    advanceTweens(1);
    EXPECT_EQ(com.currentStep(), 0);
    EXPECT_DOUBLE_EQ(GameScreen::scrBase->blackLevel(), 0.5) << "the fade stops where it stood";

    auto released = std::make_unique<Waiter>(&list);
    released->wait(50, 1);
    released->changeBlackLevel(1, 0.5, 2);
    // Destroyed with a wait and a fade still pending. No trace line may follow, since a completed
    // fade would write "finish black level".
    released.reset();
    harness.step(100);
    advanceTweens(1);
    EXPECT_TRUE(traces.empty());
}

TEST_F(CommandTest, BaseUpdateFinishesAndBaseHooksKeepNothing) {
    Command com(&list);
    EXPECT_EQ(com.commandType(), -1);
    EXPECT_EQ(com.index(), -1);
    EXPECT_EQ(com.playStatus(), "none");
    EXPECT_TRUE(com.prepared);
    list.comIndex = 3;
    // The base class has no work of its own, so one update moves the list on from command 3 to 4.
    com.update();
    EXPECT_EQ(list.comIndex, 4);
}

TEST_F(CommandTest, MuteAttributeIsReadWithoutRegardToCase) {
    struct Case {
        const char* xml;
        bool mute;
    };
    const Case cases[] = {
        {R"(<Command Mute="true"/>)", true},   {R"(<Command Mute="TRUE"/>)", true},
        {R"(<Command Mute="tRuE"/>)", true},   {R"(<Command Mute="false"/>)", false},
        {R"(<Command Mute="1"/>)", false},     {R"(<Command/>)", false},
    };
    for (const auto& c : cases) {
        Command com(&list);
        // Starts from the opposite value, so the load has to write the field even when the
        // attribute is absent.
        com.mute = !c.mute;
        com.loadFromXml(rt::xml::Document::parse(c.xml).root());
        EXPECT_EQ(com.mute, c.mute) << c.xml;

        Command copy(&list);
        copy.assign(com);
        EXPECT_EQ(copy.mute, c.mute);
    }
}

}
