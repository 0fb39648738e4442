#pragma once
#include <any>
#include <array>
#include <map>
#include <optional>
#include <cstdint>
#include <string>
#include <vector>

namespace rt::xml {
class Element;
}

// The player's settings for the whole run, class-wide, read by the game wherever it needs them,
// and their elements in the stored "setting" record. The settings screen is an instance of it.
class SettingManager {
public:
    static constexpr int LAYOUTTYPE_LEFT = 0;
    static constexpr int LAYOUTTYPE_RIGHT = 1;
    static constexpr int WALLPAPER_MIN = -8;
    static constexpr int WALLPAPER_IMAGE_MIN = 0;
    static constexpr int WALLPAPER_MAX = 62;
    static constexpr int CARDBACK_MIN = 0;
    static constexpr int CARDBACK_MAX = 16;

    struct GradientColors {
        std::uint32_t top;
        std::uint32_t bottom;
    };
    // The vertical gradients of wallpapers -8 to -1: wallpaper n is entry n + 8.
    static constexpr std::array<GradientColors, 8> WALLPAPER_COLORS = {{
        {0x007800, 0x000700},
        {0x023ADA, 0x000514},
        {0x6D2901, 0x140700},
        {0x6D4399, 0x0D0812},
        {0x028BDA, 0x014063},
        {0xA2A66A, 0x5D5F39},
        {0xFEBAD4, 0xFC4088},
        {0x363636, 0x000000},
    }};

    static constexpr int DEFAULT_LAYOUT = LAYOUTTYPE_RIGHT;
    static constexpr int DEFAULT_WALLPAPER = WALLPAPER_MIN;
    static constexpr int DEFAULT_CARDBACK = CARDBACK_MIN;
    static constexpr double DEFAULT_VOLUME = 0.5;

    static inline int statusLayout = DEFAULT_LAYOUT;
    static inline bool statusSmartCardLayout = false;
    static inline bool statusSlideSelection = true;
    static inline bool statusUndoWithBackButton = true;
    static inline bool statusShowHideToolbarByTouchScreen = true;
    static inline int statusWallpaper = DEFAULT_WALLPAPER;
    static inline int statusCardback = DEFAULT_CARDBACK;
    static inline double statusBgmVolume = DEFAULT_VOLUME;
    static inline double statusSeVolume = DEFAULT_VOLUME;

    // The nine setting elements, in their stored order, with nothing between them.
    static void saveConfigToArray(std::vector<std::string>& data);

    // Reads the nine elements of a stored "setting" record. A missing element, or a number element
    // whose text does not begin with a number, leaves its setting as it is; a number outside its
    // range (or not finite) gives the setting's default, except a wallpaper below the gradients,
    // which is kept and shows the black table. The volumes also become the framework's.
    static void loadConfigFromXml(const rt::xml::Element& root);

    // The same nine settings as properties named like the elements: int for the numbers of
    // layout, wallpaper and card back, bool for the flags, double for the volumes. Reading takes
    // a number property when it holds a whole number (int, or a double without a fraction) or,
    // for the volumes, any number; a flag when it holds a bool; with the same ranges as above.
    using ConfigObject = std::map<std::string, std::any>;
    static void saveConfigToObject(ConfigObject& data);
    static void loadConfigFromObject(const ConfigObject& data);

private:
    // What a stored form gave for each setting; none leaves the setting as it is.
    struct StoredValues {
        std::optional<std::int64_t> layout;
        std::optional<bool> smartCardLayout;
        std::optional<bool> slideSelection;
        std::optional<bool> undoWithBackButton;
        std::optional<bool> showHideToolbarByTouchScreen;
        std::optional<double> bgmVolume;
        std::optional<double> seVolume;
        std::optional<std::int64_t> wallpaper;
        std::optional<std::int64_t> cardback;
    };
    static void apply(const StoredValues& values);
};
