/*
 * Assembles the banner's HTML as one string from fixed markup and the names and addresses in
 * AdNetworkSetting, which must be loaded before the text is requested. The half layout uses its
 * own stylesheet and goes without the inline icon style and the centring div.
 */
#include "game/IconBannerPage.h"

#include "game/AdNetworkSetting.h"

// A tapped link runs a "javascript:" address in the page without asking the view, so the page
// itself stops every link that is no web address before the ad's own handlers see the tap.
const char* const IconBannerPage::LINK_GUARD =
    "window.addEventListener(\"click\", function (e) { for (var n = e.target; n; n = n.parentNode) {"
    " if (n.nodeName === \"A\" || n.nodeName === \"AREA\") { if (!/^https?:/i.test(n.href)) e.preventDefault(); return; } } }, true);";

std::string IconBannerPage::text(int density, bool half) {
    const std::string& stylesheet = half ? AdNetworkSetting::halfStylesheet : AdNetworkSetting::iconStylesheet;
    std::string page = "<html>\n<head>\n";
    // The caller has already divided the screen's dpi by the page zoom: 320 at a zoom of 2 arrives
    // as 160.
    page += "<meta name=\"viewport\" content=\"target-densitydpi=" + std::to_string(density) + "\" />\n";
    // Placed ahead of the linked stylesheet, whose rules therefore win at equal specificity.
    if (!half) page += iconStyle();
    page += "<link type=\"text/css\" rel=\"stylesheet\" href=\"" + stylesheet + "\" />\n";
    // Stands in the head so that the link target is set and the click guard installed before the
    // ad script in the body runs.
    page += "<script type=\"text/javascript\">var " + AdNetworkSetting::linkTargetVariable + " = \"_self\"; " + LINK_GUARD +
            "</script>\n";
    page += "</head>\n";
    page += "<body style=\"margin: auto; padding: 0; background-color: #000;\">\n";
    if (!half) page += "<div style=\"text-align: center; padding-top: 10px;\">\n";
    // The three parts are joined without separators, so any that the address needs must be in the
    // parts.
    page += "<script type=\"text/javascript\" src=\"" + AdNetworkSetting::tagScript + AdNetworkSetting::adTag + TAG_QUERY +
            "\"><!--//--></script>";
    if (!half) page += "</div>\n";
    page += "</body>\n</html>";
    return page;
}

std::string IconBannerPage::iconStyle() {
    // For a class named box, the suffixes give .box.base for an element with both classes,
    // .box_loading for a separate class and .box .iconView for descendants, so the spaces matter.
    const std::string c = "." + AdNetworkSetting::containerClass;
    const std::string shadow = "rgba(0, 0, 0, 0.8)";
    // Each icon is 73px wide with a 4px margin before all but the first: three take 3 * 73 + 2 * 4
    // = 227px, plus any white space between them.
    return "<style type=\"text/css\">\n" +
           c + ".base { text-align: center; margin: 0; }\n" +
           c + ".base * { margin: 0; }\n" +
           c + "_loading { min-height: 75px; background: url(" + AdNetworkSetting::loadingPicture + ") no-repeat center center; }\n" +
           c + " .iconView { font-size: 11px; font-family: sans-serif; white-space: nowrap; font-weight: 600; margin: 0 0 0 4px;"
               " width: 73px; height: 75px; overflow: hidden; text-overflow: ellipsis; display: inline-block; text-align: center;"
               " vertical-align: bottom; text-shadow: 0px 1px 3px " + shadow + "; -moz-text-shadow: 2px 1px 3px " + shadow + "; }\n" +
           c + " .iconView:first-child { margin: 0; }\n" +
           c + " img { padding: 0; margin: 1px 0 0 0; width: 57px; height: 57px; border-radius: 10px; -webkit-border-radius: 10px;"
               " box-shadow: 0px 1px 3px " + shadow + "; }\n" +
           c + " .end { clear: both; }\n" +
           "</style>\n";
}
