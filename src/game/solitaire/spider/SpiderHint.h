#pragma once
#include <vector>

// One hint: the head of a movable run and the column tops of its suit, one higher, that it could
// go on, as card ids.
struct SpiderHint {
    bool operator==(const SpiderHint&) const = default;

    int source = 0;
    std::vector<int> targets;
};
