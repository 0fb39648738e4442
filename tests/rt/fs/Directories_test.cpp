/*
 * Checks how Directories picks its base folder, from the environment or from an explicit path, and
 * how the application id becomes a folder name below it. Cases that depend on the environment hold
 * ScopedEnv objects, so each variable goes back to its old state when its scope closes. The rest
 * pass "/scratch" and do not set the environment.
 */
#include "rt/fs/Directories.h"

#include <cstdlib>
#include <gtest/gtest.h>

using rt::fs::Directories;

namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // Copied into a string before setenv runs, since a later change to the environment may
        // invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) _old = old;
        if (value) ::setenv(name, value, 1); else ::unsetenv(name);
    }
    ~ScopedEnv() {
        // A variable that was unset at first is unset again, not left as an empty string.
        if (_old) ::setenv(_name, _old->c_str(), 1); else ::unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

}

TEST(Directories, FollowsTheXdgDataFolder) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(Directories().userDirectory().root(), "/xdg/data/com.quorvane.spider");
    }
    // A relative or empty value counts as not set, so the path is built from HOME.
    for (const char* ignored : {"relative/data", ""}) {
        ScopedEnv xdg("XDG_DATA_HOME", ignored);
        EXPECT_EQ(Directories::xdgDataHome(), "/home/player/.local/share") << ignored;
    }
    ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
    ScopedEnv noHome("HOME", nullptr);
    EXPECT_THROW(Directories::xdgDataHome(), std::runtime_error);
}

TEST(Directories, TemporaryFolderIsTmpAndTheIdUnderTheUserDirectory) {
    const Directories dirs("org.example.game", "/scratch");
    EXPECT_EQ(dirs.applicationId(), "org.example.game");
    EXPECT_EQ(dirs.userDirectory().root(), "/scratch/org.example.game");
    EXPECT_EQ(dirs.temporaryDirectory().root(), "/scratch/org.example.game/tmp/org.example.game");
}

TEST(Directories, RefusesIdsThatAreNoFolderName) {
    // The explicit length 3 keeps the NUL; without it the string would end at "a", a valid id.
    for (const std::string& id : {std::string(""), std::string("."), std::string(".."), std::string("a/b"),
                                 std::string("a\0b", 3)}) {
        EXPECT_THROW(Directories(id, "/scratch"), std::runtime_error) << id;
    }
}

TEST(Directories, CurrentCanBeReplaced) {
    Directories::setCurrent(Directories("org.example.current", "/scratch"));
    EXPECT_EQ(Directories::current().applicationId(), "org.example.current");
}
