#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rt::store {

// What reading a record of the store gives: nothing stored, a record that exists but cannot be
// read back (damaged, or sealed with another key), or its bytes.
struct StoredItem {
    enum class Status { Missing, Unreadable, Value };

    Status status = Status::Missing;
    std::vector<uint8_t> bytes;

    bool hasValue() const { return status == Status::Value; }
    std::string text() const { return std::string(bytes.begin(), bytes.end()); }   // the bytes as UTF-8 text
};

}
