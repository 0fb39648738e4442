#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "rt/xml/Document.h"
#include "rt/xml/Element.h"

class KeyArray;

// The settings of a framework game: what the game data's Setting element and the game text say,
// the loader parameters of the start, and the score server's root address shared by every part
// that talks to it.
class GameSetting {
public:
    static constexpr int32_t BGM_NONE = 0;
    static constexpr int32_t BGM_MIN = 1;
    static constexpr int32_t BGM_MAX = 28;
    static constexpr int32_t JINGLE_NONE = 0;
    static constexpr int32_t JINGLE_MIN = 1;
    static constexpr int32_t JINGLE_MAX = 10;
    static constexpr double HISCOREID = 209;

    // The maker's portal account name when the site settings name none.
    static constexpr std::string_view DEFAULT_SCREEN_NAME = "quorvane";

    // Root address of the score and portal server, ending in "/"; "" means no server, and the
    // parts that talk to it stay off.
    static inline std::string serverURL;
    // Root address of the maker's own site (its more-games page), ending in "/"; "" means none.
    static inline std::string makerURL;

    // The site settings, from the environment: SPIDER_SERVER_URL gives serverURL (an http:// or
    // https:// address with a host and no control character; unset, empty or anything else
    // leaves it "", with one trace line saying why) and SPIDER_SCREEN_NAME the
    // maker's portal account name, SPIDER_MAKER_URL makerURL (the same rules; unset, it is the
    // portal's). The shell calls this first thing at start-up.
    static void loadSiteSettings();
    // The account name the game text gives, unless the site settings name another.
    static std::string siteScreenName(const std::string& fromGameText);

    // An item's key in the address lists (its id in decimal) and the address of its record on
    // the portal server ("as_getitem.php?item=" and the key after serverURL).
    static std::string itemKey(double id);
    static std::string itemAddress(double id);

    // Steps of reading the embedded game data: Base64, then zlib unless the bytes begin
    // "<?xml", then XML read with white space kept from here on. Throws std::runtime_error with
    // the decoder's, inflater's or parser's message; "ゲームデータがありません" for an empty text.
    static rt::xml::Document decodeGameData(std::string_view src);

    GameSetting() { clear(); }

    void clear();
    // Throws "対応していないバージョンのデータです" unless Version lies in 100..101.
    void loadFromXml(const rt::xml::Element& xml);
    // The Setting child of the game data's root; throws "ゲーム設定データが取得できません" without one.
    void loadFromGameData(const rt::xml::Element& root);
    void listupItemUrls(KeyArray& urls) const;
    std::string getSeedStr() const;
    void setSeedStr(std::string_view str);

    std::string title;
    std::string authorScreenName;
    std::string authorName;
    int32_t BGM = BGM_NONE;
    int32_t jingleMiss = JINGLE_NONE;
    std::string captionMiss;
    uint32_t titleBGColor = 0;
    uint32_t titleFontColor = 0xFFFFFF;
    double titleBGImage = 0;
    double titleBGZoom = 1;
    bool titleBGTiled = true;
    double sourceItem = 0;
    int32_t gameCateg = 0;
    std::string gameType;
    int32_t level = 0;
    double charaSourceId = 0;
    double photoId = 0;
    std::string titleFile;
    std::string titleFileEn;
    std::string userName;
    std::string gameFile;
    std::string gameFileEn;
    int32_t edition = 0;
    std::vector<uint32_t> randSeed;
    std::map<std::string, std::string> webParams;
};
