#pragma once
#include <string>

namespace rt::ads {

// The ad extension's banner. No ad network serves Linux, so the banner is kept as state only:
// what would show, where and how large, for the game's code and its tests. It draws nothing.
// Sizes are the extension's device-independent ones scaled by the screen's density, as the
// extension scales them on a device (160 DPI is one device pixel per unit).
class AdBanner {
public:
    enum class Size { Standard, IabFullSize };
    enum class Placement { TopCentre, Absolute };

    struct Rect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Rect&) const = default;
    };

    static constexpr int STANDARD_WIDTH = 320;
    static constexpr int STANDARD_HEIGHT = 50;
    static constexpr int IAB_FULL_SIZE_WIDTH = 468;
    static constexpr int IAB_FULL_SIZE_HEIGHT = 60;
    static constexpr double BASE_DPI = 160;

    // Throws std::runtime_error for an empty ad unit id, a density or a screen width that is not positive.
    AdBanner(std::string adUnitId, double dpi, int screenWidth);

    const std::string& adUnitId() const { return _adUnitId; }
    void setScreenWidth(int screenWidth);   // a top-centre banner stays centred

    void showStandard();                    // top centre
    void showStandard(int x, int y);        // top-left at (x, y) in device pixels
    void showIabFullSize();
    void showIabFullSize(int x, int y);
    void hide();

    bool visible() const { return _visible; }
    Size size() const { return _size; }
    Placement placement() const { return _placement; }
    Rect rect() const;                      // where the banner is or was last shown

    int pixels(int units) const;            // device pixels for device-independent units

private:
    void show(Size size, Placement placement, int x, int y);

    std::string _adUnitId;
    double _dpi;
    int _screenWidth;
    Size _size = Size::Standard;
    Placement _placement = Placement::TopCentre;
    int _x = 0;
    int _y = 0;
    bool _visible = false;
};

}
