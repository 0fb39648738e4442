#pragma once
#include <string>

// Where the ad icon banner page finds its ad network: the stylesheets, the loading picture, the
// tag script and the application's ad tag, with the names the network's scripts expect. They are
// settings of the deployment: each may be replaced from the environment at start-up.
class AdNetworkSetting {
public:
    static inline std::string iconStylesheet = "https://ads.quorvane.example/icon/v1/icon.css";
    static inline std::string halfStylesheet = "https://ads.quorvane.example/icon/v1/half.css";
    static inline std::string loadingPicture = "https://ads.quorvane.example/icon/v1/loading.gif";
    static inline std::string tagScript = "https://ads.quorvane.example/icon/v1/tag/";   // the ad tag follows
    static inline std::string adTag = "spidersolitaire";
    static inline std::string containerClass = "qadIcon";
    static inline std::string linkTargetVariable = "qad_link_target";

    // SPIDER_AD_ICON_CSS, SPIDER_AD_HALF_CSS, SPIDER_AD_LOADING_PICTURE and SPIDER_AD_TAG_SCRIPT
    // (http or https addresses), SPIDER_AD_TAG, SPIDER_AD_CONTAINER_CLASS and
    // SPIDER_AD_LINK_TARGET_VARIABLE (letters, digits, "_" and "-"; the variable no "-"). A value
    // that is not of its kind is traced and the setting keeps what it held. Runs once; later
    // calls do nothing.
    static void loadSiteSettings();
};
