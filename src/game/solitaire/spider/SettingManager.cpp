#include "game/solitaire/spider/SettingManager.h"

#include <cmath>
#include <limits>
#include <optional>

#include "game/GameScreen.h"
#include "general/DecimalText.h"
#include "rt/app/Application.h"
#include "rt/xml/Element.h"
#include "rt/xml/TextNumber.h"

namespace {

std::string element(const char* name, const std::string& value) {
    return std::string("<") + name + ">" + value + "</" + name + ">";
}

std::string flagText(bool value) { return value ? "true" : "false"; }

void readFlag(const rt::xml::Element& root, const char* name, bool& value) {
    if (const auto e = root.child(name)) value = e.text() == "true";
}

void fallBack(const char* name) {
    rt::app::trace(std::string("stored setting ") + name + " is out of range, the default is used");
}

// Stored values are outside input: one outside its range must never pick a missing tile or back.
void readInteger(const rt::xml::Element& root, const char* name, int min, int max, int fallback, int& value) {
    const auto read = DecimalText::leadingInteger(root.child(name).text());
    if (!read) return;
    if (*read < min || *read > max) {
        fallBack(name);
        value = fallback;
        return;
    }
    value = int(*read);
}

bool readVolume(const rt::xml::Element& root, const char* name, double& value) {
    const auto read = rt::xml::TextNumber::leadingNumber(root.child(name).text());
    if (!read) return false;
    if (!std::isfinite(*read) || *read < 0 || *read > 1) {
        fallBack(name);
        value = SettingManager::DEFAULT_VOLUME;
        return true;
    }
    value = *read + 0.0;   // a stored "-0" is plain 0
    return true;
}

}

void SettingManager::saveConfigToArray(std::vector<std::string>& data) {
    data.push_back(element("layout", std::to_string(statusLayout)));
    data.push_back(element("smartCardLayout", flagText(statusSmartCardLayout)));
    data.push_back(element("slideSelection", flagText(statusSlideSelection)));
    data.push_back(element("undoWithBackButton", flagText(statusUndoWithBackButton)));
    data.push_back(element("showHideToolbarByTouchScreen", flagText(statusShowHideToolbarByTouchScreen)));
    data.push_back(element("bgmVolume", DecimalText::shortest(statusBgmVolume)));
    data.push_back(element("seVolume", DecimalText::shortest(statusSeVolume)));
    data.push_back(element("wallpaper", std::to_string(statusWallpaper)));
    data.push_back(element("cardback", std::to_string(statusCardback)));
}

void SettingManager::loadConfigFromXml(const rt::xml::Element& root) {
    readInteger(root, "layout", LAYOUTTYPE_LEFT, LAYOUTTYPE_RIGHT, DEFAULT_LAYOUT, statusLayout);
    readFlag(root, "smartCardLayout", statusSmartCardLayout);
    readFlag(root, "slideSelection", statusSlideSelection);
    readFlag(root, "undoWithBackButton", statusUndoWithBackButton);
    readFlag(root, "showHideToolbarByTouchScreen", statusShowHideToolbarByTouchScreen);
    if (readVolume(root, "bgmVolume", statusBgmVolume)) GameScreen::setDirectBGMVolume(statusBgmVolume);
    if (readVolume(root, "seVolume", statusSeVolume)) GameScreen::setVolume(statusSeVolume);
    // Below the gradients there is nothing to draw and the table stays black, which is harmless;
    // past the last picture there is nothing to fetch.
    readInteger(root, "wallpaper", std::numeric_limits<int>::min(), WALLPAPER_MAX, DEFAULT_WALLPAPER, statusWallpaper);
    readInteger(root, "cardback", CARDBACK_MIN, CARDBACK_MAX, DEFAULT_CARDBACK, statusCardback);
}
