#pragma once
#include <string>

#include "general/AdSettings.h"

// The HTML pages that show ads in the ad web view, one per page kind: the network-loader page
// for phones and tablets ("appbank_android", "appbank_android_tablet") and the icon ad page
// ("asta"). Setting values are written as escaped text, so none can add markup or script.
class AdPage final {
public:
    AdPage() = delete;

    static constexpr int PHONE_DESIGN_WIDTH = 320;
    static constexpr int TABLET_DESIGN_WIDTH = 728;

    // The page of a kind for a web view viewWidth wide on a screen whose short side is
    // shortSide; "" for a kind without a page.
    static std::string text(const std::string& kind, int viewWidth, int shortSide, const AdSettings& settings);

private:
    static std::string loaderPage(bool tablet, int viewWidth, int shortSide, const AdSettings& settings);
    static std::string viewportHead(int designWidth, int viewWidth, int shortSide, const AdSettings& settings);
    static std::string iconPage(const AdSettings& settings);
    static std::string attribute(const std::string& value);
    static std::string scriptString(const std::string& value);
};
