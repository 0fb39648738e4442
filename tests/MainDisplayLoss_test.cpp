/*
 * Runs the built game as a separate process under its own X server and checks that play is saved
 * when the session ends from outside. The constructor writes a stored game into a scratch home;
 * start() launches Xvfb and then the game on that home, and waits until the game's log shows it in
 * play. A test then kills the server or signals the game, collects the exit status with end(), and
 * only then reads the record back, so that the game has finished writing it.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Main.h"
#include "game/solitaire/spider/SpiderGame.h"
#include "game/solitaire/spider/SpiderSaveDocument.h"
#include "game/solitaire/spider/SpiderTesting.h"
#include "rt/fs/Directories.h"
#include "rt/store/LocalStore.h"
#include "rt/xml/Document.h"
#include "support/TestPaths.h"

extern char** environ;

namespace {

constexpr int STORED_TIME = 5000;

// The child gets exactly the given environment, nothing inherited; its stdout is dropped and its
// stderr goes to the log that start() polls. The pointer arrays borrow from args and environment
// and end in null, as exec requires. Returns -1 on failure.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& environment, const std::filesystem::path& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The game binary under a display of its own, started on a stored game whose play time is
// STORED_TIME, and run until its game has been in play for a while.
class DisplayLossTest : public ::testing::Test {
protected:
    DisplayLossTest() : home(testpaths::scratchDir("display_loss")) {
        SpiderGame game(spidertest::seededSource(7));
        game.newDeal(1);
        SpiderState state = game.state();
        state.counters.time = STORED_TIME;
        const std::string record = std::string(rt::xml::Document::DECLARATION) + "\n<data>" + SpiderSaveDocument::write(state) + "</data>";
        EXPECT_TRUE(store().setItem(Main::RECORD_SAVE, record));
    }
    ~DisplayLossTest() override {
        // The pid > 0 test matters: kill(-1) would signal every process the user may reach. With
        // WNOHANG, 0 means still running; a child that has exited is reaped by that call and not
        // signalled.
        for (pid_t pid : {game, xvfb})
            if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
    }

    rt::store::LocalStore store() const { return rt::store::LocalStore(home / rt::fs::Directories::DEFAULT_APPLICATION_ID); }

    void start() {
        // A number from 200 to 699 taken from the process id, 12345 giving :545, keeps concurrent
        // test runs mostly apart.
        const std::string display = ":" + std::to_string(200 + getpid() % 500);
        xvfb = spawn({"Xvfb", display, "-screen", "0", "800x1000x24", "-nolisten", "tcp"}, {"PATH=/usr/bin:/bin"}, home / "xvfb.log");
        ASSERT_GT(xvfb, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::vector<std::string> environment = {"DISPLAY=" + display, "XDG_DATA_HOME=" + home.string(), "HOME=" + home.string(),
                                                "SPIDER_ASSET_DIR=" + testpaths::assetDir().string(), "SDL_AUDIODRIVER=dummy"};
        const auto binary = std::filesystem::path(TEST_BINARY_DIR).parent_path() / "spider";
        game = spawn({binary.string()}, environment, home / "game.log");
        ASSERT_GT(game, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (readText(home / "game.log").find("started game") == std::string::npos) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << readText(home / "game.log");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Without this wait the saved time could still equal STORED_TIME, and the tests' strict
        // comparison would fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));   // the play timer runs
    }

    // How the game ended, and the stored game's time.
    int end() {
        int status = 0;
        waitpid(game, &status, 0);
        // Already reaped, so the destructor must not touch this pid, which the system may give to
        // another process.
        game = -1;
        return status;
    }
    int storedTime() {
        const auto read = SpiderSaveDocument::read(store().getItem(Main::RECORD_SAVE).text());
        EXPECT_TRUE(read.state) << read.problem;
        return read.state ? read.state->counters.time : -1;
    }

    std::filesystem::path home;
    pid_t xvfb = -1;
    pid_t game = -1;
};

TEST_F(DisplayLossTest, AnXServerThatGoesAwaySavesTheGameInPlay) {
    start();
    kill(xvfb, SIGKILL);
    waitpid(xvfb, nullptr, 0);
    xvfb = -1;
    const int status = end();
    // A lost display ends in exit code 1, a hangup signal in 0; WIFEXITED rules out death by
    // signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << readText(home / "game.log");
    EXPECT_NE(readText(home / "game.log").find("display connection lost"), std::string::npos);
    EXPECT_GT(storedTime(), STORED_TIME);
}

TEST_F(DisplayLossTest, SighupSavesTheGameInPlayAsSigtermDoes) {
    start();
    // Unhandled, SIGHUP would terminate the process and WIFEXITED would be false.
    kill(game, SIGHUP);
    const int status = end();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << readText(home / "game.log");
    EXPECT_GT(storedTime(), STORED_TIME);
}

}
