#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rt/store/StoredItem.h"

namespace rt::store {

// The encrypted per-application key-value store: one sealed file per record in the folder "store"
// of the application folder, under a random key made on first run and kept in a 0600 key file
// beside it. Every write replaces its record atomically, so a crash mid-write keeps the old record.
// Nothing that cannot be read is destroyed: a record that does not open under the key is moved to
// the folder "store.unreadable" beside "store" before a new one takes its place, and a record that
// could not be read at all is never replaced or removed while this store is open.
// Changes to several records that must land together are committed as one: they are first
// written, sealed, to a journal record, and only then made; a store opened after a kill between
// the two makes the rest of them from the journal before anything is read.
// Failures are results, never exceptions: reads say Damaged or Unreadable, writes and removals false.
class LocalStore {
public:
    // One record's part of a commit: its new value, or its removal when there is none.
    struct Change {
        std::string name;
        std::optional<std::vector<uint8_t>> value;
    };

    static constexpr const char* KEY_FILE_NAME = "store.key";
    static constexpr const char* RECORD_FOLDER_NAME = "store";
    static constexpr const char* ASIDE_FOLDER_NAME = "store.unreadable";
    // The journal of a commit in progress: a record under a name that no caller may use.
    static constexpr const char* JOURNAL_NAME = "#commit";
    // Far above the largest record the game writes (a saved game of some tens of kilobytes): a file
    // over it is no record of ours, and reading it whole could hold the start for any length of time.
    static constexpr size_t MAX_RECORD_BYTES = size_t(16) << 20;

    // Opens the store in an application folder, creating the folder and the key when missing.
    // A key file of the wrong size, or one that cannot be read, is left as it is: every record then
    // reads as Unreadable and nothing can be written, so no record is lost to a key that might
    // still be restored.
    explicit LocalStore(const std::filesystem::path& applicationFolder);
    ~LocalStore();   // wipes the key from memory
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    bool isSupported() const;    // false when the crypto library or the folder is not usable

    StoredItem getItem(std::string_view name) const;
    bool setItem(std::string_view name, std::span<const uint8_t> bytes);
    bool setItem(std::string_view name, std::string_view text);   // the text's UTF-8 bytes
    bool removeItem(std::string_view name);                       // true also when there was no record
    // All the changes or none of them, also across a kill; false when none could be made.
    bool commit(const std::vector<Change>& changes);

    std::filesystem::path recordPath(std::string_view name) const;   // the file that holds a record
    std::filesystem::path asideFolder() const;                       // where records that do not open go

private:
    enum class KeyState { Ready, Damaged, Unavailable };

    void openKey(const std::filesystem::path& keyFile);
    StoredItem readRecord(std::string_view name) const;
    std::optional<std::vector<uint8_t>> unseal(const std::vector<uint8_t>& sealed, std::string_view name) const;
    bool writable(std::string_view name) const;
    bool clearWayFor(std::string_view name);
    bool moveAside(std::string_view name);
    void writeSealed(std::string_view name, std::span<const uint8_t> bytes);
    bool finishJournal();

    std::filesystem::path _recordFolder;
    std::array<unsigned char, 32> _key{};
    KeyState _keyState = KeyState::Unavailable;
    // Records that could not be read since the store was opened: the run goes on without them, so
    // writing over them would replace what the player had with what the run made up.
    mutable std::set<std::string, std::less<>> _unreadable;
    // A journal may still hold changes not made: until they are, no other write may overtake them.
    bool _journalPending = false;
};

}
