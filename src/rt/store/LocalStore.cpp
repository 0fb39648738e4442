#include "rt/store/LocalStore.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <optional>
#include <sodium.h>
#include <string>
#include <vector>

#include "rt/app/Application.h"
#include "rt/fs/detail/AtomicFile.h"

namespace rt::store {

namespace {

using rt::fs::detail::AtomicFile;
using Status = StoredItem::Status;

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

// The moment a record went aside, in UTC, so that records moved on different runs stay apart.
std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    return std::string(text, std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc));
}

// A journal: per change its kind ('S' set, 'R' remove), the name's length and the name, and for a
// set the value's length and the value; lengths are four bytes, lowest first.
constexpr uint8_t CHANGE_SET = 'S';
constexpr uint8_t CHANGE_REMOVE = 'R';

void appendLength(std::vector<uint8_t>& out, size_t length) {
    for (size_t i = 0; i < NAME_LENGTH_SIZE; ++i) out.push_back(static_cast<uint8_t>(length >> (8 * i)));
}

template <typename Bytes>
void appendBlock(std::vector<uint8_t>& out, const Bytes& bytes) {
    appendLength(out, bytes.size());
    out.insert(out.end(), bytes.begin(), bytes.end());
}

std::vector<uint8_t> journalOf(const std::vector<LocalStore::Change>& changes) {
    std::vector<uint8_t> out;
    for (const auto& change : changes) {
        out.push_back(change.value ? CHANGE_SET : CHANGE_REMOVE);
        appendBlock(out, change.name);
        if (change.value) appendBlock(out, *change.value);
    }
    return out;
}

// The changes a journal holds, or nothing when it does not read whole.
std::optional<std::vector<LocalStore::Change>> changesOf(const std::vector<uint8_t>& journal) {
    size_t at = 0;
    const auto block = [&]() -> std::optional<std::vector<uint8_t>> {
        if (journal.size() - at < NAME_LENGTH_SIZE) return std::nullopt;
        size_t length = 0;
        for (size_t i = 0; i < NAME_LENGTH_SIZE; ++i) length |= size_t(journal[at + i]) << (8 * i);
        at += NAME_LENGTH_SIZE;
        if (journal.size() - at < length) return std::nullopt;
        std::vector<uint8_t> bytes(journal.begin() + std::ptrdiff_t(at), journal.begin() + std::ptrdiff_t(at + length));
        at += length;
        return bytes;
    };
    std::vector<LocalStore::Change> changes;
    while (at < journal.size()) {
        const uint8_t kind = journal[at++];
        const auto name = block();
        if (!name || name->empty() || (kind != CHANGE_SET && kind != CHANGE_REMOVE)) return std::nullopt;
        LocalStore::Change change{std::string(name->begin(), name->end()), std::nullopt};
        if (kind == CHANGE_SET && !(change.value = block())) return std::nullopt;
        changes.push_back(std::move(change));
    }
    return changes;
}

std::filesystem::path freeName(const std::filesystem::path& folder, const std::string& base) {
    std::filesystem::path path = folder / base;
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(path)); ++n) {
        path = folder / (base + "-" + std::to_string(n));
    }
    return path;
}

}

LocalStore::LocalStore(const std::filesystem::path& applicationFolder)
    : _recordFolder(applicationFolder / RECORD_FOLDER_NAME) {
    if (!sodiumReady()) return;
    std::error_code error;
    std::filesystem::create_directories(_recordFolder, error);
    if (error) return;
    // An interrupted first write of the key leaves its temporary file beside the key.
    AtomicFile::removeLeftovers(applicationFolder);
    AtomicFile::removeLeftovers(_recordFolder);
    openKey(applicationFolder / KEY_FILE_NAME);
    _journalPending = _keyState == KeyState::Ready;
    finishJournal();
}

LocalStore::~LocalStore() {
    sodium_memzero(_key.data(), _key.size());
}

void LocalStore::openKey(const std::filesystem::path& keyFile) {
    std::error_code error;
    if (!std::filesystem::exists(keyFile, error) && !error) {
        crypto_secretbox_keygen(_key.data());
        try {
            AtomicFile::write(keyFile, _key, 0600);
            _keyState = KeyState::Ready;
            rt::app::trace("new store key made: " + keyFile.string());
        } catch (const std::exception& failure) {
            _keyState = KeyState::Unavailable;
            rt::app::trace(std::string("store unavailable: ") + failure.what());
        }
        return;
    }
    try {
        auto stored = AtomicFile::read(keyFile, _key.size());
        if (stored.size() == _key.size()) {
            std::memcpy(_key.data(), stored.data(), _key.size());
            _keyState = KeyState::Ready;
        } else {
            _keyState = KeyState::Damaged;
            rt::app::trace("store key of " + std::to_string(stored.size()) + " bytes kept, records are read-only: " + keyFile.string());
        }
        sodium_memzero(stored.data(), stored.size());
    } catch (const std::exception& failure) {
        _keyState = KeyState::Damaged;
        rt::app::trace(std::string("store key kept, records are read-only: ") + failure.what());
    }
}

bool LocalStore::isSupported() const {
    return _keyState != KeyState::Unavailable;
}

std::filesystem::path LocalStore::recordPath(std::string_view name) const {
    return _recordFolder / recordFileName(name);
}

std::filesystem::path LocalStore::asideFolder() const {
    return _recordFolder.parent_path() / ASIDE_FOLDER_NAME;
}

StoredItem LocalStore::getItem(std::string_view name) const {
    if (name.empty() || _keyState == KeyState::Unavailable) return {};
    StoredItem item = readRecord(name);
    if (item.status == Status::Unreadable) _unreadable.emplace(name);
    return item;
}

// Only bytes that were read and do not open make a record damaged; a file that is no record at
// all (a FIFO, a device, something far too large) is damaged too. The system failing to read
// the file says nothing about what it holds.
StoredItem LocalStore::readRecord(std::string_view name) const {
    using Kind = AtomicFile::ReadError::Kind;
    std::vector<uint8_t> sealed;
    try {
        sealed = AtomicFile::read(recordPath(name), MAX_RECORD_BYTES);
    } catch (const AtomicFile::ReadError& error) {
        if (error.kind() == Kind::Missing) return {};
        return {error.kind() == Kind::Failed ? Status::Unreadable : Status::Damaged, {}, error.what()};
    }
    if (_keyState != KeyState::Ready) return {Status::Unreadable, {}, "the store key cannot be used"};
    auto value = unseal(sealed, name);
    if (!value) return {Status::Damaged, {}, "the record does not open under the store key"};
    return {Status::Value, std::move(*value), {}};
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
    if (!writable(name) || !finishJournal() || !clearWayFor(name)) return false;
    try {
        writeSealed(name, bytes);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Throws std::runtime_error when the record cannot be written; the old one then stays.
void LocalStore::writeSealed(std::string_view name, std::span<const uint8_t> bytes) {
    const auto plain = plainRecord(name, bytes);
    std::vector<uint8_t> sealed(HEADER_SIZE + crypto_secretbox_MACBYTES + plain.size());
    std::copy(MAGIC.begin(), MAGIC.end(), sealed.begin());
    unsigned char* nonce = sealed.data() + MAGIC.size();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(sealed.data() + HEADER_SIZE, plain.data(), plain.size(), nonce, _key.data());
    AtomicFile::write(recordPath(name), sealed, 0600);
}

bool LocalStore::setItem(std::string_view name, std::string_view text) {
    return setItem(name, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool LocalStore::removeItem(std::string_view name) {
    if (!writable(name) || !finishJournal() || !clearWayFor(name)) return false;
    try {
        AtomicFile::remove(recordPath(name));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Every record is checked as a single write would check it before the journal is written; once
// it is, the commit stands, and what a failure leaves undone the next write or open finishes.
bool LocalStore::commit(const std::vector<Change>& changes) {
    if (!finishJournal()) return false;
    for (const auto& change : changes)
        if (!writable(change.name) || !clearWayFor(change.name)) return false;
    const std::string count = std::to_string(changes.size()) + " records";
    try {
        writeSealed(JOURNAL_NAME, journalOf(changes));
    } catch (const std::exception& error) {
        rt::app::trace("cannot commit " + count + ": " + error.what());
        return false;
    }
    rt::app::trace("committed together: " + count);
    _journalPending = true;
    finishJournal();
    return true;
}

// A journal that does not open or read whole goes aside like any such record: its commit was
// never made, as the journal is written whole before any change. One that cannot be read at all
// holds every later write back.
bool LocalStore::finishJournal() {
    if (!_journalPending) return true;
    const StoredItem journal = readRecord(JOURNAL_NAME);
    if (journal.status == Status::Unreadable) return false;
    const auto changes = journal.hasValue() ? changesOf(journal.bytes) : std::nullopt;
    if (journal.status == Status::Damaged || (journal.hasValue() && !changes)) {
        if (!moveAside(JOURNAL_NAME)) return false;
    } else if (changes) {
        try {
            for (const auto& change : *changes) {
                if (change.value) writeSealed(change.name, *change.value);
                else AtomicFile::remove(recordPath(change.name));
            }
            AtomicFile::remove(recordPath(JOURNAL_NAME));
        } catch (const std::exception& error) {
            rt::app::trace(std::string("commit not finished yet: ") + error.what());
            return false;
        }
    }
    _journalPending = false;
    return true;
}

bool LocalStore::writable(std::string_view name) const {
    return _keyState == KeyState::Ready && !name.empty() && name != JOURNAL_NAME;
}

// A record that opens, or none, may be replaced; one that does not open goes aside first; one
// that could not be read stays as it is.
bool LocalStore::clearWayFor(std::string_view name) {
    if (!_unreadable.contains(name)) {
        const StoredItem current = readRecord(name);
        if (current.status == Status::Damaged) return moveAside(name);
        if (current.status != Status::Unreadable) return true;
        _unreadable.emplace(name);
    }
    rt::app::trace("record left as it is, it could not be read: " + recordPath(name).string());
    return false;
}

bool LocalStore::moveAside(std::string_view name) {
    const auto from = recordPath(name);
    try {
        std::filesystem::create_directories(asideFolder());
        const auto to = freeName(asideFolder(), from.filename().string() + "." + utcStamp());
        AtomicFile::move(from, to);
        rt::app::trace("record that does not open moved aside to " + to.string());
        return true;
    } catch (const std::exception& error) {
        rt::app::trace(std::string("record that does not open left in place: ") + error.what());
        return false;
    }
}

}
