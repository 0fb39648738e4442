#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "rt/store/StoredItem.h"

namespace rt::store {

// The encrypted per-application key-value store: one sealed file per record in the folder "store"
// of the application folder, under a random key made on first run and kept in a 0600 key file
// beside it. Every write replaces its record atomically, so a crash mid-write keeps the old record.
// Failures are results, never exceptions: reads say Unreadable, writes and removals say false.
class LocalStore {
public:
    static constexpr const char* KEY_FILE_NAME = "store.key";
    static constexpr const char* RECORD_FOLDER_NAME = "store";

    // Opens the store in an application folder, creating the folder and the key when missing.
    // A key file of the wrong size is left as it is: every record then reads as Unreadable and
    // nothing can be written, so no record is lost to a key that might still be restored.
    explicit LocalStore(const std::filesystem::path& applicationFolder);
    ~LocalStore();   // wipes the key from memory
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    bool isSupported() const;    // false when the crypto library or the folder is not usable

    StoredItem getItem(std::string_view name) const;
    bool setItem(std::string_view name, std::span<const uint8_t> bytes);
    bool setItem(std::string_view name, std::string_view text);   // the text's UTF-8 bytes
    bool removeItem(std::string_view name);                       // true also when there was no record

    std::filesystem::path recordPath(std::string_view name) const;   // the file that holds a record

private:
    enum class KeyState { Ready, Damaged, Unavailable };

    void openKey(const std::filesystem::path& keyFile);
    std::optional<std::vector<uint8_t>> unseal(const std::vector<uint8_t>& sealed, std::string_view name) const;
    bool writable(std::string_view name) const;

    std::filesystem::path _recordFolder;
    std::array<unsigned char, 32> _key{};
    KeyState _keyState = KeyState::Unavailable;
};

}
