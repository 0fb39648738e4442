/*
 * Builds the button bar and its toggle on two UI layers, fits both to the layout and hands clicks
 * on as button numbers. prepare() creates what is missing and ends in resetLayout(), which does
 * nothing until both exist. The badges are children of the Joker button, kept in _toolbarJokers in
 * the order they were added, and that list is the badge count. Which buttons act is worked out by
 * buttonsEnabled() from its arguments alone and applied by setButtonsEnabled().
 */
#include "game/solitaire/SpiderToolbar.h"

#include "game/QuorvaneGpuEvent.h"
#include "game/solitaire/ComMobileSolitaire.h"
#include "game/solitaire/SpiderSteps.h"
#include "game/solitaire/SpiderTableLayout.h"
#include "game/solitaire/spider/SettingManager.h"
#include "game/ui/GpuToolbar.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"
#include "rt/gpu/TouchEvent.h"

namespace {

// The order must follow the TOOLBTN_ constants, because buttons are later addressed by index. A
// name with "2" appended is the button's second picture.
const std::array<const char*, SpiderToolbar::BUTTON_COUNT> TOOLBAR_PICTURES = {
    "toolbtn_joker", "toolbtn_undo", "toolbtn_hint", "toolbtn_new", "toolbtn_menu", "toolbtn_setting"};
constexpr double JOKER_BADGE_LEFT = 12;   // the first badge's left edge on the Joker button
// Three badges have their left edges at 12, 8 and 4.
constexpr double JOKER_BADGE_STEP = 4;    // each later one stands this much further left

}

SpiderToolbar::SpiderToolbar(ComMobileSolitaire& table, std::function<void(int)> onClick)
    : _table(table), _onClick(std::move(onClick)) {}

// Their listeners call back into the command.
SpiderToolbar::~SpiderToolbar() {
    if (_toolbar) _toolbar->finalize();
    if (_toolbarActBtn) _toolbarActBtn->removeFromParent(true);
}

// Can be called again at any time: a part that could not be made for want of the atlas or its
// layer is still null and gets another try.
void SpiderToolbar::prepare() {
    if (!_toolbar) createToolbar();
    if (!_toolbarActBtn) createToolbarToggle();
    resetLayout();
}

void SpiderToolbar::createToolbar() {
    const auto& atlas = ComMobileSolitaire::textureAtlas();
    if (!atlas || !_table.baseUITop()) return;
    _toolbar = GpuToolbar::create();
    for (const char* name : TOOLBAR_PICTURES)
        _toolbar->addButton(atlas->getTexture(name), atlas->getTexture(std::string(name) + "2"));
    _table.baseUITop()->addChild(_toolbar);
    // Small screens start with the table free; the first layout puts the bar out of sight at once.
    if (!SpiderTableLayout::isLarge(_table.layoutType())) _toolbar->hide();
    _toolbar->addEventListener(QuorvaneGpuEvent::CLICK, [this](rt::gpu::Event& event) {
        _onClick(int(static_cast<QuorvaneGpuEvent&>(event).nValue));
    });
}

void SpiderToolbar::createToolbarToggle() {
    const auto& atlas = ComMobileSolitaire::textureAtlas();
    if (!atlas || !_table.baseUI()) return;
    _toolbarActBtn = std::make_shared<rt::gpu::Button>(atlas->getTexture("btn_toolbar"), "",
                                                       atlas->getTexture("btn_toolbar2"));
    _toolbarActBtn->addEventListener(rt::gpu::Event::TOUCH, [this](rt::gpu::Event& event) { onToolbarToggleTouch(event); });
    _table.baseUI()->addChild(_toolbarActBtn);
}

void SpiderToolbar::onToolbarToggleTouch(rt::gpu::Event& event) {
    auto& touches = static_cast<rt::gpu::TouchEvent&>(event);
    // Acts when the finger goes down, not when it lifts, and only for touches on the button
    // itself.
    if (!_toolbarActBtn->enabled() || !touches.getTouch(_toolbarActBtn.get(), rt::gpu::TouchPhase::Began)) return;
    toggleShown();
    event.stopPropagation();
}

void SpiderToolbar::toggleShown() {
    if (!_toolbar) return;
    if (_toolbar->shown()) _toolbar->hide();
    else _toolbar->show();
}

void SpiderToolbar::hideOnSmallScreen() {
    if (_toolbar && !SpiderTableLayout::isLarge(_table.layoutType())) _toolbar->hide();
}

void SpiderToolbar::setToggleEnabled(bool enabled) {
    if (_toolbarActBtn) _toolbarActBtn->setEnabled(enabled);
}

void SpiderToolbar::setToggleCovered(bool covered) {
    // The flag is kept, not just applied, so that a later resetLayout() does not bring a covered
    // toggle back.
    _toggleCovered = covered;
    showToolbarToggle();
}

void SpiderToolbar::showToolbarToggle() {
    if (_toolbarActBtn) _toolbarActBtn->setVisible(!SpiderTableLayout::isLarge(_table.layoutType()) && !_toggleCovered);
}

void SpiderToolbar::setTouchable(bool touchable) {
    if (_toolbar) _toolbar->setTouchable(touchable);
    if (_toolbarActBtn) _toolbarActBtn->setTouchable(touchable);
}

double SpiderToolbar::width() const { return _toolbar ? _toolbar->width() : 0; }

double SpiderToolbar::height() const { return _toolbar ? _toolbar->height() : 0; }

// On a large portrait screen of 800 by 1200 with a banner of 100 and a bar 80 high, the result is
// {0, 100, 800, 1020}. Small portrait takes off the banner alone, and large landscape takes the
// bar's width from the side away from the stock.
rt::gpu::Rectangle SpiderToolbar::clearArea(int layoutType, double screenWidth, double screenHeight, double banner) const {
    const double barWidth = width(), barHeight = height();
    switch (layoutType) {
    case ComMobileSolitaire::LAYOUTTYPE_SMALL_PORTRAIT: return {0, banner, screenWidth, screenHeight - banner};
    case ComMobileSolitaire::LAYOUTTYPE_LARGE_PORTRAIT: return {0, banner, screenWidth, screenHeight - banner - barHeight};
    case ComMobileSolitaire::LAYOUTTYPE_LARGE_LANDSCAPE:
        if (SettingManager::statusLayout == SettingManager::LAYOUTTYPE_RIGHT)
            return {barWidth, 0, screenWidth - barWidth, screenHeight};
        return {0, 0, screenWidth - barWidth, screenHeight};
    default: return {0, 0, screenWidth, screenHeight};
    }
}

void SpiderToolbar::resetLayout() {
    if (!_toolbar || !_toolbarActBtn) return;
    const double ui = _table.uiScale();
    const int type = _table.layoutType();
    const int cx = ComMobileSolitaire::SCRSIZE_CX, cy = ComMobileSolitaire::SCRSIZE_CY;
    const bool stockRight = SettingManager::statusLayout == SettingManager::LAYOUTTYPE_RIGHT;
    _toolbar->setScaleX(ui);
    _toolbar->setScaleY(ui);
    _toolbarActBtn->setScaleX(ui);
    _toolbarActBtn->setScaleY(ui);
    // The bar is scaled by ui, so it gets the screen in its own unscaled units: 1200 pixels at a
    // scale of 1.5 are 800.
    _toolbar->setScreenSize({cx / ui, cy / ui});
    if (type == ComMobileSolitaire::LAYOUTTYPE_LARGE_LANDSCAPE)
        _toolbar->setAlign(stockRight ? GpuToolbar::ALIGN_LEFT : GpuToolbar::ALIGN_RIGHT);
    else
        _toolbar->setAlign(GpuToolbar::ALIGN_BOTTOM);
    const bool large = SpiderTableLayout::isLarge(type);
    _toolbar->setMarginHorz(large ? 12 : 4);
    _toolbar->setMarginVert(large ? 12 : 4);
    // The toggle stands on the side away from the stock.
    showToolbarToggle();
    if (!large) {
        const bool portrait = type == ComMobileSolitaire::LAYOUTTYPE_SMALL_PORTRAIT;
        const double inset = (portrait ? 4 : 8) * ui;
        // With the stock on the left, a screen 480 wide, a scale of 1 and a toggle 40 wide,
        // portrait gives x = 480 - 4 - 40 = 436.
        _toolbarActBtn->setX(stockRight ? inset : cx - inset - _toolbarActBtn->width());
        _toolbarActBtn->setY((portrait ? 62 : 12) * ui);
    }
    // Comes last, once scale, screen size, alignment and margins are all set.
    _toolbar->rebuild();
}

void SpiderToolbar::showJokerBadges(int jokers) {
    while (badgeCount() > jokers) deleteToolbarJoker();
    // Counts attempts, not badges, because addToolbarJoker() may decline; looping on badgeCount()
    // would then not end. Going from 1 badge to 5 Jokers makes four attempts, of which two add a
    // badge before BADGE_MAX stops the rest.
    for (int n = badgeCount(); n < jokers; ++n) addToolbarJoker();
}

std::array<bool, SpiderToolbar::BUTTON_COUNT> SpiderToolbar::buttonsEnabled(int step, int jokerBadges, bool canUndo) {
    const bool main = step == SpiderSteps::STEP_MAIN;
    const bool idle = step == SpiderSteps::STEP_IDLE;
    // In TOOLBTN_ order. The idle step leaves new, menu and setting; any step other than main and
    // idle turns all six off.
    return {main && jokerBadges > 0, main && canUndo, main, main || idle, main || idle, main || idle};
}

void SpiderToolbar::setButtonsEnabled(const std::array<bool, BUTTON_COUNT>& enabled) {
    if (!_toolbar) return;
    for (int i = 0; i < BUTTON_COUNT; ++i) _toolbar->setItemEnabled(i, enabled[size_t(i)]);
}

void SpiderToolbar::addToolbarJoker() {
    auto button = _toolbar ? _toolbar->getItem(TOOLBTN_JOKER) : nullptr;
    if (!button || badgeCount() >= BADGE_MAX) return;
    auto picture = std::make_shared<rt::gpu::Image>(ComMobileSolitaire::textureAtlas()->getTexture("btn_joker"));
    // Puts the sprite's origin at the picture's centre, which is why half the width and height are
    // added back below. A first badge 20 wide stands at x = 12 + 10 = 22, with its left edge at
    // 12.
    picture->setX(-picture->width() / 2);
    picture->setY(-picture->height() / 2);
    auto badge = std::make_shared<rt::gpu::Sprite>();
    badge->addChild(picture);
    const double left = JOKER_BADGE_LEFT - JOKER_BADGE_STEP * double(_toolbarJokers.size());
    badge->setX(left + picture->width() / 2);
    badge->setY(picture->height() / 2);
    button->addChild(badge);
    _toolbarJokers.push_back(badge);
}

void SpiderToolbar::deleteToolbarJoker() {
    if (_toolbarJokers.empty()) return;
    // The newest badge goes first, so those left keep their places and the next one added fits the
    // list's size again.
    _toolbarJokers.back()->removeFromParent(true);
    _toolbarJokers.pop_back();
}
