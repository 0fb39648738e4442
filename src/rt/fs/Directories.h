#pragma once
#include <filesystem>
#include <string>

#include "rt/fs/Folder.h"

namespace rt::fs {

// Where the application keeps its files: its own folder inside the XDG data folder, never the
// user's own home folders, and the temporary folder "tmp/<application id>" inside that.
// Tests point it at a scratch folder by passing a data home.
class Directories {
public:
    static constexpr const char* DEFAULT_APPLICATION_ID = "com.quorvane.spider";

    // An empty data home means $XDG_DATA_HOME, or ~/.local/share when that is unset or relative.
    // Throws std::runtime_error for an application id that is not a plain folder name.
    explicit Directories(std::string applicationId = DEFAULT_APPLICATION_ID,
                         std::filesystem::path dataHome = {});

    const std::string& applicationId() const { return _applicationId; }
    Folder userDirectory() const { return Folder(_userDirectory); }
    Folder temporaryDirectory() const;       // not created here: callers create it when they write

    static std::filesystem::path xdgDataHome();   // throws when neither XDG_DATA_HOME nor HOME is set

    // The configuration that the static file helpers use; the application sets it at start-up.
    static const Directories& current();
    static void setCurrent(Directories directories);

private:
    std::string _applicationId;
    std::filesystem::path _userDirectory;
};

}
