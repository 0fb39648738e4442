#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rt::store {

// What reading a record of the store gives: nothing stored; a record that was read but does not
// open (damaged, or sealed with another key); one that is there but could not be read at all (no
// permission, an I/O error, or a key that cannot be used); or its bytes.
struct StoredItem {
    enum class Status { Missing, Damaged, Unreadable, Value };

    Status status = Status::Missing;
    std::vector<uint8_t> bytes;
    std::string problem;   // why a damaged or unreadable record gave no bytes

    bool hasValue() const { return status == Status::Value; }
    std::string text() const { return std::string(bytes.begin(), bytes.end()); }   // the bytes as UTF-8 text
};

}
