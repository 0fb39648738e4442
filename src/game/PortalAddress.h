#pragma once
#include <cstdint>
#include <string>

// The addresses of the portal's pages and requests, built from the portal's root address
// (serverURL of GameSetting). Values that come from outside (the device id the score server
// issued) are percent-encoded where they go into a query.
class PortalAddress {
public:
    PortalAddress() = delete;

    // The text the play report mixes into its check code, which the portal also knows. A site
    // setting (SPIDER_PORTAL_KEY in the environment) replaces the built-in one; neither is traced.
    static std::string reportKey();
    // The portal account the game is registered under (the site's account name).
    static std::string account();

    // The high-score page: dpi 0 leaves the density out, close adds "close=1".
    static std::string hiscore(const std::string& mobileid, double dpi, bool close);
    // The play report: game id, ms since the start, interface language ("en" or ""), sound state.
    static std::string playReport(double gameId, uint64_t timeMs, const std::string& lang, int snd);
    // The check code of a play report: MD5 of the game's and time's values and the report key.
    static std::string playCode(const std::string& game, const std::string& time);
    // The recommended-games request, the whole address percent-encoded as a URI.
    static std::string recommend(double gameId, bool english);
    // The sound state a play report announces: 0 silent, 1 music off, 2 music on.
    static int soundState(double volume, double musicVolume);

    // The maker's more-games page for English or Japanese players; "" without a maker site.
    static std::string morePage(bool english);

    // The portal's English home page; "" without a portal.
    static std::string homePage();

    static std::string decimal(double value);   // the shortest text that reads back the same
};
