/*
 * Lets environment variables replace the ad page's settings at start-up. Each table entry ties a
 * variable to the setting it overwrites and to the check its value must pass, so a new setting
 * needs only a new entry with a fitting check.
 */
#include "game/AdNetworkSetting.h"

#include <cstdlib>
#include <string_view>

#include "rt/app/Application.h"
#include "rt/web/Browser.h"

namespace {

// The values go into a generated page: addresses into attributes, names into a class, a path
// and a script. Anything that could close an attribute or a script is no value of theirs.
bool isPlainAddress(const std::string& value) {
    // Refusing "&" also rules out addresses with more than one query parameter.
    return rt::web::isWebAddress(value) && value.find_first_of("\"'<>\\ \t\r\n&") == std::string::npos;
}

// Accepts ASCII letters, digits and "_", plus "-" if dash is set; an empty value is no name.
bool isName(const std::string& value, bool dash) {
    if (value.empty()) return false;
    for (const char c : value) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && !(dash && c == '-')) return false;
    }
    return true;
}

bool isTagName(const std::string& value) { return isName(value, true); }
// isName runs first and rejects an empty value, so value[0] exists here. "ad_1" passes, "1ad" does
// not.
bool isVariableName(const std::string& value) { return isName(value, false) && !(value[0] >= '0' && value[0] <= '9'); }

struct Entry {
    const char* environment;
    std::string* value;
    bool (*valid)(const std::string&);
};

}

void AdNetworkSetting::loadSiteSettings() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    const Entry entries[] = {
        {"SPIDER_AD_ICON_CSS", &iconStylesheet, isPlainAddress},
        {"SPIDER_AD_HALF_CSS", &halfStylesheet, isPlainAddress},
        {"SPIDER_AD_LOADING_PICTURE", &loadingPicture, isPlainAddress},
        {"SPIDER_AD_TAG_SCRIPT", &tagScript, isPlainAddress},
        {"SPIDER_AD_TAG", &adTag, isTagName},
        {"SPIDER_AD_CONTAINER_CLASS", &containerClass, isTagName},
        {"SPIDER_AD_LINK_TARGET_VARIABLE", &linkTargetVariable, isVariableName},
    };
    for (const auto& entry : entries) {
        const char* value = std::getenv(entry.environment);
        // A variable set to nothing counts as unset and is passed over without a trace.
        if (!value || !*value) continue;
        if (entry.valid(value)) *entry.value = value;
        else rt::app::trace(std::string(entry.environment) + " is not of its kind; the ad page keeps its default");
    }
}
