/*
 * Starts from the struct's defaults and overwrites a value only where its environment variable
 * holds usable text. Script addresses get a further check, and a refused one is traced by its
 * variable name.
 */
#include "general/AdSettings.h"

#include <cstdlib>

#include "rt/app/Application.h"
#include "rt/web/Browser.h"

namespace {

void take(const char* name, std::string& value) {
    // A null result means the variable is not set; the second test treats a variable set to
    // nothing the same way.
    const char* set = std::getenv(name);
    if (set && *set) value = set;
}

void takeAddress(const char* name, std::string& value) {
    const char* set = std::getenv(name);
    if (!set || !*set) return;
    if (rt::web::isWebAddress(set))
        value = set;
    else
        rt::app::trace(std::string(name) + " is not an http(s) address; the default is used");
}

}

AdSettings AdSettings::fromEnvironment() {
    AdSettings settings;
    take("SPIDER_AD_UNIT_ID", settings.adUnitId);
    take("SPIDER_AD_MEDIA", settings.media);
    take("SPIDER_AD_SITE", settings.site);
    take("SPIDER_AD_PHONE_SPOT", settings.phoneSpot);
    take("SPIDER_AD_TABLET_SPOT", settings.tabletSpot);
    takeAddress("SPIDER_AD_LOADER_SCRIPT", settings.loaderScript);
    takeAddress("SPIDER_AD_ICON_SCRIPT", settings.iconScript);
    takeAddress("SPIDER_AD_JQUERY_SCRIPT", settings.jqueryScript);
    return settings;
}
