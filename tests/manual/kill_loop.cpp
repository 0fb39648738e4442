// Plays, deals and closes the real game (headless) in a child process that is killed (SIGKILL) at
// a random moment, round after round on one home, and checks the store after each round: every
// record opens, My Records never goes down and counts a win once, and the stored game is the
// one before the round or the one the round saved. Run by hand (not part of the test suite):
//   build/kill_loop [ROUNDS=200] [SEED=1] [MAX_KILL_MS=3000]
// It prints one line per failed check and a summary; the exit code is 1 when a check failed.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "Main.h"
#include "game/ComGameClear.h"
#include "game/GameScreen.h"
#include "game/GameSetting.h"
#include "game/InputText.h"
#include "game/QuorvaneButton.h"
#include "game/ScoreServerSetting.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/spider/SpiderSaveDocument.h"
#include "game/solitaire/spider/StatisticsView.h"
#include "game/solitaire/SpiderToolbarTouch.h"
#include "game/solitaire/spider/SpiderTesting.h"
#include "game/solitaire/spider/WonGame.h"
#include "game/ui/GpuRadioDialog.h"
#include "rt/fs/Directories.h"
#include "rt/store/LocalStore.h"
#include "rt/xml/Document.h"
#include "support/Harness.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using Spider = ComSpiderSolitaire;

const std::string EXPECTED_FILE = "expected-save";   // what the child's close is about to store

fs::path appFolder(const fs::path& home) { return home / rt::fs::Directories::DEFAULT_APPLICATION_ID; }

// playStatus() gives the bare status, while the store holds it wrapped like this. The wrapping
// must match the stored text byte for byte, because check() compares whole strings.
std::string envelope(const std::string& status) {
    return std::string(rt::xml::Document::DECLARATION) + "\n<data>" + status + "</data>";
}

void tapAt(testsupport::Harness& harness, rt::gpu::Point p) { harness.tap(float(p.x), float(p.y)); }

void tapCentre(testsupport::Harness& harness, const rt::gpu::DisplayObject& object) {
    const auto box = object.bounds(nullptr);
    harness.tap(float(box.x + box.width / 2), float(box.y + box.height / 2));
}

// One random action of a player on the game as it stands.
void act(testsupport::Harness& harness, Spider& spider, std::mt19937& rng) {
    // Whatever lies over the table is answered first, in this order, since a tap or drag meant for
    // the cards would not reach them. Each branch returns, so one call is at most one action.
    if (auto dialog = spider.radioDialog()) {
        dialog->setSelectedIndex(int(rng() % 3));
        dialog->hide();
        return;
    }
    if (const auto& clear = spider.comClear(); clear && clear->nameDialog() && clear->nameDialog()->btnOk()) {
        tapCentre(harness, *clear->nameDialog()->btnOk());
        return;
    }
    if (spider.closeButton()) {
        tapCentre(harness, *spider.closeButton());
        return;
    }
    if (spider.currentStep() == Spider::STEP_IDLE) {
        solitairetest::pressToolbarButton(harness, spider, Spider::TOOLBTN_NEW);
        return;
    }
    // In any other step the call does nothing and draws no random number; the frames stepped
    // afterwards let the game move on.
    if (spider.currentStep() != Spider::STEP_MAIN) return;
    const auto base = spider.baseSprite();
    const int pick = int(rng() % 12);
    // Of 12 picks, 0 starts a new game, 1 and 2 deal from the stock, and the rest drag a card.
    // With an empty stock, 1 and 2 fall through to a drag as well.
    if (pick == 0) {
        solitairetest::pressToolbarButton(harness, spider, Spider::TOOLBTN_NEW);   // abandons the game
    } else if (pick < 3 && !spider.stocks().empty()) {
        const auto& top = spider.stocks().back();
        tapAt(harness, base->localToGlobal({top->x(), top->y()}));
    } else if (const auto moves = spidertest::legalMoves(spider.game().table()); !moves.empty()) {
        const auto [id, to] = moves[rng() % moves.size()];
        const auto& card = spider.cards().at(size_t(id));
        const double height = spider.layoutPoint("cardSize").value_or(rt::gpu::Point{}).y;
        // Grabs the card 3 units below its top edge, the strip that stays visible when other cards
        // overlap it. A card 60 high at y 200 is taken at 200 - 30 + 3 = 173.
        const auto from = base->localToGlobal({card->x(), card->y() - height / 2 + 3});
        const auto& pile = spider.tableaus().at(size_t(to));
        const auto target = pile.empty() ? base->localToGlobal(spider.getTableauCardPos(to, 0).value())
                                         : base->localToGlobal({pile.back()->x(), pile.back()->y()});
        harness.drag({float(from.x), float(from.y)}, {float(target.x), float(target.y + height)});
    }
}

// The child: a start, some random actions a few frames apart, and the close.
int playRound(const fs::path& home, unsigned seed) {
    auto log = std::make_shared<std::ofstream>(home / "child.log");
    // std::endl flushes each line, so the log keeps what was traced before a SIGKILL. The stream
    // is held by a shared_ptr because the sink must be copyable and a file stream is not.
    rt::app::setTraceSink([log](const std::string& line) { *log << line.substr(0, 200) << std::endl; });
    rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID, home));
    ScoreServerSetting::timeoutMs = 500;
    std::mt19937 rng(seed);
    testsupport::Harness harness(360, 640, "en");
    Main main(harness.app());
    harness.step(16, 4);
    GameSetting::serverURL = "http://127.0.0.1:1/";   // offline: the exchange fails at once
    auto spider = std::dynamic_pointer_cast<Spider>(GameScreen::commands->getItem(0));
    if (!spider) return 3;
    const int actions = 5 + int(rng() % 40);
    for (int i = 0; i < actions && !harness.app().exiting(); ++i) {
        act(harness, *spider, rng);
        harness.step(16, 2 + int(rng() % 30));
    }
    // The temporary stream closes at the end of this statement, so the expectation is fully on
    // disk before deactivate() begins to store the game. The other order would let a kill leave a
    // new save with nothing to compare it with.
    std::ofstream(home / EXPECTED_FILE) << spider->playStatus();
    harness.deactivate();
    spider.reset();
    return 0;
}

struct Records {
    std::array<StatisticsData, 3> levels;
};

struct Totals {
    int rounds = 0, killed = 0, closed = 0, winsPlaced = 0, winsCounted = 0, gamesCounted = 0, saves = 0, failures = 0;
};

// Runs the rounds and keeps what must outlast one of them: the random generator, the home folder,
// the pending win and the totals. A round reads the store, may place a won game, runs the child
// and then compares the store with what was read.
class KillLoop {
public:
    KillLoop(unsigned seed, int maxKillMs) : _rng(seed), _maxKillMs(maxKillMs), _home(testpaths::scratchDir("kill_loop")) {}

    void round() {
        ++_totals.rounds;
        const Records before = records();
        // A won game is placed in about one round of four, and not while an earlier one is
        // pending. A pending win also skips this draw, so later random values depend on how the
        // kills fell and not on the seed alone.
        if (!_pendingWin && _rng() % 4 == 0) placeWin();
        // Read after placeWin(), so that a freshly placed win counts as the old game in check().
        const std::optional<std::string> oldSave = saveText();
        // A file left by an earlier round would otherwise pass as this round's expectation when
        // the child is killed before writing its own.
        fs::remove(_home / EXPECTED_FILE);

        // Output still buffered here would be copied into the child by fork() and could be printed
        // twice.
        std::fflush(nullptr);
        const unsigned childSeed = unsigned(_rng());
        const pid_t child = fork();
        // _exit skips the exit handlers and static destructors inherited from the parent;
        // playRound() has already destroyed its own objects when it returns.
        if (child == 0) _exit(playRound(_home, childSeed));
        const int killMs = int(_rng() % unsigned(_maxKillMs));
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(killMs);
        // waitpid gives 0 while the child runs. Polling every 2 ms notices a child that closes by
        // itself before the deadline, so the round need not wait out the full time.
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Decided by the status and not by having called kill(): a child that exits just before
        // the signal arrives still reports its normal exit and counts as closed.
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        killed ? ++_totals.killed : ++_totals.closed;
        // Catches a crash by another signal as well as the exit code 3 that playRound() returns
        // when it finds no game.
        if (!killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) fail("the child ended with status " + std::to_string(status));
        check(before, oldSave);
    }

    int finish() const {
        std::printf("rounds %d: killed %d, closed %d; won games placed %d, wins counted %d; games counted %d; "
                    "saved games seen %d; failed checks %d\n",
                    _totals.rounds, _totals.killed, _totals.closed, _totals.winsPlaced, _totals.winsCounted,
                    _totals.gamesCounted, _totals.saves, _totals.failures);
        return _totals.failures == 0 ? 0 : 1;
    }

private:
    rt::store::LocalStore store() const { return rt::store::LocalStore(appFolder(_home)); }

    std::optional<std::string> saveText() const {
        const auto item = store().getItem(Main::RECORD_SAVE);
        return item.hasValue() ? std::optional<std::string>(item.text()) : std::nullopt;
    }

    // Levels 1 to 3 go into slots 0 to 2. A level without a record keeps the initial
    // StatisticsData and is no failure; a record that is there but cannot be parsed is one.
    Records records() {
        Records r;
        const auto s = store();
        for (int level = 1; level <= 3; ++level) {
            const auto item = s.getItem(StatisticsView::recordName(level));
            if (item.hasValue() && !r.levels[size_t(level) - 1].loadFromXml(item.text())) fail("myrecord" + std::to_string(level) + " does not read");
        }
        return r;
    }

    // A stored game just past its winning move, told apart from the earlier ones by its time.
    void placeWin() {
        SpiderState state = _wonGame;
        // The time works as a tag: check() recognises the placed game by comparing its full text,
        // so two placed wins should differ.
        state.counters.time = 1000 + int(_rng() % 100000);
        _pendingWin = envelope(SpiderSaveDocument::write(state));
        if (!store().setItem(Main::RECORD_SAVE, *_pendingWin)) fail("cannot place the won game");
        ++_totals.winsPlaced;
    }

    void check(const Records& before, const std::optional<std::string>& oldSave) {
        const std::string round = "round " + std::to_string(_totals.rounds) + ": ";
        // Opening the store finishes a commit that the kill cut short; then every record opens.
        auto s = store();
        for (const auto& entry : fs::directory_iterator(appFolder(_home) / rt::store::LocalStore::RECORD_FOLDER_NAME)) {
            const std::string file = entry.path().filename().string();
            if (file.starts_with(".tmp-")) continue;   // an interrupted write's, removed at the next open
            // Record files are named by the hex codes of the record's name plus a four-character
            // ending. With the ending cut off, 6d79 is read in pairs as 0x6d and 0x79, giving
            // "my".
            const std::string hex = file.substr(0, file.size() - 4);
            std::string name;
            for (size_t i = 0; i + 1 < hex.size(); i += 2) name += char(std::stoi(hex.substr(i, 2), nullptr, 16));
            if (name == rt::store::LocalStore::JOURNAL_NAME) fail(round + "a commit is left unfinished after an open");
            else if (!s.getItem(name).hasValue()) fail(round + "record " + name + " does not open");
        }
        if (fs::exists(s.asideFolder())) fail(round + "a record was moved aside");

        const Records after = records();
        int played = 0, won = 0;
        for (size_t l = 0; l < 3; ++l) {
            const auto &a = after.levels[l], &b = before.levels[l];
            // Compared level by level, since a gain in one level could hide a loss in another if
            // only the sums were checked.
            if (a.GamesPlayed < b.GamesPlayed || a.GamesWon < b.GamesWon) fail(round + "My Records went down");
            played += a.GamesPlayed - b.GamesPlayed;
            won += a.GamesWon - b.GamesWon;
        }
        _totals.gamesCounted += played;
        const std::optional<std::string> save = saveText();
        // The win and the removal of its game must reach the store together. While the placed game
        // is still stored, no win may have been counted; once it is gone, exactly one must have
        // been. A kill before that point leaves the win pending for the next round.
        if (_pendingWin) {
            if (save == _pendingWin && won != 0) fail(round + "a win counted while its game is still stored");
            if (save != _pendingWin) {
                if (won != 1)
                    fail(round + "a won game left the store with " + std::to_string(won) + " wins counted; " +
                         (save ? "another game is stored" : "no game is stored") + ", " + std::to_string(played) + " games counted");
                _totals.winsCounted += won;
                _pendingWin.reset();
            }
        } else if (won != 0) {
            fail(round + std::to_string(won) + " wins counted with no won game stored");
        }

        std::ifstream in(_home / EXPECTED_FILE);
        const std::optional<std::string> expected =
            in ? std::optional<std::string>(std::string(std::istreambuf_iterator<char>(in), {})) : std::nullopt;
        // Two absent saves compare equal, so a round that began and ended without a stored game
        // passes here.
        const bool isOld = save == oldSave;
        // An empty expectation means that the close stores no game, so the save must then be
        // absent. Without an expectation file this outcome is ruled out.
        const bool isNew = expected && (expected->empty() ? !save : save == envelope(*expected));
        const bool ended = !save && played > 0;   // a counted game takes its stored game with it
        if (!isOld && !isNew && !ended) fail(round + "the stored game is neither the old one nor the new one");
        if (save) {
            ++_totals.saves;
            const auto reading = SpiderSaveDocument::read(*save);
            if (!reading.state) fail(round + "the stored game does not read: " + reading.problem);
        }
    }

    // Prints the child's log below the message. Each child starts the log afresh, so a failure
    // raised before the fork shows the log of the round before.
    void fail(const std::string& what) {
        ++_totals.failures;
        std::printf("%s\n", what.c_str());
        std::ifstream in(_home / "child.log");
        for (std::string line; std::getline(in, line);) std::printf("    child: %s\n", line.c_str());
    }

    std::mt19937 _rng;
    int _maxKillMs;
    fs::path _home;
    SpiderState _wonGame = spidertest::wonGameLastMove();
    // Set by placeWin() and cleared by check() once the store no longer holds this text; it can
    // span several rounds.
    std::optional<std::string> _pendingWin;
    Totals _totals;
};

}

int main(int argc, char** argv) {
    // The final 0 keeps a driver already set in the environment. The children inherit the
    // variable.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
    const unsigned seed = argc > 2 ? unsigned(std::atoi(argv[2])) : 1;
    // At least 1, because round() takes a remainder by this value and zero would be undefined.
    const int maxKillMs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3000;
    rt::app::setTraceSink([](const std::string&) {});
    KillLoop loop(seed, maxKillMs);
    for (int r = 0; r < rounds; ++r) loop.round();
    return loop.finish();
}
