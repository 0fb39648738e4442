/*
 * Works out the application's folders from its id and a data home, without creating anything on
 * disk. The constructor checks the id before joining it to the path, and consults the environment
 * only when no data home is given. One process-wide instance sits behind current and setCurrent.
 */
#include "rt/fs/Directories.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace rt::fs {

namespace {

constexpr const char* TEMPORARY_FOLDER = "tmp";

void checkApplicationId(const std::string& id) {
    // The explicit length of 2 keeps the NUL in the search set. "." and ".." would resolve to the
    // data home itself or its parent.
    if (id.empty() || id == "." || id == ".." || id.find_first_of(std::string("/\0", 2)) != std::string::npos) {
        throw std::runtime_error("application id is not a folder name: " + id);
    }
}

std::optional<Directories>& currentSlot() {
    static std::optional<Directories> directories;
    return directories;
}

}

Directories::Directories(std::string applicationId, std::filesystem::path dataHome)
    : _applicationId(std::move(applicationId)) {
    checkApplicationId(_applicationId);
    _userDirectory = (dataHome.empty() ? xdgDataHome() : std::move(dataHome)) / _applicationId;
}

Folder Directories::temporaryDirectory() const {
    // For id "app" under data home "/d" this is "/d/app/tmp/app".
    return Folder(_userDirectory / TEMPORARY_FOLDER / _applicationId);
}

std::filesystem::path Directories::xdgDataHome() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return xdg;
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share";
    throw std::runtime_error("neither XDG_DATA_HOME nor HOME is set");
}

const Directories& Directories::current() {
    auto& slot = currentSlot();
    // Built with the defaults on first use unless setCurrent came earlier. If that throws, the
    // slot stays empty and the next call tries again.
    if (!slot) slot.emplace();
    return *slot;
}

void Directories::setCurrent(Directories directories) {
    currentSlot() = std::move(directories);
}

}
