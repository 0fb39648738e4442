/*
 * Checks which addresses openInBrowser passes on, using an opener that records them instead of
 * starting a browser. setBrowserOpener returns the opener it replaces; the fixture keeps that one
 * and puts it back after the test, because the recorder points into the fixture and must not
 * outlive it.
 */
#include "rt/web/Browser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rt::web::openInBrowser;
using rt::web::setBrowserOpener;

class BrowserTest : public testing::Test {
protected:
    void SetUp() override
    {
        previous = setBrowserOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override { setBrowserOpener(previous); }

    rt::web::BrowserOpener previous;
    std::vector<std::string> opened;
};

TEST_F(BrowserTest, OnlyWebAddressesReachTheBrowser)
{
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme matches in either case, but it must be complete and followed by both slashes.
    const Case cases[] = {
        {"http://example.invalid/", true},
        {"https://example.invalid/a?b=c", true},
        {"HTTPS://EXAMPLE.INVALID/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"httpx://example.invalid/", false},
        {"http:/example.invalid/", false},
        {"", false},
    };
    for (const Case& c : cases) {
        opened.clear();
        EXPECT_EQ(openInBrowser(c.url), c.opens) << c.url;
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    }
}

TEST_F(BrowserTest, FailureOfTheOpenerIsReported)
{
    // Replaces the recorder for this test; TearDown still restores the opener from before the
    // fixture.
    setBrowserOpener([](const std::string&) { return false; });
    EXPECT_FALSE(openInBrowser("https://example.invalid/"));
}

}
