/*
 * Lets an address through to the current opener only if it passes the http or https check. The
 * opener is a replaceable function kept in one static.
 */
#include "rt/web/Browser.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace rt::web {

namespace {

bool openWithSystem(const std::string& url)
{
    return SDL_OpenURL(url.c_str()) == 0;
}

BrowserOpener& opener()
{
    static BrowserOpener current = openWithSystem;
    return current;
}

// Only the text is lowered, so the prefix must be given in lower case.
bool startsWithNoCase(const std::string& text, std::string_view prefix)
{
    return text.size() >= prefix.size()
        && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

}

bool isWebAddress(const std::string& url)
{
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

bool openInBrowser(const std::string& url)
{
    return isWebAddress(url) && opener()(url);
}

BrowserOpener setBrowserOpener(BrowserOpener replacement)
{
    BrowserOpener previous = std::move(opener());
    // The stored opener is never left empty, because calling an empty std::function throws.
    opener() = replacement ? std::move(replacement) : BrowserOpener(openWithSystem);
    return previous;
}

}
