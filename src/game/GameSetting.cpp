/*
 * Turns embedded game data into settings, and builds the site and item addresses. The document
 * from decodeGameData has its root passed to loadFromGameData, which finds the Setting child and
 * hands it to loadFromXml. That method clears first and then overwrites only what is present, so a
 * missing element leaves its field as clear left it. The site addresses are static and must be
 * loaded before itemAddress is used. The seed string carries the level and four random seeds out
 * and back in.
 */
#include "game/GameSetting.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "general/KeyArray.h"
#include "general/TextNumber.h"
#include "rt/app/Application.h"
#include "rt/codec/Base64.h"
#include "rt/codec/Zlib.h"
#include "rt/net/WebAddress.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Every integer up to here is exact in a double, so such an id prints as plain digits.
constexpr double MAX_EXACT_INTEGER = 9007199254740992.0;

std::string environment(const char* name) {
    // getenv returns null for an unset variable, which must not reach std::string; unset and empty
    // therefore look the same to callers.
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

double leadingInteger(const rt::xml::Element& e) { return TextNumber::leadingInteger(e.text()); }

// The readers of the Setting table: a missing element leaves the cleared value.
void readInt(const rt::xml::Element& xml, const char* name, int32_t& field) {
    if (auto e = xml.child(name)) field = TextNumber::toInt32(leadingInteger(e));
}

void readUint(const rt::xml::Element& xml, const char* name, uint32_t& field) {
    if (auto e = xml.child(name)) field = TextNumber::toUint32(leadingInteger(e));
}

void readIntAsDouble(const rt::xml::Element& xml, const char* name, double& field) {
    // Kept as a double, so an id beyond the int32 range is not wrapped.
    if (auto e = xml.child(name)) field = leadingInteger(e);
}

void readText(const rt::xml::Element& xml, const char* name, std::string& field) {
    if (auto e = xml.child(name)) field = e.text();
}

}

namespace {

// An http(s) root address from the environment, ending in "/"; "" when unset or not one. An
// address without a host would have the requests' paths looked up as host names.
std::string siteAddress(const char* name, const std::string& what) {
    std::string url = environment(name);
    // An empty value skips the check, so only a non-empty address that fails it is traced.
    if (const std::string problem = url.empty() ? "" : rt::net::WebAddress::problem(url); !problem.empty()) {
        rt::app::trace(std::string(name) + " " + problem + "; " + what + " is off");
        url.clear();
    }
    // The closing slash lets paths be appended directly, as itemAddress does.
    if (!url.empty() && !url.ends_with('/')) url += '/';
    return url;
}

}

void GameSetting::loadSiteSettings() {
    serverURL = siteAddress("SPIDER_SERVER_URL", "the score service");
    // serverURL must be settled first because it is the fallback. A maker address that is set but
    // rejected gives "", not the server's address.
    makerURL = environment("SPIDER_MAKER_URL").empty() ? serverURL : siteAddress("SPIDER_MAKER_URL", "the more-games page");
}

std::string GameSetting::siteScreenName(const std::string& fromGameText) {
    std::string name = environment("SPIDER_SCREEN_NAME");
    return name.empty() ? fromGameText : name;
}

std::string GameSetting::itemKey(double id) {
    // NaN fails the first test and infinity the second, so the cast below only sees values that
    // int64_t can hold. An id of 209 becomes "209".
    if (std::trunc(id) == id && std::fabs(id) <= MAX_EXACT_INTEGER) {
        char buf[24];
        auto end = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(id)).ptr;
        return std::string(buf, end);
    }
    char buf[32];
    // Without a format argument, to_chars writes the shortest text that reads back as the same
    // double, so 2.5 becomes "2.5"; it fits well within 32 characters.
    auto end = std::to_chars(buf, buf + sizeof buf, id).ptr;
    return std::string(buf, end);
}

std::string GameSetting::itemAddress(double id) {
    return serverURL + "as_getitem.php?item=" + itemKey(id);
}

rt::xml::Document GameSetting::decodeGameData(std::string_view src) {
    if (src.empty()) throw std::runtime_error("ゲームデータがありません");
    rt::codec::Bytes bytes = rt::codec::Base64::decode(src);
    // Five is the length of "<?xml", so this also keeps the view below inside the buffer.
    if (bytes.size() < 5) throw std::runtime_error("End of data was encountered");
    std::string_view head(reinterpret_cast<const char*>(bytes.data()), 5);
    if (head != "<?xml") bytes = rt::codec::Zlib::inflate(bytes);
    // A static switch that has to be set before the parse and stays on for later documents.
    rt::xml::Document::setKeepWhitespace(true);
    return rt::xml::Document::parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void GameSetting::clear() {
    // Resets only fields read from the Setting element; the title, names, level, seeds and web
    // parameters survive a reload.
    BGM = BGM_NONE;
    jingleMiss = JINGLE_NONE;
    captionMiss = "GAME OVER";
    titleBGColor = 0;
    titleFontColor = 0xFFFFFF;
    titleBGImage = 0;
    titleBGZoom = 1;
    titleBGTiled = true;
    titleFile.clear();
    titleFileEn.clear();
    gameFile.clear();
    gameFileEn.clear();
    sourceItem = 0;
    gameCateg = 0;
    edition = 0;
}

void GameSetting::loadFromXml(const rt::xml::Element& xml) {
    clear();
    auto version = xml.child("Version");
    double ver = version ? leadingInteger(version) : 0;
    // Written as a negated range so that NaN is refused too; a missing Version counts as 0 and
    // fails. The fields are already cleared by then, so a refused document does not leave the
    // former settings in place.
    if (!(ver >= 100 && ver <= 101)) throw std::runtime_error("対応していないバージョンのデータです");
    readInt(xml, "BGM", BGM);
    readInt(xml, "JingleMiss", jingleMiss);
    readText(xml, "CaptionMiss", captionMiss);
    readUint(xml, "TitleBGColor", titleBGColor);
    readUint(xml, "TitleFontColor", titleFontColor);
    readIntAsDouble(xml, "TitleBGImage", titleBGImage);
    readIntAsDouble(xml, "TitleBGZoom", titleBGZoom);
    if (auto e = xml.child("TitleBGTiled")) titleBGTiled = leadingInteger(e) > 0;
    readText(xml, "TitleFile", titleFile);
    readText(xml, "TitleFileEn", titleFileEn);
    // NaN marks an Item element without a usable number, while 0 means there was no such element.
    if (auto e = xml.child("Item")) sourceItem = e.number().value_or(NaN);
    readInt(xml, "Categ", gameCateg);
    readText(xml, "GameType", gameType);
    readText(xml, "GameFile", gameFile);
    readText(xml, "GameFileEn", gameFileEn);
    readInt(xml, "Edition", edition);
}

void GameSetting::loadFromGameData(const rt::xml::Element& root) {
    auto setting = root.child("Setting");
    if (!setting) throw std::runtime_error("ゲーム設定データが取得できません");
    loadFromXml(setting);
}

void GameSetting::listupItemUrls(KeyArray& urls) const {
    // Zero stands for no picture, and NaN fails this comparison as well.
    if (titleBGImage > 0) urls.setValue(itemKey(titleBGImage), itemAddress(titleBGImage));
}

std::string GameSetting::getSeedStr() const {
    // Level 3 with seeds 1, 2, 3 and 4 gives "3@1@2@3@4". Fewer than four seeds give "", which
    // setSeedStr takes as no seeds and an unchanged level.
    if (randSeed.size() < 4) return "";
    std::string text = std::to_string(level);
    for (size_t i = 0; i < 4; ++i) text += "@" + std::to_string(randSeed[i]);
    return text;
}

void GameSetting::setSeedStr(std::string_view str) {
    randSeed.clear();
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        size_t at = str.find('@', start);
        // The piece after the last "@" is added before the loop ends, so text without any "@"
        // still yields one part.
        parts.push_back(str.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    // Parts after the fifth are ignored; with fewer than five the seeds are already emptied and
    // the level is kept.
    if (parts.size() < 5) return;
    double lv = TextNumber::leadingInteger(parts[0]);
    level = TextNumber::toInt32(lv);
    if (std::isnan(lv)) return;
    for (size_t i = 1; i <= 4; ++i) {
        double seed = TextNumber::leadingInteger(parts[i]);
        if (std::isnan(seed)) {
            // One unreadable seed discards those before it, so this method leaves either four
            // seeds or none.
            randSeed.clear();
            return;
        }
        randSeed.push_back(TextNumber::toUint32(seed));
    }
}
