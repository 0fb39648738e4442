#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Main.h"
#include "game/ComGameClear.h"
#include "game/GameScreen.h"
#include "game/GameSetting.h"
#include "game/InputText.h"
#include "game/QuorvaneButton.h"
#include "game/ScoreServerSetting.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "game/solitaire/RealGameRun.h"
#include "game/solitaire/spider/SpiderSaveDocument.h"
#include "game/solitaire/spider/StatisticsView.h"
#include "rt/fs/Directories.h"
#include "rt/store/LocalStore.h"
#include "rt/xml/Document.h"
#include "support/Harness.h"
#include "support/TestPaths.h"
#include "WonGame.h"

namespace {

using Spider = ComSpiderSolitaire;

constexpr int MARKER_FRAMES = 40;   // the script's own trace marker, every so many frames

rt::store::LocalStore storeIn(const std::filesystem::path& home) {
    return rt::store::LocalStore(home / rt::fs::Directories::DEFAULT_APPLICATION_ID);
}

// One start of the real application on a home, in a child process whose traces go to a pipe, one
// per line. A start from a stored game that stands just after its winning move settles into the
// win; the script answers the name dialog, closes the score screen and the window. With killAt,
// the child kills itself (SIGKILL) as it traces that line, counted from 1.
struct Child {
    std::vector<std::string> traces;
    int status = 0;
};

void tapCentre(testsupport::Harness& harness, const rt::gpu::DisplayObject& object) {
    const auto box = object.bounds(nullptr);
    harness.tap(float(box.x + box.width / 2), float(box.y + box.height / 2));
}

// The child's script; returns its exit code: 0 when the win was closed, 2 when no stored game
// was taken up, 3 when the run never got there.
int playWinToClose(const std::filesystem::path& home) {
    rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID, home));
    ScoreServerSetting::timeoutMs = 3000;
    testsupport::Harness harness(360, 640, "en");
    Main main(harness.app());
    harness.step(16, 4);
    GameSetting::serverURL = "http://127.0.0.1:1/";   // nothing listens there: the device is offline
    auto spider = std::dynamic_pointer_cast<Spider>(GameScreen::commands->getItem(0));
    if (!spider) return 3;
    bool closed = false;
    for (int frame = 0; frame < 3000; ++frame) {
        if (frame % MARKER_FRAMES == 0) rt::app::trace("frame " + std::to_string(frame));
        if (spider->currentStep() == Spider::STEP_IDLE || spider->radioDialog()) break;
        if (const auto& clear = spider->comClear(); clear && clear->nameDialog() && clear->nameDialog()->btnOk())
            tapCentre(harness, *clear->nameDialog()->btnOk());
        if (spider->closeButton() && !closed) {
            tapCentre(harness, *spider->closeButton());
            closed = true;
        }
        harness.step();
        if (spider->currentStep() == Spider::STEP_SHOWSCORE_SEND) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const bool won = closed;
    harness.deactivate();
    spider.reset();
    return won ? 0 : 2;
}

// Starts the child; its traces go to a file, so that children can run side by side.
pid_t startChild(const std::filesystem::path& home, int killAt) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    FILE* out = std::fopen((home / "traces.txt").c_str(), "w");
    int lines = 0;
    rt::app::setTraceSink([&](const std::string& line) {
        std::fprintf(out, "%s\n", line.c_str());
        std::fflush(out);
        if (++lines == killAt) raise(SIGKILL);
    });
    _exit(playWinToClose(home));
}

Child finishChild(const std::filesystem::path& home, pid_t pid) {
    Child child;
    waitpid(pid, &child.status, 0);
    std::ifstream in(home / "traces.txt");
    for (std::string line; std::getline(in, line);) child.traces.push_back(line);
    return child;
}

Child runChild(const std::filesystem::path& home, int killAt) { return finishChild(home, startChild(home, killAt)); }

// A home whose stored game stands just after its winning move.
std::filesystem::path homeWithWonGame(const std::string& name) {
    const auto home = testpaths::scratchDir(name);
    const std::string record = std::string(rt::xml::Document::DECLARATION) + "\n<data>" +
                               SpiderSaveDocument::write(spidertest::wonGameLastMove()) + "</data>";
    EXPECT_TRUE(storeIn(home).setItem(Main::RECORD_SAVE, record));
    return home;
}

// Killed at any point from the winning move to the window's close, and started again, the game
// is in the records once: the next start either wins the stored game (the kill came before the
// win was counted) or finds no stored game left to win.
TEST(WinKill, AKillAnywhereBetweenTheWinAndTheCloseCountsTheWinOnce) {
    const Child full = runChild(homeWithWonGame("win_kill_full"), 0);
    ASSERT_TRUE(WIFEXITED(full.status) && WEXITSTATUS(full.status) == 0) << full.status;
    // The kill points: every line from the table taking up the stored game to the end of the run,
    // and every third of the script's own markers, which stand for the frames of the animations.
    std::vector<int> points;
    bool started = false, committed = false;
    int markers = 0;
    for (size_t i = 0; i < full.traces.size(); ++i) {
        const std::string& line = full.traces[i];
        started = started || line == "started game";
        committed = committed || line.starts_with("committed together");
        const bool marker = line.starts_with("frame ");
        if (started && (!marker || markers++ % 3 == 0)) points.push_back(int(i) + 1);
    }
    ASSERT_TRUE(committed) << "the win is committed with the end of its stored game";
    ASSERT_GE(points.size(), 10u);
    std::vector<std::filesystem::path> homes;
    std::vector<pid_t> children;
    for (int killAt : points) {
        homes.push_back(homeWithWonGame("win_kill_" + std::to_string(killAt)));
        children.push_back(startChild(homes.back(), killAt));
    }
    for (size_t k = 0; k < points.size(); ++k) {
        const Child killed = finishChild(homes[k], children[k]);
        // The score request fails in real time, so a run can take a few frames (and marker lines)
        // fewer than the full one: a point past its last line lets it end by its own close.
        const bool wasKilled = WIFSIGNALED(killed.status) && WTERMSIG(killed.status) == SIGKILL;
        const bool closedFirst = WIFEXITED(killed.status) && WEXITSTATUS(killed.status) == 0 &&
                                 killed.traces.size() < size_t(points[k]);
        EXPECT_TRUE(wasKilled || closedFirst) << killed.status;
        children[k] = startChild(homes[k], 0);
    }
    for (size_t k = 0; k < points.size(); ++k) {
        SCOPED_TRACE("killed at \"" + full.traces[size_t(points[k]) - 1] + "\"");
        const Child again = finishChild(homes[k], children[k]);
        EXPECT_TRUE(WIFEXITED(again.status)) << again.status;
        auto store = storeIn(homes[k]);
        StatisticsData record;
        ASSERT_TRUE(record.loadFromXml(store.getItem(StatisticsView::recordName(1)).text()));
        EXPECT_EQ(record.GamesWon, 1);
        EXPECT_EQ(record.GamesPlayed, 1);
        EXPECT_EQ(record.HighScores.size(), 1u);
        EXPECT_EQ(record.FastTimes.size(), 1u);
        EXPECT_FALSE(store.getItem(Main::RECORD_SAVE).hasValue());
    }
}

}
