#pragma once
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "rt/gpu/Rectangle.h"

class ComMobileSolitaire;
class GpuToolbar;
namespace rt::gpu {
class Button;
class Event;
class Sprite;
}

// The Spider table's toolbar: the six buttons on the top UI layer, the toggle that shows and hides
// the bar on small screens, the Joker badges on the Joker button, where the bar and the toggle
// stand for the layout, and which buttons act. It owns those sprites and takes them off the
// screen when it goes; a click is handed to the command, which decides what the button does.
class SpiderToolbar {
public:
    static constexpr int TOOLBTN_JOKER = 0;
    static constexpr int TOOLBTN_UNDO = 1;
    static constexpr int TOOLBTN_HINT = 2;
    static constexpr int TOOLBTN_NEW = 3;
    static constexpr int TOOLBTN_MENU = 4;
    static constexpr int TOOLBTN_SETTING = 5;
    static constexpr int BUTTON_COUNT = 6;
    static constexpr int BADGE_MAX = 3;

    SpiderToolbar(ComMobileSolitaire& table, std::function<void(int)> onClick);
    ~SpiderToolbar();
    SpiderToolbar(const SpiderToolbar&) = delete;
    SpiderToolbar& operator=(const SpiderToolbar&) = delete;

    // Makes the bar and the toggle when they are missing (once the atlas and the layers stand),
    // then lays them out.
    void prepare();
    // Scales and places the bar and the toggle for the table's layout and the stock's side.
    void resetLayout();
    // One badge for each of that many Jokers, at most BADGE_MAX.
    void showJokerBadges(int jokers);
    // Which of the buttons act in that step, with that many Joker badges left and with or
    // without an undo record.
    static std::array<bool, BUTTON_COUNT> buttonsEnabled(int step, int jokerBadges, bool canUndo);
    void setButtonsEnabled(const std::array<bool, BUTTON_COUNT>& enabled);
    // Shows a hidden bar, hides a shown one.
    void toggleShown();
    // Small screens hide the bar to free the table; large ones always show it.
    void hideOnSmallScreen();
    void setToggleEnabled(bool enabled);
    // The score screen's close button takes the top left corner, where the toggle stands on a
    // small portrait screen; the toggle has nothing to do there and stays out of sight until the
    // screen goes.
    void setToggleCovered(bool covered);
    // Neither the bar nor the toggle takes touches while a screen stands over the table.
    void setTouchable(bool touchable);
    double width() const;
    double height() const;
    // The part of a screen of that size and layout that a notice may cover: clear of the banner
    // above and of the bar wherever the layout puts it.
    rt::gpu::Rectangle clearArea(int layoutType, double screenWidth, double screenHeight, double banner) const;

    const std::shared_ptr<GpuToolbar>& bar() const { return _toolbar; }
    const std::shared_ptr<rt::gpu::Button>& toggle() const { return _toolbarActBtn; }
    const std::vector<std::shared_ptr<rt::gpu::Sprite>>& jokerBadges() const { return _toolbarJokers; }
    int badgeCount() const { return int(_toolbarJokers.size()); }

private:
    void createToolbar();
    void createToolbarToggle();
    void onToolbarToggleTouch(rt::gpu::Event& event);
    void addToolbarJoker();
    void deleteToolbarJoker();
    void showToolbarToggle();

    ComMobileSolitaire& _table;
    std::function<void(int)> _onClick;
    std::shared_ptr<GpuToolbar> _toolbar;
    std::shared_ptr<rt::gpu::Button> _toolbarActBtn;
    std::vector<std::shared_ptr<rt::gpu::Sprite>> _toolbarJokers;
    bool _toggleCovered = false;
};
