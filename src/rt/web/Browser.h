#pragma once
#include <functional>
#include <string>

namespace rt::web {

// Hands an address to the system browser. Only http and https addresses are handed on; anything
// else (file addresses, script URLs) is refused. Returns whether the address was handed on.
bool openInBrowser(const std::string& url);

// True for an address that starts with "http://" or "https://", in any letter case.
bool isWebAddress(const std::string& url);

// What receives the addresses; by default SDL_OpenURL. Tests put a recorder here so that no browser
// starts. Returns the previous opener; an empty one restores the default.
using BrowserOpener = std::function<bool(const std::string& url)>;
BrowserOpener setBrowserOpener(BrowserOpener opener);

}
