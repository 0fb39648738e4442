/*
 * Builds portal addresses by joining text onto the roots held in GameSetting, and sends nothing
 * itself. The play report is the one address that carries a check code: its game id and time
 * become text first, and the same text goes into both the query and the hash. Nothing is cached,
 * so a changed root or environment setting takes effect at the next call.
 */
#include "game/PortalAddress.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "game/GameSetting.h"
#include "rt/codec/Md5.h"
#include "rt/codec/PercentEncoding.h"

namespace {

// The portal's own text for play reports, 17 ASCII characters.
constexpr const char* DEFAULT_REPORT_KEY = "qv-play-9a7c3e15f";

}

std::string PortalAddress::reportKey() {
    const char* value = std::getenv("SPIDER_PORTAL_KEY");
    // A variable that is set but empty counts as not set, so the key is never an empty string.
    return value && *value ? std::string(value) : std::string(DEFAULT_REPORT_KEY);
}

std::string PortalAddress::account() { return GameSetting::siteScreenName(std::string(GameSetting::DEFAULT_SCREEN_NAME)); }

std::string PortalAddress::decimal(double value) {
    char buffer[32];
    // to_chars writes no closing zero, so the returned end pointer marks the length. The longest
    // shortest-form double takes 24 characters, which fits in 32. A whole number comes out without
    // a fraction: 12.0 gives "12".
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string PortalAddress::hiscore(const std::string& mobileid, double dpi, bool close) {
    using rt::codec::PercentEncoding;
    std::string url = GameSetting::serverURL + "gamerank.php?game=" + decimal(GameSetting::HISCOREID) +
                      "&aut=" + PercentEncoding::component(account()) + "&lang=en&mobile&mobileid=" +
                      PercentEncoding::component(mobileid);
    // The optional parts are gathered apart so that "&" stands only between them: dpi 160 with
    // close gives "&dpi=160&close=1", close alone gives "&close=1".
    std::string tail;
    if (dpi != 0) tail = "dpi=" + decimal(dpi);
    if (close) tail += std::string(tail.empty() ? "" : "&") + "close=1";
    if (!tail.empty()) url += "&" + tail;
    return url;
}

std::string PortalAddress::playCode(const std::string& game, const std::string& time) {
    // The three texts are joined in this order with no separator, and changing either gives a
    // different code.
    return rt::codec::Md5::hex(game + time + reportKey());
}

std::string PortalAddress::playReport(double gameId, uint64_t timeMs, const std::string& lang, int snd) {
    const std::string game = decimal(gameId);
    const std::string time = std::to_string(timeMs);
    return GameSetting::serverURL + "game_play.php?game=" + game + "&time=" + time + "&pcode=" + playCode(game, time) +
           "&lang=" + rt::codec::PercentEncoding::component(lang) + "&snd=" + std::to_string(snd);
}

std::string PortalAddress::recommend(double gameId, bool english) {
    // Japanese is "jp" in this query but "ja" in morePage.
    return rt::codec::PercentEncoding::uri(GameSetting::serverURL + "game_recommend.php?game=" + decimal(gameId) +
                                           "&lang=" + (english ? "en" : "jp") + "&count=6");
}

int PortalAddress::soundState(double volume, double musicVolume) {
    // The main volume decides first: volume 0 gives 0 even with music at 1, while volume 0.5 with
    // music 0 gives 1.
    if (volume <= 0) return 0;
    return musicVolume <= 0 ? 1 : 2;
}

std::string PortalAddress::morePage(bool english) {
    if (GameSetting::makerURL.empty()) return "";
    return GameSetting::makerURL + "smartphone/more.php?from=spidersolitaire&os=android&lang=" + (english ? "en" : "ja");
}

std::string PortalAddress::homePage() { return GameSetting::serverURL.empty() ? "" : GameSetting::serverURL + "en/"; }
