#pragma once
#include <string>

// The ad icon banner's HTML page: a black page that loads the ad network's tag script with the
// density it is shown at. The icon form centres a row of icons under rules of its own; the half
// form is the network's half banner as its stylesheet draws it.
class IconBannerPage {
public:
    static constexpr const char* FILE_NAME = "gmcm.html";
    static constexpr const char* TAG_QUERY = "?size=160x50&amp;acCount=2";
    static const char* const LINK_GUARD;   // the page's own script that keeps links to the web

    static std::string text(int density, bool half);

private:
    static std::string iconStyle();
};
