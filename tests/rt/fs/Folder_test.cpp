/*
 * Checks that Folder maps relative names to paths below its root and does its reading, writing and
 * removing there. Names are tested first as plain path arithmetic, then through real files in
 * scratch folders. The writing tests also search the tree afterwards, because a write, whether it
 * succeeds or fails, must leave no temporary file behind.
 */
#include "rt/fs/Folder.h"

#include <gtest/gtest.h>

#include "support/TestPaths.h"

using rt::fs::Folder;

namespace {

// Takes ints so that callers can list values such as 0xFF without casts; each must fit in a byte.
std::vector<uint8_t> bytesOf(std::initializer_list<int> values) {
    return std::vector<uint8_t>(values.begin(), values.end());
}

bool hasTemporaryFiles(const std::filesystem::path& dir) {
    // Walks the subfolders too, since a leftover may lie beside a nested target.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.path().filename().string().starts_with(".tmp-")) return true;
    }
    return false;
}

}

TEST(Folder, RefusesNamesThatLeaveTheFolder) {
    const Folder folder(testpaths::scratchDir("fs_refuse"));
    const std::string withNul("a\0b", 3);
    // Besides names that climb out, the list holds ones that mean the folder itself, such as
    // "a/.." and "./", which cannot name a file in it.
    for (const std::string& name : {std::string("../x"), std::string("a/../../x"), std::string("a/.."),
                                   std::string(".."), std::string("/etc/passwd"), std::string("//x"),
                                   std::string(""), std::string("."), std::string("./"), withNul}) {
        EXPECT_THROW(folder.resolve(name), std::runtime_error) << "name: " << name;
        EXPECT_THROW(folder.writeText(name, "x"), std::runtime_error) << "name: " << name;
    }
}

TEST(Folder, ResolvesNamesInsideTheFolder) {
    const Folder folder("/data/app");
    const std::pair<const char*, const char*> cases[] = {
        {"a.txt", "/data/app/a.txt"},
        {"tmp/texture.xml", "/data/app/tmp/texture.xml"},
        {"./b", "/data/app/b"},
        {"..a", "/data/app/..a"},
        {"x/./y//z", "/data/app/x/y/z"},
        {"name with space", "/data/app/name with space"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(folder.resolve(name), expected) << name;
}

TEST(Folder, WritesReadsAndRemovesFiles) {
    const auto root = testpaths::scratchDir("fs_files");
    const Folder folder(root / "user");
    folder.writeText("tmp/com.quorvane.spider/help.html", "<p>help</p>");
    folder.writeBytes("pic.png", bytesOf({0x89, 0, 0xFF, 10}));

    EXPECT_EQ(folder.readText("tmp/com.quorvane.spider/help.html"), "<p>help</p>");
    EXPECT_EQ(folder.readBytes("pic.png"), bytesOf({0x89, 0, 0xFF, 10}));
    EXPECT_TRUE(folder.exists("pic.png"));

    // A second write replaces the whole content, so writing an empty text leaves an empty file and
    // not the old bytes.
    folder.writeText("pic.png", "");
    EXPECT_TRUE(folder.readBytes("pic.png").empty());

    EXPECT_TRUE(folder.remove("pic.png"));
    EXPECT_FALSE(folder.remove("pic.png"));
    EXPECT_FALSE(folder.exists("pic.png"));
    EXPECT_THROW(folder.readText("pic.png"), std::runtime_error);
    // "tmp" exists as a folder, made by the first write above, and reading a folder as a file must
    // throw.
    EXPECT_THROW(folder.readText("tmp"), std::runtime_error);
    EXPECT_FALSE(hasTemporaryFiles(root));
}

TEST(Folder, FailedWriteLeavesNoTemporaryFile) {
    const auto root = testpaths::scratchDir("fs_failed_write");
    const Folder folder(root);
    folder.writeText("busy/inner.txt", "keep");
    // The target name belongs to a folder with a file in it, so the write cannot take its place.
    EXPECT_THROW(folder.writeText("busy", "replaces a folder"), std::runtime_error);
    EXPECT_EQ(folder.readText("busy/inner.txt"), "keep");
    EXPECT_FALSE(hasTemporaryFiles(root));
}

TEST(Folder, UrlIsAPercentEncodedFileAddress) {
    const Folder folder("/data/app folder");
    // Slashes stay as separators while "%" itself becomes "%25"; "日" below takes three escapes,
    // one for each UTF-8 byte.
    EXPECT_EQ(folder.url("tmp/a b#%?.html"), "file:///data/app%20folder/tmp/a%20b%23%25%3F.html");
    EXPECT_EQ(folder.url("日.png"), "file:///data/app%20folder/%E6%97%A5.png");
}
