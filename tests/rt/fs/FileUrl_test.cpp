/*
 * Checks that FileUrl turns absolute paths into file URLs and back without loss, and that it
 * throws on input that names no local absolute path.
 */
#include "rt/fs/FileUrl.h"

#include <gtest/gtest.h>

using rt::fs::FileUrl;

TEST(FileUrl, PathsSurviveTheRoundTrip) {
    for (const char* path : {"/a/b.txt", "/with space/100%/q?#&=+", "/日本/ファイル.png", "/"}) {
        EXPECT_EQ(FileUrl::toPath(FileUrl::fromPath(path)), path) << path;
    }
}

TEST(FileUrl, ReadsLocalhostAndDropsQuery) {
    EXPECT_EQ(FileUrl::toPath("file://localhost/tmp/x%20y"), "/tmp/x y");
    EXPECT_EQ(FileUrl::toPath("FILE:///tmp/page.html?v=1#top"), "/tmp/page.html");
}

TEST(FileUrl, RefusesWhatIsNoLocalFile) {
    // "%2" is an escape cut short, "%zz" has no hex digits, and "%00" would put a NUL into the
    // path.
    for (const char* url : {"http://host/a", "file://otherhost/a", "file:///a%2", "file:///a%zz", "file:///a%00b",
                            "/plain/path", "file:"}) {
        EXPECT_THROW(FileUrl::toPath(url), std::runtime_error) << url;
    }
    EXPECT_THROW(FileUrl::fromPath("relative/path"), std::runtime_error);
}
