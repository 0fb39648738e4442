#include "rt/store/LocalStore.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "support/TestPaths.h"

using rt::store::LocalStore;
using rt::store::StoredItem;
using Status = rt::store::StoredItem::Status;

namespace {

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> filled(size_t size, uint8_t value) {
    return std::vector<uint8_t>(size, value);
}

}

TEST(LocalStore, RecordsSurviveReopening) {
    const auto dir = testpaths::scratchDir("store_round_trip");
    {
        LocalStore store(dir);
        ASSERT_TRUE(store.isSupported());
        EXPECT_EQ(store.getItem("setting").status, Status::Missing);
        EXPECT_TRUE(store.setItem("setting", "<?xml version=\"1.0\"?>\n<data><BGM>true</BGM></data>"));
        EXPECT_TRUE(store.setItem("save", std::vector<uint8_t>{0, 1, 2, 255}));
        EXPECT_TRUE(store.setItem("save", std::vector<uint8_t>{7}));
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
    EXPECT_TRUE(store.removeItem("save"));
    EXPECT_EQ(store.getItem("save").status, Status::Missing);
}

TEST(LocalStore, NamesWithOddCharactersAreDistinctRecords) {
    LocalStore store(testpaths::scratchDir("store_names"));
    const std::vector<std::string> names = {"myrecord1", "MyRecord1", "a/b", "../x", "/etc/passwd", ".", "..",
                                            " ", "日本語", std::string("nul\0inside", 10), std::string(300, 'n'),
                                            std::string(300, 'n') + "x"};
    for (size_t i = 0; i < names.size(); ++i) ASSERT_TRUE(store.setItem(names[i], "value " + std::to_string(i)));
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(store.getItem(names[i]).text(), "value " + std::to_string(i));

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
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);

    const auto sealed = readFile(store.recordPath("handle"));
    const std::string needle = "PlainTextName";
    EXPECT_EQ(std::search(sealed.begin(), sealed.end(), needle.begin(), needle.end()), sealed.end());

    ASSERT_TRUE(store.setItem("handle", "PlainTextName"));
    EXPECT_NE(readFile(store.recordPath("handle")), sealed) << "each write takes a fresh nonce";
}

TEST(LocalStore, TamperedRecordsReadAsUnreadable) {
    const auto dir = testpaths::scratchDir("store_tamper");
    LocalStore store(dir);
    ASSERT_TRUE(store.setItem("victim", "some value"));
    ASSERT_TRUE(store.setItem("other", "other value"));
    const auto good = readFile(store.recordPath("victim"));

    ASSERT_GT(good.size(), 50u);
    auto flippedBody = good;
    flippedBody[48] ^= 0x01;
    auto flippedNonce = good;
    flippedNonce[5] ^= 0x80;
    auto wrongMagic = good;
    wrongMagic[0] = 'X';
    const std::pair<const char*, std::vector<uint8_t>> damages[] = {
        {"flipped body", flippedBody},
        {"flipped nonce", flippedNonce},
        {"wrong magic", wrongMagic},
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
        {"empty", {}},
        {"another record's file", readFile(store.recordPath("other"))},
    };
    for (const auto& [what, bytes] : damages) {
        writeFile(store.recordPath("victim"), bytes);
        EXPECT_EQ(store.getItem("victim").status, Status::Unreadable) << what;
    }
    EXPECT_EQ(store.getItem("other").text(), "other value");
    EXPECT_TRUE(store.setItem("victim", "fresh"));
    EXPECT_EQ(store.getItem("victim").text(), "fresh");
}

TEST(LocalStore, LostKeyIsMadeAfreshAndOldRecordsReadAsUnreadable) {
    const auto dir = testpaths::scratchDir("store_lost_key");
    {
        LocalStore store(dir);
        ASSERT_TRUE(store.setItem("setting", "old"));
    }
    std::filesystem::remove(dir / LocalStore::KEY_FILE_NAME);
    LocalStore store(dir);
    EXPECT_TRUE(std::filesystem::exists(dir / LocalStore::KEY_FILE_NAME));
    EXPECT_EQ(store.getItem("setting").status, Status::Unreadable);
    EXPECT_TRUE(store.setItem("setting", "new"));
    EXPECT_EQ(store.getItem("setting").text(), "new");
}

TEST(LocalStore, KeyOfTheWrongSizeIsKeptAndBlocksWrites) {
    const auto dir = testpaths::scratchDir("store_bad_key");
    {
        LocalStore store(dir);
        ASSERT_TRUE(store.setItem("setting", "kept"));
    }
    const auto keyFile = dir / LocalStore::KEY_FILE_NAME;
    auto key = readFile(keyFile);
    key.push_back(0);
    writeFile(keyFile, key);

    {
        LocalStore store(dir);
        EXPECT_TRUE(store.isSupported());
        EXPECT_EQ(store.getItem("setting").status, Status::Unreadable);
        EXPECT_EQ(store.getItem("never written").status, Status::Missing);
        EXPECT_FALSE(store.setItem("setting", "lost"));
        EXPECT_FALSE(store.removeItem("setting"));
    }
    EXPECT_EQ(readFile(keyFile), key);

    key.pop_back();
    writeFile(keyFile, key);
    EXPECT_EQ(LocalStore(dir).getItem("setting").text(), "kept");
}

TEST(LocalStore, UnusableFolderIsNotSupported) {
    const auto dir = testpaths::scratchDir("store_unusable");
    writeFile(dir / "app", {1});
    LocalStore store(dir / "app");
    EXPECT_FALSE(store.isSupported());
    EXPECT_FALSE(store.setItem("setting", "x"));
    EXPECT_EQ(store.getItem("setting").status, Status::Missing);
}

// A writer killed at any moment leaves either the old record or a new one, always whole.
TEST(LocalStore, KilledWriterLeavesAWholeRecord) {
    const auto dir = testpaths::scratchDir("store_kill");
    constexpr size_t SIZE = 4 << 20;
    const auto oldValue = filled(SIZE, 'o');
    ASSERT_TRUE(LocalStore(dir).setItem("save", oldValue));

    std::mt19937 random(12345);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int round = 0; round < 25 && std::chrono::steady_clock::now() < deadline; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Bounded, so an orphan stops by itself should the test die before killing it.
            LocalStore store(dir);
            for (int n = 0; n < 2000; ++n) store.setItem("save", filled(SIZE, static_cast<uint8_t>('a' + n % 26)));
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        ::kill(child, SIGKILL);
        int status = 0;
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
