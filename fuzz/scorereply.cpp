// Fuzz target for the score server's replies: a reply is read, asked whether a score ranks and
// turned into rank lines in both languages. A reply may be anything a network hands over;
// nothing it holds may crash, overflow or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/ScoreReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto doc = ScoreReply::read(text);
    if (!doc) return 0;
    const auto root = doc->root();
    for (int32_t score : {0, 1, 5000, -2147483647 - 1, 2147483647}) ScoreReply::qualifies(root, score);
    ScoreReply::messages(root, true);
    ScoreReply::messages(root, false);
    ScoreReply::rank(root.child("rank_total"));
    return 0;
}
