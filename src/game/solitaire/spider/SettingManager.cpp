/*
 * Holds the conversion of the settings to and from their two stored forms, XML elements and a map
 * of typed values. Saving writes the current class-wide values straight out. Loading first turns
 * either form into optional values, one per setting, and then passes them to apply(), where the
 * range checks are made once for both forms. An empty optional leaves its setting alone, while a
 * value out of range is traced and replaced by the default.
 */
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

// The value is written as it stands, without escaping, so it must not hold markup; the callers
// here pass numbers and "true" or "false".
std::string element(const char* name, const std::string& value) {
    return std::string("<") + name + ">" + value + "</" + name + ">";
}

std::string flagText(bool value) { return value ? "true" : "false"; }

std::optional<bool> xmlFlag(const rt::xml::Element& root, const char* name) {
    // Only the exact text "true" is true; any other text, such as "1", reads as false rather than
    // as absent.
    if (const auto e = root.child(name)) return e.text() == "true";
    return std::nullopt;
}

std::optional<std::int64_t> xmlInteger(const rt::xml::Element& root, const char* name) {
    return DecimalText::leadingInteger(root.child(name).text());
}

std::optional<double> xmlNumber(const rt::xml::Element& root, const char* name) {
    return rt::xml::TextNumber::leadingNumber(root.child(name).text());
}

// The pointer leads into the map itself, so it holds only while that entry stays in place. Null
// means there is no such property.
const std::any* property(const SettingManager::ConfigObject& data, const char* name) {
    const auto it = data.find(name);
    return it == data.end() ? nullptr : &it->second;
}

std::optional<bool> objectFlag(const SettingManager::ConfigObject& data, const char* name) {
    const std::any* value = property(data, name);
    // The pointer form of any_cast gives null for another type instead of throwing, so an int 1 is
    // not taken as a flag.
    if (const bool* flag = value ? std::any_cast<bool>(value) : nullptr) return *flag;
    return std::nullopt;
}

std::optional<double> objectNumber(const SettingManager::ConfigObject& data, const char* name) {
    const std::any* value = property(data, name);
    if (!value) return std::nullopt;
    // any_cast matches the exact type and does not convert, so int and double are tried in turn; a
    // float or a long counts as absent.
    if (const int* n = std::any_cast<int>(value)) return double(*n);
    if (const double* n = std::any_cast<double>(value)) return *n;
    return std::nullopt;
}

// A whole number only: a fraction would be cut off unseen, and a double past the 64-bit range
// has no integer to give.
std::optional<std::int64_t> objectInteger(const SettingManager::ConfigObject& data, const char* name) {
    const auto number = objectNumber(data, name);
    // NaN fails the first comparison because it never equals itself; infinity passes that one and
    // is caught by the magnitude check. So 3.0 gives 3, while 3.5 gives nothing.
    if (!number || std::trunc(*number) != *number || std::fabs(*number) >= 0x1p63) return std::nullopt;
    return std::int64_t(*number);
}

void fallBack(const char* name) {
    rt::app::trace(std::string("stored setting ") + name + " is out of range, the default is used");
}

// Stored values are outside input: one outside its range must never pick a missing tile or back.
void takeInteger(std::optional<std::int64_t> read, const char* name, int min, int max, int fallback, int& value) {
    if (!read) return;
    // Compared in 64 bits, before the value is narrowed: 4294967296 cut to an int first would
    // typically come out as 0 and pass as valid.
    if (*read < min || *read > max) {
        fallBack(name);
        // The default replaces even a good current value: a stored layout of 2 sets
        // DEFAULT_LAYOUT, whatever was set before.
        value = fallback;
        return;
    }
    value = int(*read);
}

// Returns whether the setting was written, by the stored value or by the default, so that apply()
// knows when to pass the volume on.
bool takeVolume(std::optional<double> read, const char* name, double& value) {
    if (!read) return false;
    // The finite check is needed for NaN, which would slip through both comparisons.
    if (!std::isfinite(*read) || *read < 0 || *read > 1) {
        fallBack(name);
        value = SettingManager::DEFAULT_VOLUME;
        return true;
    }
    value = *read + 0.0;   // a stored "-0" is plain 0
    return true;
}

void takeFlag(std::optional<bool> read, bool& value) {
    if (read) value = *read;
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
    // The values fill StoredValues by position, so their order must match its fields. Flags
    // swapped among themselves would still compile and load into the wrong settings.
    apply({xmlInteger(root, "layout"), xmlFlag(root, "smartCardLayout"), xmlFlag(root, "slideSelection"),
           xmlFlag(root, "undoWithBackButton"), xmlFlag(root, "showHideToolbarByTouchScreen"), xmlNumber(root, "bgmVolume"),
           xmlNumber(root, "seVolume"), xmlInteger(root, "wallpaper"), xmlInteger(root, "cardback")});
}

// Each value goes in with its own type, int, bool or double, which is what the object readers
// above look for. Other entries in the map are left alone.
void SettingManager::saveConfigToObject(ConfigObject& data) {
    data["layout"] = statusLayout;
    data["smartCardLayout"] = statusSmartCardLayout;
    data["slideSelection"] = statusSlideSelection;
    data["undoWithBackButton"] = statusUndoWithBackButton;
    data["showHideToolbarByTouchScreen"] = statusShowHideToolbarByTouchScreen;
    data["bgmVolume"] = statusBgmVolume;
    data["seVolume"] = statusSeVolume;
    data["wallpaper"] = statusWallpaper;
    data["cardback"] = statusCardback;
}

void SettingManager::loadConfigFromObject(const ConfigObject& data) {
    apply({objectInteger(data, "layout"), objectFlag(data, "smartCardLayout"), objectFlag(data, "slideSelection"),
           objectFlag(data, "undoWithBackButton"), objectFlag(data, "showHideToolbarByTouchScreen"),
           objectNumber(data, "bgmVolume"), objectNumber(data, "seVolume"), objectInteger(data, "wallpaper"),
           objectInteger(data, "cardback")});
}

// Each setting is taken on its own, so a bad or absent one does not keep the others from loading.
void SettingManager::apply(const StoredValues& values) {
    takeInteger(values.layout, "layout", LAYOUTTYPE_LEFT, LAYOUTTYPE_RIGHT, DEFAULT_LAYOUT, statusLayout);
    takeFlag(values.smartCardLayout, statusSmartCardLayout);
    takeFlag(values.slideSelection, statusSlideSelection);
    takeFlag(values.undoWithBackButton, statusUndoWithBackButton);
    takeFlag(values.showHideToolbarByTouchScreen, statusShowHideToolbarByTouchScreen);
    // The framework is told only when a volume was written; a record without the element leaves
    // its volume as it is.
    if (takeVolume(values.bgmVolume, "bgmVolume", statusBgmVolume)) GameScreen::setDirectBGMVolume(statusBgmVolume);
    if (takeVolume(values.seVolume, "seVolume", statusSeVolume)) GameScreen::setVolume(statusSeVolume);
    // Below the gradients there is nothing to draw and the table stays black, which is harmless;
    // past the last picture there is nothing to fetch.
    takeInteger(values.wallpaper, "wallpaper", std::numeric_limits<int>::min(), WALLPAPER_MAX, DEFAULT_WALLPAPER, statusWallpaper);
    takeInteger(values.cardback, "cardback", CARDBACK_MIN, CARDBACK_MAX, DEFAULT_CARDBACK, statusCardback);
}
