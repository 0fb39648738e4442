#pragma once
#include <string>

// The ad networks' values of this deployment: the banner extension's ad unit id, the network
// account values of the loader pages and the addresses of the scripts the pages load. Each
// comes from the environment when set there (SPIDER_AD_*), else the built-in default; a script
// address that is not http or https is refused for the default, as is an empty value.
struct AdSettings {
    std::string adUnitId = "ca-app-pub-3940256099942544/6300978111";   // the extension's public test unit
    std::string media = "0";
    std::string site = "0";
    std::string phoneSpot = "0";
    std::string tabletSpot = "0";
    std::string loaderScript = "https://ads.example.invalid/loader.js";
    std::string iconScript = "https://icons.example.invalid/widget.js";
    std::string jqueryScript = "https://code.jquery.com/jquery-2.1.4.min.js";

    static AdSettings fromEnvironment();
};
