/*
 * Builds each ad page as one string, from a shared head to a shared end. The text method picks the
 * page by substrings of the kind, and its empty result makes AdManager's showPage try the next
 * kind in its list. Values from the settings pass through one of two escapes, chosen by where they
 * land: attribute for HTML attributes, scriptString for JavaScript literals. Nothing is kept
 * between calls, so the same arguments give the same page.
 */
#include "general/AdPage.h"

#include <cstdio>

#include "rt/draw/HtmlParser.h"

namespace {

// Leaves the head element open, so a page can add its own styles and scripts and must close the
// head itself.
const char* const PAGE_HEAD = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"UTF-8\">\n";
const char* const PAGE_END = "</html>\n";

// Zooms the page from its design width to the window's width, now and on every resize. Android
// reports a changing width while it rotates, so there the first width of each orientation holds.
const char* const ZOOM_SCRIPT = R"(<script type="text/javascript">
(function () {
  var android = /Android/i.test(navigator.userAgent);
  var widths = {};
  function windowWidth() {
    var key = Math.abs(window.orientation || 0) === 0 ? "portrait" : "landscape";
    if (!android || widths[key] === undefined) widths[key] = $(window).width();
    return widths[key];
  }
  function zoom() { $("html").css("zoom", windowWidth() / DESIGN_WIDTH); }
  $(window).on("resize", zoom);
  zoom();
})();
</script>
)";

// The icon network's widget; its class names are the ones the network's script writes.
const char* const ICON_STYLE = R"(<style type="text/css">
.ic-base { margin: 0 auto; text-align: center; }
.ic-cell { display: inline-block; width: 80px; height: 75px; font: 600 11px sans-serif; color: #fff;
  white-space: nowrap; overflow: hidden; text-overflow: ellipsis; text-align: center; vertical-align: bottom;
  text-shadow: 0 1px 3px rgba(0, 0, 0, 0.8); }
.ic-cell a { color: #fff; text-decoration: none; }
.ic-cell img { width: 57px; height: 57px; margin: 0 1px 1px 1px; }
.ic-clear { clear: both; }
.ic-loading { min-height: 75px; line-height: 75px; text-align: center; font-size: 20px; color: #444;
  animation: ic-blink 1s linear infinite; }
.ic-loading::before { content: "Loading..."; }
@keyframes ic-blink { from { opacity: 1; } to { opacity: 0; } }
</style>
<script type="text/javascript">var ic_link_target = "_self";</script>
)";

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, since it would then be found without
// end.
std::string replaced(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}

std::string AdPage::text(const std::string& kind, int viewWidth, int shortSide, const AdSettings& settings) {
    if (kind.find("appbank") != std::string::npos)
        return loaderPage(kind.find("tablet") != std::string::npos, viewWidth, shortSide, settings);
    if (kind.find("asta") != std::string::npos) return iconPage(settings);
    // A kind such as "fluct_android" matches neither test and ends here.
    return "";
}

std::string AdPage::loaderPage(bool tablet, int viewWidth, int shortSide, const AdSettings& settings) {
    // The tablet flag decides both the design width and the spot: "appbank_android_tablet" gives
    // 728 and tabletSpot, "appbank_android" gives 320 and phoneSpot.
    const int design = tablet ? TABLET_DESIGN_WIDTH : PHONE_DESIGN_WIDTH;
    std::string page = PAGE_HEAD + viewportHead(design, viewWidth, shortSide, settings);
    page += "</head>\n<body style=\"text-align:center;margin:0;padding:0;background-color:#000;\">\n";
    page += "<div style=\"margin:0;padding:0;\">\n<script type=\"text/javascript\">\n";
    page += "var ad_params = {media: " + scriptString(settings.media) + ", site: " + scriptString(settings.site) +
            ", spot: " + scriptString(tablet ? settings.tabletSpot : settings.phoneSpot) + ", type: 1, oriented: 3};\n";
    // Comes after the ad_params script because scripts run in page order, so the values are set
    // before the loader starts.
    page += "</script>\n<script type=\"text/javascript\" src=\"" + attribute(settings.loaderScript) + "\"></script>\n";
    page += "</div>\n</body>\n";
    return page + PAGE_END;
}

// A view exactly as wide as the design shows the page at the device's own density; any other
// width scales the page to fit.
std::string AdPage::viewportHead(int designWidth, int viewWidth, int shortSide, const AdSettings& settings) {
    if (viewWidth == designWidth)
        return "<meta name=\"viewport\" content=\"width=" + std::to_string(shortSide) +
               ",target-densitydpi=device-dpi\">\n";
    // The jQuery script must stand before the zoom script, which calls $ as soon as it runs. With
    // a design width of 320, a window 480 wide gives a zoom of 1.5.
    return "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1,maximum-scale=1\">\n"
           "<script type=\"text/javascript\" src=\"" + attribute(settings.jqueryScript) + "\"></script>\n" +
           replaced(ZOOM_SCRIPT, "DESIGN_WIDTH", std::to_string(designWidth));
}

std::string AdPage::iconPage(const AdSettings& settings) {
    std::string page = PAGE_HEAD;
    page += ICON_STYLE;
    page += "</head>\n<body style=\"width:100%;text-align:center;margin:0;padding:0;background-color:#000;\">\n";
    // The query is joined to the address before escaping, so its ampersand is escaped along with
    // the rest. ICON_STYLE has already set ic_link_target by the time this script runs.
    page += "<script type=\"text/javascript\" src=\"" + attribute(settings.iconScript + "?size=73x75&acCount=10") +
            "\"></script>\n</body>\n";
    return page + PAGE_END;
}

std::string AdPage::attribute(const std::string& value) { return rt::draw::HtmlParser::escape(value); }

// A JavaScript string literal that cannot end its script element.
std::string AdPage::scriptString(const std::string& value) {
    std::string out = "\"";
    for (unsigned char c : value) {
        if (c == '"' || c == '\\' || c == '<' || c == '>' || c == '&' || c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}
