#pragma once
#include <filesystem>
#include <string>

#include "RegionList.h"

namespace atlas {

// Packs the regions onto one sheet and writes <name>.png with its sub-texture list <name>.xml.
class AtlasWriter {
public:
    static void write(const RegionList& regions, const std::filesystem::path& folder, const std::string& name);
};

}
