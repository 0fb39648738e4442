/*
 * Drives the score submission that a game makes on a win, from the ranking query through the name
 * dialog to the submission, its retries and the resulting messages. A fake score server hands out
 * scripted replies in order and keeps the queries it got, while real frames and updates move the
 * command along. A score that ranks opens the name dialog, and a failed submission under a name
 * opens the retry dialog. Server address, timeout, nickname and device id are static settings, so
 * scripts and settings are put in place before the command is made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CustomWindowTesting.h"
#include "game/ComGameClear.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/GameSetting.h"
#include "game/InputText.h"
#include "game/MessageDlg.h"
#include "game/NativeTextInput.h"
#include "game/QuorvaneButton.h"
#include "game/ScoreReply.h"
#include "game/ScoreServerSetting.h"
#include "general/CGUtil.h"
#include "general/Module.h"
#include "rt/app/Application.h"
#include "rt/draw/TextField.h"
#include "rt/gpu/Image.h"
#include "rt/net/HttpClient.h"
#include "rt/codec/Md5.h"
#include "support/FakeScoreServer.h"

namespace {

using dialogtest::DialogStage;

using testsupport::FakeScoreServer;
using testsupport::Reply;

const std::string RANKS = "<score></score>";   // an empty board list takes any score
// Holds both upscore and newscore, of which only the first-time message results. The device id
// contains an entity, so it must be stored as "dev/42 &x".
const std::string SUCCESS =
    "<result><game>209</game><upscore/><newscore/><rank_weekly>3</rank_weekly><mobileid>dev/42 &amp;x</mobileid></result>";

// The button's centre is converted to stage coordinates first, since the harness taps the screen
// and knows nothing of dialogs.
void tap(DialogStage& stage, const QuorvaneButton& button) {
    const auto centre = button.localToGlobal({button.width() / 2, button.height() / 2});
    stage.harness.tap(float(centre.x), float(centre.y));
}

class ComGameClearTest : public ::testing::Test {
protected:
    // The timeout is shortened so that a lost reply fails a test soon. Level 2 and score 5001 are
    // the values that reappear in the queries and the code below.
    explicit ComGameClearTest(const std::string& language = "en") : stage(320, 480, language) {
        GameSetting::serverURL = server.root();
        ScoreServerSetting::timeoutMs = 3000;
        list.level = 2;
        list.score = 5001;
        rt::app::setTraceSink([this](const std::string& line) { traces.push_back(line); });
    }
    // The command is finalized first, while the stage and the server it uses still exist. The
    // trace sink captures this fixture, so it must be taken out before the fixture goes.
    ~ComGameClearTest() override {
        if (com) com->finalize();
        rt::app::setTraceSink(nullptr);
        GameSetting::serverURL.clear();
        ScoreServerSetting::timeoutMs = 10000;
        ScoreServerSetting::setCodeSuffix("");
    }

    // As the Spider game does on a win.
    void make() { com = ComGameClear::sendScore(list, list.score); }

    // Frames with an update each, as the Spider command drives it, until done() or a bound.
    template <typename Done>
    bool runUntil(Done done, std::chrono::milliseconds bound = std::chrono::seconds(8)) {
        // The bound is wall clock time, because replies come over a real connection and not with
        // the frames. On timeout the result is false instead of a failure, so callers wrap it in
        // ASSERT_TRUE.
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            stage.frame();
            com->update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Tests the current step before running anything, so it returns at once if the command already
    // stands there.
    bool untilStep(int s) { return runUntil([&] { return com->currentStep() == s; }); }
    bool untilFinished() { return runUntil([&] { return com->finished; }); }

    // The retry dialog's caption and text, when it is open with what the error text gives.
    std::vector<std::string> retryLines() {
        // Without a dialog the list is empty, and the callers' at(1) then throws. The text is
        // derived from the command's error; only the caption is compared with the dialog itself.
        const auto& dialog = com->retryDialog();
        if (!dialog) return {};
        const auto [caption, text] = ComGameClear::retryMessage(com->error());
        EXPECT_EQ(dialog->caption(), caption);
        return {caption, text};
    }

    void enterName(const std::string& name) {
        ASSERT_TRUE(untilStep(ComGameClear::STEP_INPUTNAME2));
        auto dialog = com->nameDialog();
        // The dialog may already offer a name, and selecting it makes the typed one replace it
        // instead of adding to it.
        dialog->textField()->selectAll();
        stage.harness.type(name);
        tap(stage, *dialog->btnOk());
    }

    // Presses a dialog's button; the command takes the answer in its next update.
    void answer(const QuorvaneButton& button) {
        tap(stage, button);
        // Without this update the command would still stand at the answered dialog's step, and a
        // following untilStep for the same step would be met by the old dialog.
        com->update();
    }

    bool tracesHold(const std::string& text) const {
        for (const auto& line : traces)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    FakeScoreServer server;
    DialogStage stage;
    CommandList list;
    // Delivers the HTTP replies during the stage's frames, on which all waiting in runUntil
    // depends.
    rt::app::Subscription polling = rt::net::HttpClient::shared().attachTo(stage.harness.app());
    std::vector<std::string> traces;
    std::shared_ptr<ComGameClear> com;
};

class ComGameClearJapaneseTest : public ComGameClearTest {
protected:
    ComGameClearJapaneseTest() : ComGameClearTest("ja") {}
};

TEST_F(ComGameClearTest, TypeFourMakesTheCommandOutsideTheList) {
    com = ComGameClear::sendScore(list, 777);
    ASSERT_TRUE(com);
    EXPECT_TRUE(com->sendScoreOnly);
    EXPECT_EQ(list.score, 777);
    EXPECT_EQ(com->commandType(), 4);
    EXPECT_EQ(com->owner(), &list);
    // The command has the list as its owner but no place in it, so the list stays empty and the
    // caller has to update the command.
    EXPECT_EQ(com->index(), -1);
    EXPECT_EQ(list.length(), 0);
    auto copy = std::dynamic_pointer_cast<ComGameClear>(list.copyCommand(*com));
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->sendScoreOnly) << "a copy is a scene command";
}

TEST_F(ComGameClearTest, ARankingScoreIsSentUnderTheNameTyped) {
    GameScreen::mobileid = "old id/1";
    server.scriptGetScore({{200, RANKS}});
    server.scriptClr({{200, SUCCESS}});
    make();
    enterName("Kim & Lee");
    ASSERT_TRUE(untilFinished());

    const auto asked = server.getScoreQueries();
    ASSERT_EQ(asked.size(), 1u);
    // Compared only up to tm, whose value differs from one request to the next.
    EXPECT_EQ(asked[0].target.substr(0, asked[0].target.find("&tm=")),
              "/game_getscore.php?game=209&level=2&mobid=old%20id%2F1");
    const auto sent = server.clrQueries();
    ASSERT_EQ(sent.size(), 1u);
    const std::string& target = sent[0].target;
    // The code is the MD5 of name, game id, score and suffix run together: "Kim & Lee", "209" and
    // "5001" give "Kim & Lee2095001". The name goes in as typed, not in the URL's encoding.
    const std::string pcode = rt::codec::Md5::hex(std::string_view("Kim & Lee2095001" + ScoreServerSetting::codeSuffix()));
    EXPECT_EQ(target.substr(0, target.find("&tm=")),
              "/game_clr.php?game=209&level=2&score=5001&pcode=" + pcode + "&code=");
    EXPECT_NE(target.find("&name=Kim%20%26%20Lee&mobid=old%20id%2F1"), std::string::npos) << target;
    // The first and the last match are the same, so the device id is sent once.
    EXPECT_EQ(target.rfind("&mobid="), target.find("&mobid="));

    EXPECT_EQ(GameScreen::nickname, "Kim & Lee");
    EXPECT_EQ(GameScreen::mobileid, "dev/42 &x");
    EXPECT_TRUE(com->sent());
    EXPECT_EQ(com->weeklyRank(), 3);
    EXPECT_EQ(com->messages, (std::vector<std::string>{"You've completed the game for the first time!",
                                                       "You've ranked 3rd in this weekly ranking!"}));
    // The dialog is released once its answer has been taken.
    EXPECT_FALSE(com->nameDialog());
    // Finished stays set, and later updates send nothing more.
    for (int i = 0; i < 5; ++i) com->update();
    EXPECT_TRUE(com->finished);
    EXPECT_EQ(server.clrQueries().size(), 1u);

    // Neither device id nor the code's secret suffix reaches the traces; the reply itself does.
    EXPECT_TRUE(tracesHold("GameClear: reply: <result><game>209</game>"));
    EXPECT_FALSE(tracesHold("dev/42"));
    EXPECT_FALSE(tracesHold("old id"));
    EXPECT_FALSE(tracesHold(ScoreServerSetting::codeSuffix()));
}

// In each round two boards are shut with -1, so the remaining one alone decides. The score of 5001
// beats the player's 4000, then the weekly minimum of 5000. On the daily board it is below the
// minimum of 6000, but 11 entries leave room in a capacity of 12.
TEST_F(ComGameClearTest, TheNameDialogOpensForEachBoardAndCapacity) {
    const std::string shut[3] = {"<my_total>-1</my_total>", "<my_weekly>-1</my_weekly>", "<my_daily>-1</my_daily>"};
    const std::vector<std::string> replies = {
        shut[1] + shut[2] + "<my_total>4000</my_total>",                                       // all-time board
        shut[0] + shut[2] + "<min_weekly>5000</min_weekly><num_weekly>30</num_weekly>",        // weekly board
        shut[0] + shut[1] + "<min_daily>6000</min_daily><num_daily>11</num_daily><capa>12</capa>",   // daily, by capa
    };
    GameScreen::nickname = "Ann";
    for (const auto& children : replies) {
        server.scriptGetScore({{200, "<score>" + children + "</score>"}});
        make();
        ASSERT_TRUE(untilStep(ComGameClear::STEP_INPUTNAME2)) << children;
        EXPECT_EQ(com->nameDialog()->text(), "Ann") << "the last name is offered again";
        EXPECT_EQ(com->nameDialog()->caption(), "You've achieved a high score!");
        // The dialog is closed unanswered, which clears the way for the command of the next round.
        com->finalize();
        EXPECT_FALSE(com->nameDialog());
    }
}

TEST_F(ComGameClearTest, AScoreThatDoesNotRankIsNotSent) {
    // Ten daily entries fill a board of capacity "5", which counts as 10, but not one of 20.
    const std::string board = "<my_total>-1</my_total><my_weekly>-1</my_weekly><min_daily>9000</min_daily><num_daily>10</num_daily>";
    // The score of 5001 is below the daily minimum of 9000, so only a free place could let it in.
    // The first reply leaves none and the second does.
    server.scriptGetScore({{200, "<score>" + board + "<capa>5</capa></score>"}, {200, "<score>" + board + "</score>"}});
    make();
    ASSERT_TRUE(untilFinished());
    EXPECT_EQ(com->currentStep(), ComGameClear::STEP_NONE);
    EXPECT_FALSE(com->nameDialog());
    EXPECT_TRUE(com->messages.empty());
    com->finalize();
    make();
    ASSERT_TRUE(untilStep(ComGameClear::STEP_INPUTNAME2));
    // The first command ended without sending, and the second has got no further than asking for
    // the name.
    EXPECT_TRUE(server.clrQueries().empty());
}

TEST_F(ComGameClearTest, ASceneCommandSubmitsEvenWhenTheScoreDoesNotRank) {
    // Made by createCommand, so sendScoreOnly is not set. Such a command ends at STEP_NONE with
    // finished still false, and the step has to be watched instead.
    com = std::dynamic_pointer_cast<ComGameClear>(list.createCommand(CommandList::COMMANDTYPE_GAMECLEAR));
    server.scriptClr({{200, SUCCESS}});
    ASSERT_TRUE(runUntil([&] { return com->sent(); }));
    ASSERT_TRUE(untilStep(ComGameClear::STEP_NONE));
    EXPECT_FALSE(com->finished);
    ASSERT_EQ(server.clrQueries().size(), 1u);
    EXPECT_EQ(server.clrQueries()[0].params.count("name"), 0u);
    EXPECT_EQ(com->messages.size(), 2u);
}

TEST_F(ComGameClearTest, AFailedQueryGoesStraightToANamelessSubmission) {
    ScoreServerSetting::timeoutMs = 300;
    // An HTTP error, an empty body, cut-off XML, well-formed markup that is no score, and a reply
    // held back past the timeout. To the command they are all the same: no ranking is known, so
    // nobody is asked for a name.
    const std::vector<Reply> failures = {
        {500, "oops"}, {200, ""}, {200, "<score><min_daily>1"},
        {200, "<html><body>Please sign in to the airport network</body></html>"}, {200, RANKS, true}};
    for (const auto& failure : failures) {
        server.scriptGetScore({failure});
        server.scriptClr({{503, ""}});   // an anonymous failure is not reported
        make();
        ASSERT_TRUE(untilFinished()) << failure.body;
        EXPECT_FALSE(com->nameDialog());
        EXPECT_FALSE(com->retryDialog());
        EXPECT_TRUE(com->messages.empty());
        com->finalize();
    }
    const auto sent = server.clrQueries();
    ASSERT_EQ(sent.size(), failures.size());
    // One submission per failed query, none of them with a name.
    for (const auto& query : sent) EXPECT_EQ(query.params.count("name"), 0u) << query.target;
}

TEST_F(ComGameClearTest, CancelSubmitsWithoutANameAndOffersNoRetry) {
    server.scriptGetScore({{200, RANKS}});
    // A refusal that would open the retry dialog for a named submission. After a cancel it ends
    // the command quietly.
    server.scriptClr({{200, "<result><error>Busy</error></result>"}});
    make();
    ASSERT_TRUE(untilStep(ComGameClear::STEP_INPUTNAME2));
    answer(*com->nameDialog()->btnCancel());
    ASSERT_TRUE(untilFinished());
    ASSERT_EQ(server.clrQueries().size(), 1u);
    EXPECT_EQ(server.clrQueries()[0].params.count("name"), 0u);
    // Cancelling withholds the name only; the device id parameter is still sent.
    EXPECT_EQ(server.clrQueries()[0].params.count("mobid"), 1u);
    EXPECT_FALSE(com->sent());
    EXPECT_EQ(GameScreen::nickname, "");
}

TEST_F(ComGameClearTest, ANamedFailureIsRetriedOnYesAsOftenAsAsked) {
    ScoreServerSetting::timeoutMs = 300;
    server.scriptGetScore({{200, RANKS}});
    server.scriptClr({{500, ""}, {200, "<result><error>Server busy</error></result>"}, {200, "<html/>"},
                      {200, RANKS, true}, {200, SUCCESS}});
    make();
    enterName("Kim");
    // In the order of the scripted replies: status 500, an error element whose text is passed on,
    // a reply without any result, and one that runs into the timeout. The fifth reply succeeds and
    // ends the loop of retries.
    const char* expected[] = {"(Network Error)", "(Server busy)", "(Unknown Error)", "(Network Error)"};
    for (const char* middle : expected) {
        ASSERT_TRUE(untilStep(ComGameClear::STEP_WAITSCORE2)) << middle;
        const auto& dialog = *com->retryDialog();
        EXPECT_EQ(retryLines(), (std::vector<std::string>{"Cannot send your score", std::string("failed to send your score.\n") +
                                                              middle + "\nDo you want to retry?"}));
        EXPECT_LE(dialog.y() + dialog.height(), 200);
        EXPECT_TRUE(com->messages.empty());
        // Compares pointers, which picks out the second round because middle is copied from this
        // same array.
        if (middle == expected[1]) stage.shoot("gameclear_retry_en");
        answer(*dialog.button(MessageDlg::BTN_YES));
    }
    ASSERT_TRUE(untilFinished());
    EXPECT_EQ(com->messages.size(), 2u);

    const auto sent = server.clrQueries();
    ASSERT_EQ(sent.size(), 5u);
    for (size_t i = 1; i < sent.size(); ++i) {
        // Retries keep the name from the first attempt without asking again, and as name and score
        // are unchanged, so is the code.
        EXPECT_EQ(sent[i].params.find("name")->second, "Kim");
        EXPECT_EQ(sent[i].params.find("pcode")->second, sent[0].params.find("pcode")->second);
        EXPECT_NE(sent[i].params.find("tm")->second, sent[i - 1].params.find("tm")->second) << "a new tm each time";
    }
}

TEST_F(ComGameClearTest, NoEndsARetryWithTheEarlierMessages) {
    server.scriptGetScore({{200, RANKS}});
    server.scriptClr({{500, ""}, {404, ""}});
    make();
    // Set before anything is sent, to show that failed attempts and a final no leave earlier
    // messages untouched.
    com->messages = {"earlier"};
    enterName("Kim");
    ASSERT_TRUE(untilStep(ComGameClear::STEP_WAITSCORE2));
    answer(*com->retryDialog()->button(MessageDlg::BTN_YES));
    // The answer has already moved the command on, so this waits for the second failure's dialog
    // and not the first one's.
    ASSERT_TRUE(untilStep(ComGameClear::STEP_WAITSCORE2));
    answer(*com->retryDialog()->button(MessageDlg::BTN_NO));
    ASSERT_TRUE(untilFinished());
    EXPECT_FALSE(com->retryDialog());
    EXPECT_EQ(com->messages, std::vector<std::string>{"earlier"});
    EXPECT_EQ(server.clrQueries().size(), 2u);
}

TEST_F(ComGameClearTest, ATimedOutSubmissionIsANetworkError) {
    ScoreServerSetting::timeoutMs = 400;
    server.scriptGetScore({{200, RANKS}});
    server.scriptClr({{200, SUCCESS, true}});
    make();
    enterName("Kim");
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(untilStep(ComGameClear::STEP_WAITSCORE2));
    // 50 ms less than the timeout, as slack for the timers. An error reported much earlier would
    // have another cause than the timeout.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(350));
    EXPECT_EQ(retryLines().at(1), "failed to send your score.\n(Network Error)\nDo you want to retry?");
}

// A successful submission's reply padded out to the given length.
std::string successOfLength(size_t length) {
    const std::string head = "<result><game>209</game><!--", tail = "--></result>";
    // The filler sits in an XML comment, so the reply stays a valid success at any size. The
    // length must be at least that of head and tail together, or the unsigned subtraction wraps
    // round.
    return head + std::string(length - head.size() - tail.size(), 'x') + tail;
}

TEST_F(ComGameClearTest, AReplyPastTheLimitIsAFailedRequestTracedOnce) {
    const size_t limit = ScoreServerSetting::MAX_REPLY_BYTES;
    server.scriptGetScore({{200, RANKS}});
    // One byte too many first, then exactly the limit, which pins down on which side the border
    // lies. The retry fetches the second reply.
    server.scriptClr({{200, successOfLength(limit + 1)}, {200, successOfLength(limit)}});
    make();
    enterName("Kim");
    ASSERT_TRUE(untilStep(ComGameClear::STEP_WAITSCORE2));
    EXPECT_EQ(retryLines().at(1), "failed to send your score.\n(Network Error)\nDo you want to retry?");
    EXPECT_EQ(std::count(traces.begin(), traces.end(), "GameClear: sending failed: reply longer than 65536 bytes"), 1);
    answer(*com->retryDialog()->button(MessageDlg::BTN_YES));
    ASSERT_TRUE(untilFinished());
    EXPECT_TRUE(com->sent()) << "a reply of the limit's length is read";
    // Its trace shows the reply's beginning and its size, not the whole of it.
    const auto reply = std::find_if(traces.begin(), traces.end(), [](const auto& line) { return line.starts_with("GameClear: reply: "); });
    ASSERT_NE(reply, traces.end());
    // Only the first EXCERPT_CHARACTERS characters are quoted, followed by the full size in bytes.
    EXPECT_EQ(*reply, "GameClear: reply: " + successOfLength(limit).substr(0, ScoreReply::EXCERPT_CHARACTERS) + "... (65536 bytes)");
}

TEST_F(ComGameClearTest, ASessionSkipsTheQueryAndTheName) {
    EXPECT_EQ(ScoreServerSetting::codeSuffix().size(), 12u);
    ScoreServerSetting::setCodeSuffix("a deployment's own");
    // Has to be set before the command is made. With a session the player is known, so the query
    // and the name dialog are both skipped.
    list.sesId = "s e/1";
    server.scriptClr({{200, SUCCESS}});
    make();
    ASSERT_TRUE(untilFinished());
    EXPECT_TRUE(server.getScoreQueries().empty());
    const auto sent = server.clrQueries();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].target.find("&sesid=s%20e%2F1&mobid="), std::string::npos) << sent[0].target;
    // The session id takes the name's place at the head of the code: "s e/1", "209" and "5001",
    // followed by the suffix set above.
    EXPECT_EQ(sent[0].params.find("pcode")->second,
              rt::codec::Md5::hex(std::string_view("s e/12095001a deployment's own")));
}

TEST_F(ComGameClearTest, WithoutAServerNothingIsSentAndItFinishesAtOnce) {
    GameSetting::serverURL.clear();
    make();
    // Two updates are enough, with no frames and no waiting in between, because no request is
    // made.
    com->update();
    com->update();
    EXPECT_TRUE(com->finished);
    stage.frame(5);
    EXPECT_TRUE(server.getScoreQueries().empty());
    EXPECT_TRUE(server.clrQueries().empty());
}

TEST_F(ComGameClearTest, AnEmptyDeviceIdKeepsTheStoredOne) {
    GameScreen::mobileid = "kept";
    // A negative score is sent with its sign. The reply then tries two other edges: an empty
    // device id, which must not overwrite the stored one, and a rank too large for an int, which
    // is held at 2147483647.
    list.score = -30;
    server.scriptGetScore({{200, RANKS}});
    server.scriptClr({{200, "<result><game/><mobileid></mobileid><rank_total>99999999999</rank_total></result>"}});
    make();
    enterName("Kim");
    ASSERT_TRUE(untilFinished());
    EXPECT_EQ(GameScreen::mobileid, "kept");
    EXPECT_EQ(com->totalRank(), 2147483647);
    EXPECT_EQ(server.clrQueries().at(0).params.find("score")->second, "-30");
}

TEST_F(ComGameClearTest, FinalizeCancelsThePendingRequestAndTheOpenDialog) {
    server.scriptGetScore({{200, RANKS}});
    make();
    ASSERT_TRUE(untilStep(ComGameClear::STEP_INPUTNAME2));
    const auto dialog = com->nameDialog();
    com->finalize();
    // Finalizing takes the open dialog off the stage and puts the command back to its first step,
    // from which it can be run again.
    EXPECT_FALSE(dialog->parent());
    EXPECT_EQ(com->currentStep(), ComGameClear::STEP_GETSCORE);

    // A query on the wire when finalized never calls back: the command stays where finalize left it.
    server.scriptGetScore({{200, RANKS, true}});
    com->update();
    EXPECT_EQ(com->currentStep(), ComGameClear::STEP_NONE);
    com->finalize();
    // Frames without updates: only a reply or a timeout could change the step now.
    stage.frame(20);
    EXPECT_EQ(com->currentStep(), ComGameClear::STEP_GETSCORE);
    EXPECT_FALSE(com->finished);
}

TEST_F(ComGameClearJapaneseTest, JapaneseTextsThroughout) {
    server.scriptGetScore({{200, RANKS}});
    server.scriptClr({{500, ""}, {200, "<result><game/><upscore/><rank_daily>2</rank_daily><rank_total>11</rank_total></result>"}});
    make();
    ASSERT_TRUE(untilStep(ComGameClear::STEP_INPUTNAME2));
    EXPECT_EQ(com->nameDialog()->caption(), "ランキングに入りました！");
    EXPECT_EQ(com->nameDialog()->btnCancel()->text(), "キャンセル");
    EXPECT_EQ(com->nameDialog()->text(), "Unknown User");
    answer(*com->nameDialog()->btnOk());
    ASSERT_TRUE(untilStep(ComGameClear::STEP_WAITSCORE2));
    EXPECT_EQ(retryLines(), (std::vector<std::string>{"スコアデータ送信失敗",
                                                      "スコアデータ送信に失敗しました。\n(ネットワークエラー)\n再試行しますか？"}));
    stage.shoot("gameclear_retry_ja");
    answer(*com->retryDialog()->button(MessageDlg::BTN_YES));
    ASSERT_TRUE(untilFinished());
    // Here upscore comes without newscore, which gives the best-score message. The ranks follow it
    // in the order daily, then total, and the weekly one is left out because the reply has none.
    EXPECT_EQ(com->messages, (std::vector<std::string>{"自己最高記録を更新しました！", "24時間ランキング第2位に入りました！",
                                                       "総合ランキング第11位に入りました！"}));
}

}

namespace {

// The name dialog and the rank lines as the player sees them, in both languages. The rank lines
// are set 16 px bold across the screen less a margin, the longest English one wrapping.
class ComGameClearLook : public ComGameClearTest, public ::testing::WithParamInterface<const char*> {
protected:
    // GetParam is static in GoogleTest, so it can be used here although the parameter interface's
    // own base is constructed after ComGameClearTest.
    ComGameClearLook() : ComGameClearTest(GetParam()) {}
    // The language is part of the name, so the two runs do not overwrite each other's pictures.
    std::string shot(const std::string& name) const { return "gameclear_" + name + "_" + GetParam(); }
};

TEST_P(ComGameClearLook, NameEntryAndRankLines) {
    server.scriptGetScore({{200, RANKS}});
    server.scriptClr({{200, "<result><game/><newscore/><rank_daily>1</rank_daily><rank_weekly>2</rank_weekly>"
                            "<rank_total>123</rank_total></result>"}});
    make();
    ASSERT_TRUE(untilStep(ComGameClear::STEP_INPUTNAME2));
    const auto& dialog = *com->nameDialog();
    EXPECT_GE(dialog.x(), 0);
    EXPECT_GE(dialog.y(), 0);
    EXPECT_LE(dialog.x() + dialog.width(), 320);
    stage.shoot(shot("name"));
    answer(*dialog.btnOk());
    ASSERT_TRUE(untilFinished());
    // The first-time message and one line for each of the three ranks, the most lines any reply
    // here produces.
    ASSERT_EQ(com->messages.size(), 4u);

    std::string lines;
    for (const auto& line : com->messages) lines += (lines.empty() ? "" : "\n") + line;
    // 300 px is the wrapping width, which leaves 20 px of the 320 px screen as margin.
    auto texture = CGUtil::createMultilineTextTexture(300, lines, GameScreen::fontFace, 16, 0xFFEF39, true, false, 8, false);
    ASSERT_TRUE(texture);
    auto image = std::make_shared<rt::gpu::Image>(texture);
    // Centred and rounded down to a whole pixel, with the lower edge 20 px above the bottom of the
    // 480 px screen. The checks below then show that four lines, wrapped ones included, still fit.
    image->setX(std::floor((320 - image->width()) / 2));
    image->setY(480 - 20 - image->height());
    GameScreen::scrBase->addChild(image);
    EXPECT_GE(image->x(), 0);
    EXPECT_GE(image->y(), 0);
    EXPECT_LE(image->x() + image->width(), 320) << "nothing cut off at the sides";
    stage.shoot(shot("ranks"));
    image->removeFromParent();
}

INSTANTIATE_TEST_SUITE_P(Languages, ComGameClearLook, ::testing::Values("en", "ja"));

}
