// A stored personal record ("myrecord1" to "myrecord3") and the stored settings: whatever the
// text, reading changes nothing or gives a record that writes out and reads back the same, the
// tables stay in their order, and every setting stays inside its range (a wallpaper below the
// gradients is kept: it shows the black table).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "game/solitaire/spider/SettingManager.h"
#include "game/solitaire/spider/StatisticsData.h"
#include "rt/xml/Document.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

void readRecord(const std::string& text) {
    StatisticsData data;
    if (!data.loadFromXml(text)) return;
    check(std::isfinite(data.AverageWinningTime) && std::isfinite(data.AverageWinningScore));
    check(std::is_sorted(data.HighScores.begin(), data.HighScores.end(),
                         [](const HighScoreData& a, const HighScoreData& b) { return a.score > b.score; }));
    data.updateHighScore(int(text.size()), 1);
    data.updateFastTime(int(text.size()), 1);
    data.updateStatistics(true, 1, 1, 1);
    check(data.HighScores.size() <= std::size_t(StatisticsData::HIGHSCORE_CAPA));
    const std::string written = data.toXml();
    StatisticsData again;
    check(again.loadFromXml(written));
    check(again.toXml() == written);
}

void readSettings(const std::string& text) {
    try {
        const auto document = rt::xml::Document::parse(text);
        SettingManager::loadConfigFromXml(document.root());
    } catch (const std::runtime_error&) {
        return;
    }
    check(SettingManager::statusLayout >= SettingManager::LAYOUTTYPE_LEFT && SettingManager::statusLayout <= SettingManager::LAYOUTTYPE_RIGHT);
    check(SettingManager::statusWallpaper <= SettingManager::WALLPAPER_MAX);
    check(SettingManager::statusCardback >= SettingManager::CARDBACK_MIN && SettingManager::statusCardback <= SettingManager::CARDBACK_MAX);
    check(SettingManager::statusBgmVolume >= 0 && SettingManager::statusBgmVolume <= 1);
    check(SettingManager::statusSeVolume >= 0 && SettingManager::statusSeVolume <= 1);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    readRecord(text);
    readSettings(text);
    return 0;
}
