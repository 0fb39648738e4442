#include "rt/store/LocalStore.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <sodium.h>
#include <string>
#include <vector>

#include "rt/fs/AtomicFile.h"

namespace rt::store {

namespace {

static_assert(crypto_secretbox_KEYBYTES == 32, "the key array holds a secretbox key");

// A record file: magic, nonce, then the sealed box of (name length, name, value). The name is
// sealed with the value so that a record file copied under another name does not read back.
constexpr std::array<unsigned char, 4> MAGIC = {'Q', 'S', 'R', '1'};
constexpr size_t HEADER_SIZE = MAGIC.size() + crypto_secretbox_NONCEBYTES;
constexpr size_t NAME_LENGTH_SIZE = 4;
constexpr size_t LONGEST_HEX_NAME = 100;   // longer names are hashed to stay within file-name limits

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::string toHex(std::span<const unsigned char> bytes) {
    std::string hex(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
    hex.pop_back();
    return hex;
}

std::span<const unsigned char> bytesOf(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

std::string recordFileName(std::string_view name) {
    if (name.size() <= LONGEST_HEX_NAME) return toHex(bytesOf(name)) + ".rec";
    std::array<unsigned char, crypto_generichash_BYTES> digest{};
    crypto_generichash(digest.data(), digest.size(), bytesOf(name).data(), name.size(), nullptr, 0);
    return "long-" + toHex(digest) + ".rec";
}

std::vector<unsigned char> plainRecord(std::string_view name, std::span<const uint8_t> value) {
    std::vector<unsigned char> plain(NAME_LENGTH_SIZE);
    const auto length = static_cast<uint32_t>(name.size());
    for (size_t i = 0; i < NAME_LENGTH_SIZE; ++i) plain[i] = static_cast<unsigned char>(length >> (8 * i));
    plain.insert(plain.end(), name.begin(), name.end());
    plain.insert(plain.end(), value.begin(), value.end());
    return plain;
}

// The value inside an opened record, or nothing when the record belongs to another name.
std::optional<std::vector<uint8_t>> valueOf(const std::vector<unsigned char>& plain, std::string_view name) {
    if (plain.size() < NAME_LENGTH_SIZE + name.size()) return std::nullopt;
    uint32_t length = 0;
    for (size_t i = 0; i < NAME_LENGTH_SIZE; ++i) length |= uint32_t(plain[i]) << (8 * i);
    const auto stored = std::string_view(reinterpret_cast<const char*>(plain.data()) + NAME_LENGTH_SIZE, name.size());
    if (length != name.size() || stored != name) return std::nullopt;
    return std::vector<uint8_t>(plain.begin() + NAME_LENGTH_SIZE + name.size(), plain.end());
}

}

LocalStore::LocalStore(const std::filesystem::path& applicationFolder)
    : _recordFolder(applicationFolder / RECORD_FOLDER_NAME) {
    if (!sodiumReady()) return;
    std::error_code error;
    std::filesystem::create_directories(_recordFolder, error);
    if (error) return;
    rt::fs::AtomicFile::removeLeftovers(_recordFolder);
    openKey(applicationFolder / KEY_FILE_NAME);
}

LocalStore::~LocalStore() {
    sodium_memzero(_key.data(), _key.size());
}

void LocalStore::openKey(const std::filesystem::path& keyFile) {
    std::error_code error;
    if (!std::filesystem::exists(keyFile, error) && !error) {
        crypto_secretbox_keygen(_key.data());
        try {
            rt::fs::AtomicFile::write(keyFile, _key, 0600);
            _keyState = KeyState::Ready;
        } catch (const std::exception&) {
            _keyState = KeyState::Unavailable;
        }
        return;
    }
    try {
        auto stored = rt::fs::AtomicFile::read(keyFile);
        if (stored.size() == _key.size()) {
            std::memcpy(_key.data(), stored.data(), _key.size());
            _keyState = KeyState::Ready;
        } else {
            _keyState = KeyState::Damaged;
        }
        sodium_memzero(stored.data(), stored.size());
    } catch (const std::exception&) {
        _keyState = KeyState::Damaged;
    }
}

bool LocalStore::isSupported() const {
    return _keyState != KeyState::Unavailable;
}

std::filesystem::path LocalStore::recordPath(std::string_view name) const {
    return _recordFolder / recordFileName(name);
}

StoredItem LocalStore::getItem(std::string_view name) const {
    std::error_code error;
    if (name.empty() || !std::filesystem::exists(recordPath(name), error)) {
        return {error ? StoredItem::Status::Unreadable : StoredItem::Status::Missing, {}};
    }
    if (_keyState != KeyState::Ready) return {StoredItem::Status::Unreadable, {}};
    try {
        auto value = unseal(rt::fs::AtomicFile::read(recordPath(name)), name);
        if (value) return {StoredItem::Status::Value, std::move(*value)};
    } catch (const std::exception&) {
        // A file that cannot be read is reported like one that cannot be opened.
    }
    return {StoredItem::Status::Unreadable, {}};
}

std::optional<std::vector<uint8_t>> LocalStore::unseal(const std::vector<uint8_t>& sealed, std::string_view name) const {
    if (sealed.size() < HEADER_SIZE + crypto_secretbox_MACBYTES ||
        !std::equal(MAGIC.begin(), MAGIC.end(), sealed.begin())) {
        return std::nullopt;
    }
    const unsigned char* nonce = sealed.data() + MAGIC.size();
    const unsigned char* box = sealed.data() + HEADER_SIZE;
    const size_t boxSize = sealed.size() - HEADER_SIZE;
    std::vector<unsigned char> plain(boxSize - crypto_secretbox_MACBYTES);
    if (crypto_secretbox_open_easy(plain.data(), box, boxSize, nonce, _key.data()) != 0) return std::nullopt;
    return valueOf(plain, name);
}

bool LocalStore::setItem(std::string_view name, std::span<const uint8_t> bytes) {
    if (!writable(name)) return false;
    const auto plain = plainRecord(name, bytes);
    std::vector<uint8_t> sealed(HEADER_SIZE + crypto_secretbox_MACBYTES + plain.size());
    std::copy(MAGIC.begin(), MAGIC.end(), sealed.begin());
    unsigned char* nonce = sealed.data() + MAGIC.size();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(sealed.data() + HEADER_SIZE, plain.data(), plain.size(), nonce, _key.data());
    try {
        rt::fs::AtomicFile::write(recordPath(name), sealed, 0600);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool LocalStore::setItem(std::string_view name, std::string_view text) {
    return setItem(name, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool LocalStore::removeItem(std::string_view name) {
    if (!writable(name)) return false;
    try {
        rt::fs::AtomicFile::remove(recordPath(name));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool LocalStore::writable(std::string_view name) const {
    return _keyState == KeyState::Ready && !name.empty();
}

}
