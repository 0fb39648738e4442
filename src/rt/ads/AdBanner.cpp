/*
 * Keeps a banner's size, placement and visibility as state. The four public show calls all funnel
 * into the private one, which only records. Pixels are worked out when rect() is called, so a new
 * screen width recentres a top-centre banner without another show call.
 */
#include "rt/ads/AdBanner.h"

#include <cmath>
#include <stdexcept>

namespace rt::ads {

namespace {

void requirePositiveWidth(int screenWidth)
{
    if (screenWidth <= 0)
        throw std::runtime_error("ad banner: screen width must be positive");
}

}

AdBanner::AdBanner(std::string adUnitId, double dpi, int screenWidth)
    : _adUnitId(std::move(adUnitId)), _dpi(dpi), _screenWidth(screenWidth)
{
    if (_adUnitId.empty())
        throw std::runtime_error("ad banner: empty ad unit id");
    // Written as a negated comparison so that NaN, which fails every ordering, is refused too.
    if (!(_dpi > 0) || !std::isfinite(_dpi))
        throw std::runtime_error("ad banner: screen density must be positive");
    requirePositiveWidth(screenWidth);
}

void AdBanner::setScreenWidth(int screenWidth)
{
    requirePositiveWidth(screenWidth);
    _screenWidth = screenWidth;
}

void AdBanner::showStandard() { show(Size::Standard, Placement::TopCentre, 0, 0); }
void AdBanner::showStandard(int x, int y) { show(Size::Standard, Placement::Absolute, x, y); }
void AdBanner::showIabFullSize() { show(Size::IabFullSize, Placement::TopCentre, 0, 0); }
void AdBanner::showIabFullSize(int x, int y) { show(Size::IabFullSize, Placement::Absolute, x, y); }

void AdBanner::show(Size size, Placement placement, int x, int y)
{
    _size = size;
    _placement = placement;
    _x = x;
    _y = y;
    _visible = true;
}

void AdBanner::hide()
{
    // Size and placement stay, so rect() still gives the last place shown.
    _visible = false;
}

int AdBanner::pixels(int units) const
{
    // At 240 DPI, 50 units give 50 * 240 / 160 = 75 pixels; halves round away from zero.
    return static_cast<int>(std::lround(units * _dpi / BASE_DPI));
}

AdBanner::Rect AdBanner::rect() const
{
    const bool standard = _size == Size::Standard;
    const int width = pixels(standard ? STANDARD_WIDTH : IAB_FULL_SIZE_WIDTH);
    const int height = pixels(standard ? STANDARD_HEIGHT : IAB_FULL_SIZE_HEIGHT);
    // A banner wider than the screen gets a negative x: 468 pixels on 320 give -74.
    if (_placement == Placement::TopCentre)
        return {(_screenWidth - width) / 2, 0, width, height};
    return {_x, _y, width, height};
}

}
