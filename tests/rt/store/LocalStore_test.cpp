/*
 * Drives a folder-backed store of named, sealed records from two sides: through its calls, and
 * through the files on disk, which the tests damage, replace or link elsewhere between calls. A
 * read ends as Value, Missing, Damaged (the content does not open, and the next write or removal
 * moves it aside) or Unreadable (the record or the key could not be used, and changes are
 * refused). Opening is a step under test too, as it makes a lost key, clears leftovers and
 * finishes a pending journal, so many tests end one store's scope and open another on the same
 * folder. Two tests fork a child and kill it during its writes.
 */
#include "rt/store/LocalStore.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "rt/app/Application.h"
#include "support/TestPaths.h"

using rt::store::LocalStore;
using rt::store::StoredItem;
using Status = rt::store::StoredItem::Status;

namespace {

// A file that cannot be opened gives an empty vector, because the iterator of a failed stream
// equals the end iterator at once; a missing file and an empty one look the same here.
std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes straight into the file at the path, past the store, which is how the tests plant damage.
// Truncation matters when the new bytes are shorter: without it the tail of the old record would
// stay behind.
void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> filled(size_t size, uint8_t value) {
    // Parentheses pick the constructor that takes a count and a value; braces would ask for a list
    // of two elements.
    return std::vector<uint8_t>(size, value);
}

// The store's traces while it lives.
struct TraceLog {
    // The sink holds the address of this object, so the object must stay where it is. Declare it
    // before the store: it then hears what the store says while opening, and is destroyed after
    // it.
    TraceLog() { rt::app::setTraceSink([this](const std::string& line) { lines.push_back(line); }); }
    ~TraceLog() { rt::app::setTraceSink(nullptr); }
    // A copy would not be the object the sink writes to, and its destructor would switch the sink
    // off while the first one still needs it.
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;
    std::vector<std::string> lines;
};

// Compares by content and not by file name, in no particular order. A multiset is needed because
// the same bytes can go aside more than once. The folder must exist, or the directory iterator
// throws, so call this only after something has been moved.
std::multiset<std::vector<uint8_t>> asideContents(const LocalStore& store) {
    std::multiset<std::vector<uint8_t>> contents;
    for (const auto& entry : std::filesystem::directory_iterator(store.asideFolder())) contents.insert(readFile(entry.path()));
    return contents;
}

}

TEST(LocalStore, RecordsSurviveReopening) {
    const auto dir = testpaths::scratchDir("store_round_trip");
    {
        // The inner scope ends this store, so that the reads further down come from a second one
        // that knows only what is on disk.
        LocalStore store(dir);
        ASSERT_TRUE(store.isSupported());
        EXPECT_EQ(store.getItem("setting").status, Status::Missing);
        EXPECT_TRUE(store.setItem("setting", "<?xml version=\"1.0\"?>\n<data><BGM>true</BGM></data>"));
        EXPECT_TRUE(store.setItem("save", std::vector<uint8_t>{0, 1, 2, 255}));
        EXPECT_TRUE(store.setItem("save", std::vector<uint8_t>{7}));
        // An empty value is still a value: it must come back as Value with no bytes, and not as
        // Missing.
        EXPECT_TRUE(store.setItem("game", ""));
    }
    LocalStore store(dir);
    const auto setting = store.getItem("setting");
    ASSERT_TRUE(setting.hasValue());
    EXPECT_EQ(setting.text(), "<?xml version=\"1.0\"?>\n<data><BGM>true</BGM></data>");
    EXPECT_EQ(store.getItem("save").bytes, std::vector<uint8_t>{7});
    const auto game = store.getItem("game");
    EXPECT_EQ(game.status, Status::Value);
    EXPECT_TRUE(game.bytes.empty());

    EXPECT_TRUE(store.removeItem("save"));
    // Removing a record that is already gone counts as success, so callers need not check first.
    EXPECT_TRUE(store.removeItem("save"));
    EXPECT_EQ(store.getItem("save").status, Status::Missing);
}

TEST(LocalStore, NamesWithOddCharactersAreDistinctRecords) {
    LocalStore store(testpaths::scratchDir("store_names"));
    // The length 10 keeps the part behind the NUL, which would otherwise end the string at "nul".
    // The two long names differ only in their last character and exceed the 255 bytes that common
    // file systems allow for a file name, so neither using a name as it is nor cutting it short
    // would pass.
    const std::vector<std::string> names = {"myrecord1", "MyRecord1", "a/b", "../x", "/etc/passwd", ".", "..",
                                            " ", "日本語", std::string("nul\0inside", 10), std::string(300, 'n'),
                                            std::string(300, 'n') + "x"};
    // All names are written before the first is read: if two of them shared a file, the earlier
    // one would return the later one's number.
    for (size_t i = 0; i < names.size(); ++i) ASSERT_TRUE(store.setItem(names[i], "value " + std::to_string(i)));
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(store.getItem(names[i]).text(), "value " + std::to_string(i));

    // The empty name is the one that is refused; reading it reports Missing and not an error.
    EXPECT_FALSE(store.setItem("", "x"));
    EXPECT_EQ(store.getItem("").status, Status::Missing);
    for (const auto& entry : std::filesystem::directory_iterator(testpaths::scratchDir("store_names"))) {
        EXPECT_TRUE(entry.path().filename() == "store" || entry.path().filename() == "store.key") << entry.path();
    }
}

TEST(LocalStore, KeyFileIsPrivateAndRecordsAreSealed) {
    const auto dir = testpaths::scratchDir("store_key");
    LocalStore store(dir);
    ASSERT_TRUE(store.setItem("handle", "PlainTextName"));

    struct stat info {};
    ASSERT_EQ(::stat((dir / LocalStore::KEY_FILE_NAME).c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries; what remains must be read and
    // write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);

    const auto sealed = readFile(store.recordPath("handle"));
    const std::string needle = "PlainTextName";
    // std::search returns the end of the range when the text is not found, so equality here means
    // that the value does not stand in the file in plain form.
    EXPECT_EQ(std::search(sealed.begin(), sealed.end(), needle.begin(), needle.end()), sealed.end());

    ASSERT_TRUE(store.setItem("handle", "PlainTextName"));
    EXPECT_NE(readFile(store.recordPath("handle")), sealed) << "each write takes a fresh nonce";
}

// Every damaged record that a write replaces is kept, byte for byte, beside the record folder.
TEST(LocalStore, DamagedRecordsGoAsideBeforeANewWrite) {
    const auto dir = testpaths::scratchDir("store_tamper");
    const TraceLog traces;
    LocalStore store(dir);
    ASSERT_TRUE(store.setItem("victim", "some value"));
    ASSERT_TRUE(store.setItem("other", "other value"));
    const auto good = readFile(store.recordPath("victim"));

    // Guards the edits below, which touch index 48 and cut after 30 bytes.
    ASSERT_GT(good.size(), 50u);
    auto flippedBody = good;
    flippedBody[48] ^= 0x01;
    auto flippedNonce = good;
    flippedNonce[5] ^= 0x80;
    auto wrongMagic = good;
    wrongMagic[0] = 'X';
    // The last entry is an intact file under the wrong name. It must count as damaged too, so a
    // record is bound to its name and not just to the key.
    const std::pair<const char*, std::vector<uint8_t>> damages[] = {
        {"flipped body", flippedBody},
        {"flipped nonce", flippedNonce},
        {"wrong magic", wrongMagic},
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
        {"empty", {}},
        {"another record's file", readFile(store.recordPath("other"))},
    };
    std::multiset<std::vector<uint8_t>> expectedAside;
    for (const auto& [what, bytes] : damages) {
        // From the second round on, this overwrites the good record of the round before. That one
        // never goes aside, which leaves exactly one kept file for each damage.
        writeFile(store.recordPath("victim"), bytes);
        EXPECT_EQ(store.getItem("victim").status, Status::Damaged) << what;
        EXPECT_TRUE(store.setItem("victim", what)) << what;
        EXPECT_EQ(store.getItem("victim").text(), what);
        expectedAside.insert(bytes);
    }
    EXPECT_EQ(store.getItem("other").text(), "other value");
    EXPECT_EQ(asideContents(store), expectedAside);

    writeFile(store.recordPath("victim"), flippedBody);
    EXPECT_TRUE(store.removeItem("victim"));
    EXPECT_EQ(store.getItem("victim").status, Status::Missing);
    // The same bytes went aside once in the loop and once now, so an earlier kept file must not be
    // overwritten by an equal one.
    EXPECT_EQ(asideContents(store).count(flippedBody), 2u) << "a removal keeps what it cannot read too";
    // Six writes in the loop and one removal each moved a file: 6 + 1 = 7 lines.
    EXPECT_EQ(std::count_if(traces.lines.begin(), traces.lines.end(), [](const std::string& line) { return line.starts_with("record that does not open moved aside to "); }),
              7);
}

// A key made afresh, or one garbled in place, cannot open the old records: they are kept aside.
TEST(LocalStore, RecordsUnderALostOrGarbledKeyAreKeptAside) {
    // The garbled key keeps the right size of 32 bytes, so it is accepted as a key and the records
    // merely fail to open. A key of another size is a different case, with its own test.
    const std::pair<const char*, std::function<void(const std::filesystem::path&)>> losses[] = {
        {"lost", [](const std::filesystem::path& key) { std::filesystem::remove(key); }},
        {"garbled", [](const std::filesystem::path& key) { writeFile(key, filled(32, 0x5A)); }},
    };
    for (const auto& [what, lose] : losses) {
        const auto dir = testpaths::scratchDir(std::string("store_key_") + what);
        {
            LocalStore store(dir);
            ASSERT_TRUE(store.setItem("setting", "old setting"));
            ASSERT_TRUE(store.setItem("save", "old game"));
        }
        // The sealed bytes must be taken now, since the later write and removal move them out of
        // the record's path. The temporary stores serve only to give the path.
        const auto oldSetting = readFile(LocalStore(dir).recordPath("setting"));
        const auto oldSave = readFile(LocalStore(dir).recordPath("save"));
        lose(dir / LocalStore::KEY_FILE_NAME);

        LocalStore store(dir);
        EXPECT_TRUE(std::filesystem::exists(dir / LocalStore::KEY_FILE_NAME)) << what;
        // Damaged and not Unreadable: there is a usable key, it just does not fit, so writing may
        // go on once the old bytes are kept.
        EXPECT_EQ(store.getItem("setting").status, Status::Damaged) << what;
        EXPECT_TRUE(store.setItem("setting", "new")) << what;
        EXPECT_TRUE(store.removeItem("save")) << what;
        EXPECT_EQ(store.getItem("setting").text(), "new");
        EXPECT_EQ(asideContents(store), (std::multiset<std::vector<uint8_t>>{oldSetting, oldSave})) << what;
        EXPECT_EQ(store.asideFolder().parent_path(), dir);
    }
}

// The system failing a read says nothing of the record: it is left exactly as it is for the whole
// time the store is open, even should it become readable meanwhile.
TEST(LocalStore, RecordThatCannotBeReadIsNeverReplacedWhileOpen) {
    const auto dir = testpaths::scratchDir("store_io_error");
    const TraceLog traces;
    LocalStore store(dir);
    // This record also supplies the readable file that is copied over "setting" further down.
    ASSERT_TRUE(store.setItem("good", "value"));
    // Reading a process's memory at offset 0 fails with an I/O error, whoever the reader is.
    for (const char* name : {"setting", "save"}) std::filesystem::create_symlink("/proc/self/mem", store.recordPath(name));

    const auto setting = store.getItem("setting");
    EXPECT_EQ(setting.status, Status::Unreadable);
    EXPECT_NE(setting.problem.find("Input/output error"), std::string::npos) << setting.problem;
    EXPECT_FALSE(store.setItem("setting", "defaults"));
    EXPECT_FALSE(store.removeItem("save")) << "refused also when it was never read before";
    // The links themselves are checked, since a write that renamed a new file into place would
    // have replaced them.
    EXPECT_EQ(std::filesystem::read_symlink(store.recordPath("setting")), "/proc/self/mem");
    EXPECT_EQ(std::filesystem::read_symlink(store.recordPath("save")), "/proc/self/mem");

    std::filesystem::remove(store.recordPath("setting"));
    std::filesystem::copy_file(store.recordPath("good"), store.recordPath("setting"));
    // The path now holds an ordinary file, yet the refusal stands: the store remembers the failed
    // read until it is closed.
    EXPECT_FALSE(store.setItem("setting", "defaults"));
    // Must come before the next line: the copied file belongs to "good", so the new store finds it
    // damaged under "setting" and may move it aside.
    EXPECT_FALSE(std::filesystem::exists(store.asideFolder()));
    EXPECT_TRUE(LocalStore(dir).setItem("setting", "next run"));
    EXPECT_EQ(traces.lines.at(1), "record left as it is, it could not be read: " + store.recordPath("setting").string());
}

// Nothing that stands in a record's place can hold up the start or take all memory: a FIFO, a
// device, a folder or a huge file reads at once as damaged and goes aside on the next write.
TEST(LocalStore, SpecialAndHugeFilesReadAsDamagedWithoutBlocking) {
    const auto dir = testpaths::scratchDir("store_special");
    LocalStore store(dir);
    const std::pair<const char*, std::function<void(const std::filesystem::path&)>> fakes[] = {
        {"fifo", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"link to /dev/zero", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
        {"50 MB", [](const std::filesystem::path& p) {
             writeFile(p, {});
             // Growing the file by its size alone writes no data: 50 << 20 is 52,428,800 bytes,
             // mostly or wholly a hole on file systems that support them.
             std::filesystem::resize_file(p, 50 << 20);
         }},
        {"one byte too many", [](const std::filesystem::path& p) {
             writeFile(p, {});
             // The smallest size over the limit, to pin down the boundary itself.
             std::filesystem::resize_file(p, LocalStore::MAX_RECORD_BYTES + 1);
         }},
    };
    for (const auto& [what, make] : fakes) {
        const std::string name = std::string("record ") + what;
        const auto path = store.recordPath(name);
        make(path);
        // The read runs on its own thread so that a blocked one shows up as a timeout. It still
        // has to be freed afterwards, because both get() and the destructor of this future wait
        // for the thread.
        auto reading = std::async(std::launch::async, [&] { return store.getItem(name); });
        if (reading.wait_for(std::chrono::seconds(3)) == std::future_status::timeout) {
            ADD_FAILURE() << what << ": the read blocks";
            ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));   // a writer that leaves at once frees the reader
        }
        const auto item = reading.get();
        EXPECT_EQ(item.status, Status::Damaged) << what;
        EXPECT_FALSE(item.problem.empty()) << what;
        EXPECT_TRUE(store.setItem(name, "real")) << what;
        EXPECT_EQ(store.getItem(name).text(), "real") << what;
    }
    // One entry for each fake. They are only counted, as asideContents would read the link to
    // /dev/zero without end.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(store.asideFolder()), {}), 5);
}

// The key's first write, killed after its temporary file was made, leaves that file behind.
TEST(LocalStore, LeftoversOfAnInterruptedKeyWriteAreCleared) {
    const auto dir = testpaths::scratchDir("store_key_leftover");
    std::filesystem::create_directories(dir);
    // Half the 32 bytes of a full key, as a write cut short would leave it, and in the key's own
    // folder instead of the record folder.
    writeFile(dir / ".tmp-Ab12Cd", filled(16, 1));
    LocalStore store(dir);
    EXPECT_TRUE(store.setItem("setting", "x"));
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".tmp-")) << entry.path();
    }
}

TEST(LocalStore, KeyOfTheWrongSizeIsKeptAndBlocksWrites) {
    const auto dir = testpaths::scratchDir("store_bad_key");
    {
        LocalStore store(dir);
        ASSERT_TRUE(store.setItem("setting", "kept"));
    }
    const auto keyFile = dir / LocalStore::KEY_FILE_NAME;
    auto key = readFile(keyFile);
    // One byte more than a key has. The store can neither use it nor tell what it was, so it must
    // not make a new one in its place.
    key.push_back(0);
    writeFile(keyFile, key);

    {
        LocalStore store(dir);
        EXPECT_TRUE(store.isSupported());
        EXPECT_EQ(store.getItem("setting").status, Status::Unreadable);
        // That a record does not exist can be told without a key, so this is Missing even now.
        EXPECT_EQ(store.getItem("never written").status, Status::Missing);
        EXPECT_FALSE(store.setItem("setting", "lost"));
        EXPECT_FALSE(store.removeItem("setting"));
    }
    EXPECT_EQ(readFile(keyFile), key);

    // With the key back to its 32 bytes the old value opens again, which shows that the refused
    // write and removal left the record file alone.
    key.pop_back();
    writeFile(keyFile, key);
    EXPECT_EQ(LocalStore(dir).getItem("setting").text(), "kept");
}

TEST(LocalStore, UnusableFolderIsNotSupported) {
    const auto dir = testpaths::scratchDir("store_unusable");
    // An ordinary file stands where the folder should go. Unlike missing permissions, this stops a
    // process running as root as well.
    writeFile(dir / "app", {1});
    LocalStore store(dir / "app");
    EXPECT_FALSE(store.isSupported());
    EXPECT_FALSE(store.setItem("setting", "x"));
    EXPECT_EQ(store.getItem("setting").status, Status::Missing);
}

// A writer killed at any moment leaves either the old record or a new one, always whole.
TEST(LocalStore, KilledWriterLeavesAWholeRecord) {
    const auto dir = testpaths::scratchDir("store_kill");
    // 4 << 20 is 4,194,304 bytes, large enough for a write to take a while and for the kill to
    // land inside one.
    constexpr size_t SIZE = 4 << 20;
    const auto oldValue = filled(SIZE, 'o');
    ASSERT_TRUE(LocalStore(dir).setItem("save", oldValue));

    // The fixed seed repeats the same delays on each run; where in a write the kill lands still
    // depends on timing.
    std::mt19937 random(12345);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int round = 0; round < 25 && std::chrono::steady_clock::now() < deadline; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Bounded, so an orphan stops by itself should the test die before killing it.
            LocalStore store(dir);
            // Each value is one letter repeated, from 'a' to 'z' and round again (n = 27 gives
            // 'b'), so a record mixed from two writes would show as unequal bytes.
            for (int n = 0; n < 2000; ++n) store.setItem("save", filled(SIZE, static_cast<uint8_t>('a' + n % 26)));
            ::_exit(0);
        }
        // Waits 0 to 39,999 microseconds, so some kills can come while the child is still opening
        // the store.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        ::kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the record is read, or it could still be writing. What it
        // left behind is the old record for the next round.
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        const auto item = LocalStore(dir).getItem("save");
        ASSERT_EQ(item.status, Status::Value) << "round " << round;
        ASSERT_EQ(item.bytes.size(), SIZE);
        EXPECT_TRUE(std::all_of(item.bytes.begin(), item.bytes.end(), [&](uint8_t b) { return b == item.bytes[0]; }))
            << "round " << round;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir / LocalStore::RECORD_FOLDER_NAME)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".tmp-")) << "leftovers are cleared on opening";
    }
}

// A commit makes all its changes or none: a kill after its journal is written leaves the rest to
// the next open, which makes them before anything is read; a record that a single write would
// refuse refuses the whole commit.
TEST(LocalStore, CommitMakesAllItsChangesOrNoneAcrossAKill) {
    const auto dir = testpaths::scratchDir("store_commit");
    {
        LocalStore store(dir);
        ASSERT_TRUE(store.setItem("record", "old record"));
        ASSERT_TRUE(store.setItem("game", "old game"));
    }
    // One change of each kind: replace, remove and add. An absent value means removal, while an
    // empty vector stores an empty record.
    const std::vector<LocalStore::Change> changes = {{"record", std::vector<uint8_t>{'n', 'e', 'w'}}, {"game", std::nullopt},
                                                     {"added", std::vector<uint8_t>{}}};
    // Empties the output buffers before the fork, so that the child holds no copy of pending text
    // that could be printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The trace line is the signal that the journal is on disk and the changes are still to
        // come. The child kills itself inside the sink, so the moment is exact and needs no
        // timing.
        rt::app::setTraceSink([](const std::string& line) {
            if (line == "committed together: 3 records") raise(SIGKILL);
        });
        LocalStore(dir).commit(changes);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // If the trace line changed its wording, the child would finish normally and the checks below
    // would pass without any recovery; this assertion stops that.
    ASSERT_TRUE(WIFSIGNALED(status)) << "killed between the journal and the changes";
    LocalStore store(dir);
    EXPECT_FALSE(std::filesystem::exists(store.recordPath(LocalStore::JOURNAL_NAME)));
    EXPECT_EQ(store.getItem("record").text(), "new");
    EXPECT_EQ(store.getItem("game").status, Status::Missing);
    EXPECT_EQ(store.getItem("added").status, Status::Value);
    // The journal lies among the records under a name of its own, so that name is closed to
    // callers.
    EXPECT_FALSE(store.setItem(LocalStore::JOURNAL_NAME, "anything"));

    std::filesystem::create_symlink("/proc/self/mem", store.recordPath("stuck"));
    EXPECT_EQ(store.getItem("stuck").status, Status::Unreadable);
    // "record" comes first in the list and could be written alone, but it must keep its value: the
    // commit has to look at all its records before it changes one.
    EXPECT_FALSE(store.commit({{"record", std::vector<uint8_t>{'x'}}, {"stuck", std::nullopt}}));
    EXPECT_EQ(store.getItem("record").text(), "new");
}

// A journal that does not open was never a whole commit: it goes aside and changes nothing.
TEST(LocalStore, DamagedJournalGoesAsideAndChangesNothing) {
    const auto dir = testpaths::scratchDir("store_journal_damaged");
    {
        LocalStore store(dir);
        ASSERT_TRUE(store.setItem("record", "kept"));
        // Written directly, since setItem refuses this name. The store is already open, so it is
        // the next opening that meets the journal.
        writeFile(store.recordPath(LocalStore::JOURNAL_NAME), filled(64, 0x51));
    }
    LocalStore store(dir);
    EXPECT_EQ(store.getItem("record").text(), "kept");
    EXPECT_FALSE(std::filesystem::exists(store.recordPath(LocalStore::JOURNAL_NAME)));
    EXPECT_EQ(asideContents(store), (std::multiset<std::vector<uint8_t>>{filled(64, 0x51)}));
}
