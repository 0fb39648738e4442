/*
 * Checks for an empty picture, then for a repeated name, and appends only when both pass, so a
 * rejected region leaves the list unchanged.
 */
#include "RegionList.h"

#include <algorithm>
#include <stdexcept>

namespace atlas {

void RegionList::add(const std::string& name, const Canvas& canvas) {
    if (canvas.bitmap().empty()) throw std::runtime_error("empty picture for region " + name);
    bool taken = std::any_of(_regions.begin(), _regions.end(), [&](const Region& r) { return r.name == name; });
    if (taken) throw std::runtime_error("region painted twice: " + name);
    _regions.push_back({name, canvas.bitmap()});
}

}
