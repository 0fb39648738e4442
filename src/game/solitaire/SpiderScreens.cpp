/*
 * Opens the menus, dialogs and pages over the table and turns the way each is closed into calls on
 * the host. The main menu is the hub: openMainMenu keeps the parked step in _backStep, and
 * onMenuClosed leads on to the retry question, the records or a page, which go back to that step
 * unless the game is retried. Settings, records and web pages hide the banner and pause play, and
 * their closing handlers undo both. Apart from the main menu, a closed menu or view is disposed
 * and its pointer emptied.
 */
#include "game/solitaire/SpiderScreens.h"

#include <algorithm>
#include <array>

#include "game/GameScreen.h"
#include "game/GameSetting.h"
#include "game/PortalAddress.h"
#include "game/QuorvaneEvent.h"
#include "game/QuorvaneGpuEvent.h"
#include "game/solitaire/ComMobileSolitaire.h"
#include "game/solitaire/SolitaireWebView.h"
#include "game/solitaire/SpiderTableLayout.h"
#include "game/solitaire/SpiderToolbar.h"
#include "game/solitaire/spider/SettingManager.h"
#include "game/solitaire/spider/SpiderHelpPage.h"
#include "game/solitaire/spider/StatisticsView.h"
#include "game/ui/GpuMenu.h"
#include "game/ui/GpuRadioDialog.h"
#include "room/RoomViewer.h"
#include "general/AdManager.h"
#include "rt/app/Application.h"
#include "rt/gpu/Scene.h"

namespace {

// Both lists keep the same order, because openMainMenu shows or hides row 0 by its index and
// MENU_CANCEL is an index too.
const std::vector<std::string> MENU_EN = {"Retry Game", "My Records", "World Ranking", "Help", "Apps", "Cancel"};
const std::vector<std::string> MENU_JA = {"同じゲームをリトライ", "マイレコード", "ワールドランキング", "ヘルプ", "アプリ", "キャンセル"};
constexpr int MENU_CANCEL = 5;

const std::vector<std::string> RETRY_EN = {"No", "Yes"};
const std::vector<std::string> RETRY_JA = {"いいえ", "はい"};
constexpr int RETRY_NO = 0;
const std::string RETRY_CAPTION_EN = "Are you sure you want to retry this game?";
const std::string RETRY_CAPTION_JA = "現在のゲームを最初から始めますか？";

// Row i stands for level i + 1, so "4 suits" in row 2 is level 3, not 4.
struct NewGameTexts {
    std::string caption, ok, cancel;
    std::array<std::string, 3> rows;
};
const NewGameTexts NEWGAME_EN = {"New Game", "Play", "Cancel", {"1 suit", "2 suits", "4 suits"}};
const NewGameTexts NEWGAME_JA = {"新しいゲーム", "スタート", "キャンセル", {"1スート", "2スート", "4スート"}};

// The density the portal's pages are laid out for: a screen wider than 310 pixels counts as zoomed.
constexpr double PAGE_WIDTH = 310;

// Any language code other than "en" gets the Japanese texts.
bool english() { return GameScreen::lang == "en"; }

}

SpiderScreens::SpiderScreens(ComMobileSolitaire& table, SpiderToolbar& toolbar, Host& host)
    : _table(table), _toolbar(toolbar), _host(host), _backStep(ComMobileSolitaire::STEP_NONE) {}

SpiderScreens::~SpiderScreens() {
    if (_menu) {
        // The listener captures this object, so it is taken off before the menu is disposed and
        // cannot call into an object being destroyed.
        _menu->removeEventListener(QuorvaneEvent::CLOSED, _menuClosed);
        _menu->dispose();
    }
    dispose();
}

// Built at once, so the first tap on the menu button opens it without a wait. The tags are the
// English captions in both languages: the handler acts on the tag.
void SpiderScreens::buildMenu() {
    // Does nothing once the menu exists or while no scene stands, so it can be called again until
    // the menu is built.
    if (_menu || !rt::gpu::Scene::current()) return;
    _menu = std::make_shared<GpuMenu>();
    _menu->setItems(english() ? MENU_EN : MENU_JA, MENU_EN);
    _menu->setCancelId(MENU_CANCEL);
    _menuClosed = _menu->addEventListener(QuorvaneEvent::CLOSED, [this](rt::gpu::Event& event) { onMenuClosed(event); });
    _menu->build();
}

// The screens it opened call back into the command; the main menu goes with this object.
void SpiderScreens::dispose() {
    if (_menuRetry) _menuRetry->dispose();
    _menuRetry.reset();
    if (_radioDialog) _radioDialog->dispose();
    _radioDialog.reset();
    if (_setting) _setting->dispose();
    _setting.reset();
    if (_statistics) _statistics->dispose();
    _statistics.reset();
    // With the listener gone, a page closed later no longer resumes play, returns to a step or
    // brings back the banner.
    if (_webClose) _table.removeEventListener(QuorvaneEvent::WEBCLOSE, _webClose);
    _webClose.reset();
}

void SpiderScreens::relayout() {
    if (_setting) _setting->cardSizeChanged();
}

bool SpiderScreens::mainMenuShown() const { return _menu && _menu->shown(); }

// The toolbar stays untouchable under the menu: the command parks its step, put back when it closes.
bool SpiderScreens::openMainMenu(int backStep, bool inPlay) {
    // False leaves the toolbar and _backStep untouched, so the caller must not park its step.
    if (!_menu) return false;
    _menu->setVisibleAt(0, inPlay);
    _menu->show();
    _toolbar.setTouchable(false);
    // Serves everything opened from the menu: the retry question, the records and the pages return
    // to this step.
    _backStep = backStep;
    return true;
}

void SpiderScreens::onMenuClosed(rt::gpu::Event& event) {
    // Undoes the lock set by openMainMenu before the branches, so it is lifted whichever row was
    // chosen.
    _toolbar.setTouchable(true);
    const int index = static_cast<QuorvaneGpuEvent&>(event).index;
    // An index outside the rows, such as -1, counts as Cancel and leads back to the parked step.
    const std::string tag = index >= 0 && index < _menu->length() ? _menu->getTagAt(index) : "Cancel";
    if (tag == "Retry Game") retryGame();
    else if (tag == "My Records") openStatistics();
    else if (tag == "World Ranking" || tag == "Help" || tag == "Apps") openWebPage(tag);
    else _host.returnToStep(_backStep);
}

// A game not yet moved is dealt again at once; one with moves asks first.
void SpiderScreens::retryGame() {
    if (_table.moves() == 0) {
        _host.retryGame();
        return;
    }
    _menuRetry = std::make_shared<GpuMenu>();
    _menuRetry->setCaption(english() ? RETRY_CAPTION_EN : RETRY_CAPTION_JA);
    _menuRetry->setItems(english() ? RETRY_EN : RETRY_JA, RETRY_EN);
    _menuRetry->setCancelId(RETRY_NO);
    _menuRetry->addEventListener(QuorvaneEvent::CLOSED, [this](rt::gpu::Event& e) { onMenuRetryClosed(e); });
    _menuRetry->build();
    _menuRetry->show();
}

void SpiderScreens::onMenuRetryClosed(rt::gpu::Event& event) {
    const int index = static_cast<QuorvaneGpuEvent&>(event).index;
    // The tag has to be read before the menu is disposed and dropped. A negative index counts as
    // No.
    const bool yes = index >= 0 && _menuRetry->getTagAt(index) == "Yes";
    _menuRetry->dispose();   // its dispatch keeps it alive until this listener returns
    _menuRetry.reset();
    // The host is called last, when _menuRetry is already empty, so it does not find the answered
    // question still standing.
    if (!yes) _host.returnToStep(_backStep);
    else _host.retryGame();
}

void SpiderScreens::chooseLevel(bool cancelable, int level) {
    // A dialog already open keeps its own checked row and its own cancelable setting.
    if (_radioDialog || !rt::gpu::Scene::current()) return;
    const NewGameTexts& texts = english() ? NEWGAME_EN : NEWGAME_JA;
    _radioDialog = std::make_shared<GpuRadioDialog>(ComMobileSolitaire::textureAtlas());
    _radioDialog->setCaption(texts.caption);
    _radioDialog->okText = texts.ok;
    _radioDialog->cancelText = texts.cancel;
    _radioDialog->cancelable = cancelable;
    for (int row = 0; row < int(texts.rows.size()); ++row) _radioDialog->setItemAt(row, texts.rows[row]);
    // Level 1 checks row 0 and level 3 checks row 2. A level out of range is pulled to the nearest
    // row: 0 checks row 0 and 7 checks row 2.
    _radioDialog->setSelectedIndex(std::clamp(level - 1, 0, int(texts.rows.size()) - 1));
    _radioDialog->addEventListener(QuorvaneEvent::CLOSED, [this](rt::gpu::Event& e) { onRadioDialogClosed(e); });
    _radioDialog->show();
}

void SpiderScreens::onRadioDialogClosed(rt::gpu::Event& event) {
    const int index = static_cast<QuorvaneGpuEvent&>(event).index;
    _radioDialog->dispose();
    _radioDialog.reset();
    // Row 1 becomes newGame(2). A negative index starts nothing, and the host is not told of it.
    if (index >= 0) _host.newGame(index + 1);
}

void SpiderScreens::hideBanner() {
    auto& ads = AdManager::curManager();
    ads.removeAd();
    // A plain flag, not a count: hides do not nest, and one showBanner sets it back.
    ads.adVisible = false;
}

void SpiderScreens::showBanner() {
    auto& ads = AdManager::curManager();
    ads.adVisible = true;
    ads.rebuildAd();
}

void SpiderScreens::showPausedPage(const std::string& page, const std::vector<rt::codec::Bytes>& pictures,
                                   const std::vector<std::string>& names, int backStep) {
    // A second page would overwrite _webClose and leave the first listener without the handle
    // needed to remove it.
    if (_table.webPage().isOpen()) return;
    hideBanner();
    _host.pausePlay();
    // Listens before the page is shown, so a close during showHtml is caught too; onWebClose then
    // empties _webClose, and the call after showHtml finds nothing left to do. The step is
    // captured by value because openHelp may be given another step than _backStep.
    _webClose = _table.addEventListener(
        QuorvaneEvent::WEBCLOSE, rt::gpu::EventDispatcher::makeListener([this, backStep](rt::gpu::Event&) { onWebClose(backStep); }));
    _table.showHtml(page, pictures, names);
    if (!_table.webPage().isOpen()) onWebClose(backStep);   // no view could be made: the table comes back at once
}

bool SpiderScreens::openHelp(int backStep) {
    const auto help = SpiderHelpPage::load(english());
    // On false nothing has been paused or hidden, and the caller has to choose the next step
    // itself, as openWebPage does.
    if (!help) return false;
    showPausedPage(help->html, help->pictures, help->names, backStep);
    return true;
}

// Once per opening: the listener goes with the page.
void SpiderScreens::onWebClose(int backStep) {
    // An empty _webClose means this closing was already handled, so play is not resumed a second
    // time.
    if (!_webClose) return;
    _table.removeEventListener(QuorvaneEvent::WEBCLOSE, _webClose);
    _webClose.reset();
    _host.resumePlay();
    _host.returnToStep(backStep);
    showBanner();
}

void SpiderScreens::openSettings() {
    if (_setting || !GameScreen::roomViewer) return;
    hideBanner();
    _host.pausePlay();
    // Reads the table's layout whenever it is called, so it follows a changed card size; 52 by 70
    // serves while the layout has no cardSize.
    auto cardSize = [this] { return _table.layoutPoint("cardSize").value_or(rt::gpu::Point{52, 70}); };
    _setting = SettingsView::open(GameScreen::roomViewer, SpiderTableLayout::isLarge(_table.layoutType()), cardSize,
                                  [this](const SettingsView::Changes& changes) { onSettingsClosed(changes); });
    // Both volumes are applied as each change is reported, while the settings are still open, to
    // GameScreen and to the table alike.
    _settingBgmVolume = _setting->addEventListener(QuorvaneGpuEvent::BGMVOLCHANGED, [this](rt::gpu::Event&) {
        GameScreen::setDirectBGMVolume(SettingManager::statusBgmVolume);
        _table.setBgmVolume(SettingManager::statusBgmVolume);
    });
    _settingSeVolume = _setting->addEventListener(QuorvaneGpuEvent::SEVOLCHANGED, [this](rt::gpu::Event&) {
        GameScreen::setVolume(SettingManager::statusSeVolume);
        _table.setSeVolume(SettingManager::statusSeVolume);
    });
}

void SpiderScreens::onSettingsClosed(const SettingsView::Changes& changes) {
    _setting->removeEventListener(QuorvaneGpuEvent::BGMVOLCHANGED, _settingBgmVolume);
    _setting->removeEventListener(QuorvaneGpuEvent::SEVOLCHANGED, _settingSeVolume);
    _setting->dispose();
    _setting.reset();
    _host.resumePlay();
    showBanner();
    // Sent whether or not anything changed, and before the host applies the changes.
    _table.dispatchEventType(QuorvaneEvent::SAVECONFIG);
    _host.applySettings(changes);
}

void SpiderScreens::openStatistics() {
    if (!GameScreen::roomViewer) {
        // The step was parked when the menu opened, so giving up here must still return to it, or
        // the game would stay parked.
        _host.returnToStep(_backStep);
        return;
    }
    _host.pausePlay();
    hideBanner();
    _statistics = StatisticsView::open(GameScreen::roomViewer, [this] { onStatisticsClosed(); });
}

void SpiderScreens::onStatisticsClosed() {
    // The view is dropped and play resumed before the host is sent back to the parked step.
    _statistics->dispose();
    _statistics.reset();
    _host.resumePlay();
    showBanner();
    _host.returnToStep(_backStep);
}

std::string SpiderScreens::worldRankingAddress(double dpi, int stageWidth, int stageHeight) {
    // A 620 by 1000 stage has zoom 620 / 310 = 2, so 320 dpi is passed on as 160. A short side of
    // 310 or less keeps zoom 1 and the full density.
    const double zoom = std::max(1.0, std::min(stageWidth, stageHeight) / PAGE_WIDTH);
    return PortalAddress::hiscore(GameScreen::mobileid, dpi / zoom, false);
}

// Help is built in; the two portal pages need the portal's address.
void SpiderScreens::openWebPage(const std::string& tag) {
    if (tag == "Help") {
        if (!openHelp(_backStep)) _host.returnToStep(_backStep);
        return;
    }
    // Stays empty when the ranking lacks a native stage or a server address; the player then gets
    // a message and the parked step instead of a page.
    std::string page;
    if (tag == "Apps") page = PortalAddress::morePage(english());
    else if (const auto* stage = GameScreen::nativeStage(); stage && !GameSetting::serverURL.empty())
        page = worldRankingAddress(stage->dpi(), stage->stageWidth(), stage->stageHeight());
    if (page.empty()) {
        rt::app::trace("no portal address: the " + tag + " page stays closed");
        const bool ranking = tag != "Apps";
        _table.showMessage(english() ? (ranking ? NO_SERVER_MESSAGE : NO_MAKER_MESSAGE)
                                     : (ranking ? NO_SERVER_MESSAGE_JA : NO_MAKER_MESSAGE_JA),
                           std::nullopt, NO_PAGE_MESSAGE_SECONDS);
        _host.returnToStep(_backStep);
        return;
    }
    showPausedPage(page, {}, {}, _backStep);
}
