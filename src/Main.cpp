#include "Main.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "game/Command.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/GameSetting.h"
#include "game/GpuSprite.h"
#include "game/QuorvaneEvent.h"
#include "game/ScrBase.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "game/solitaire/spider/SpiderSaveDocument.h"
#include "general/AdManager.h"
#include "general/IniArray.h"
#include "general/TextNumber.h"
#include "general/toolTips.h"
#include "room/RoomViewer.h"
#include "rt/app/Clock.h"
#include "rt/audio/Mixer.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/ResizeEvent.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Stage.h"
#include "rt/net/HttpClient.h"
#include "rt/fs/AssetFolder.h"
#include "rt/store/LocalStore.h"
#include "rt/tween/Juggler.h"
#include "rt/web/WebViewHost.h"
#include "rt/xml/Document.h"
#include "rt/xml/TextNumber.h"

using rt::app::trace;

Main::Main(rt::app::Application& app) : _app(app) { init(); }

// Commands may still reach the layers while they are finalized, so the list goes first and the
// scene graph, which owns every node, after it. The runtime's shared services let go of what the
// game gave them before the application, and SDL with it, goes: no tween, sound or web view is
// left to be released after the window.
Main::~Main() {
    _frameHandler.cancel();
    _startTimer.cancel();
    _firstFrame.cancel();
    _commandList.reset();
    AdManager::disposeManager();
    _webViews.cancel();
    rt::tween::Juggler::main().purge();
    GpuSprite::onStart = [] {};
    if (GameScreen::scrBase) GameScreen::scrBase->itemToolTip.reset();   // it listens to the application
    GameScreen::reset();
    _gpu.reset();
    _soundFeed.cancel();
    _httpPoll.cancel();
    // The game data switched the XML reader to keep white space for the rest of the run.
    rt::xml::Document::setKeepWhitespace(false);
}

bool Main::isDevicePortrait() const { return GameScreen::isPortrait; }

void Main::init() {
    GameSetting::loadSiteSettings();
    _commandList = std::make_unique<CommandList>();
    GameScreen::commands = _commandList.get();
    // The runtime passes no loader parameters on this platform, so the settings' web
    // parameters, the session id and the game id keep their defaults.
    loadStatus();
    initApp();
}

void Main::initApp() {
    trace("stageWidth:" + std::to_string(_app.stageWidth()) + " stageHeight:" + std::to_string(_app.stageHeight()));
    GameScreen::isPortrait = _app.stageWidth() < _app.stageHeight();
    GameScreen::setNativeStage(&_app);
    // The card atlas decodes on a worker while the scene graph and the first frame are made.
    ComSpiderSolitaire::prefetchAtlas();
    if (_app.language() != "ja") GameScreen::lang = "en";
    if (GameScreen::lang != "en") {
        GameScreen::captionEmbedFonts = true;
        GameScreen::fontFace = "M+ 1p regular";
    }
    _systemIdleMode = _app.keepAwake();
    _app.setKeepAwake(true);
    _exiting = _app.onExiting([this] { onApplicationExit(); });
    _activate = _app.onActivate([this] { onApplicationActive(); });
    _deactivate = _app.onDeactivate([this] { onApplicationDeactive(); });
    trace("ver:0.138 platform is android");
    resetScreenSize();
    // Nothing that escapes a handler shows a crash report: that handler ends, the next event runs.
    _app.setUncaughtErrorHandler([](const std::exception& error) { trace(std::string("uncaught error: ") + error.what()); });
    const rt::gpu::Rectangle viewPort = getViewPort();
    _gpu = std::make_unique<rt::gpu::Scene>(_app);
    GameScreen::gpu = _gpu.get();
    _gpu->setViewPort(viewPort);
    _gpu->stage()->setStageSize(GAMESCR_CX, GAMESCR_CY);
    _gpu->stage()->setColor(0x000000);
    _stageResizeListener = _gpu->stage()->addEventListener(rt::gpu::Event::RESIZE, [this](rt::gpu::Event&) { onStageResize(); });
    _httpPoll = rt::net::HttpClient::shared().attachTo(_app);
    _soundFeed = rt::audio::Mixer::instance().attachTo(_app);
    GpuSprite::onStart = [this] { onGpuStart(); };
    _webViews = rt::web::WebViewHost::instance().attach(_app);
    rebuildAd();
    AdManager::curManager().setAutoReloading(true);
    _gpu->start(std::make_shared<GpuSprite>());
}

// Free-size mode: the game area, the device size and the stage are the full screen in the
// current orientation. The banner floats over the game area, so nothing is taken off it.
void Main::resetScreenSize() {
    const int shortSide = std::min(_app.stageWidth(), _app.stageHeight());
    const int longSide = std::max(_app.stageWidth(), _app.stageHeight());
    _screenSize = GameScreen::isPortrait ? rt::gpu::Point{double(shortSide), double(longSide)}
                                         : rt::gpu::Point{double(longSide), double(shortSide)};
    GAMESCR_CX = DEVICE_CX = static_cast<int32_t>(_screenSize.x);
    GAMESCR_CY = DEVICE_CY = static_cast<int32_t>(_screenSize.y);
    AdManager::screenSize = _screenSize;
    AdManager::curManager().resetAdSize();
    _screenScale = {1, 1};
    AdManager::curManager().scale = _screenScale;
    GameScreen::screenRect = {0, 0, std::round(DEVICE_CX * _screenScale.x), std::round(DEVICE_CY * _screenScale.y)};
}

rt::gpu::Rectangle Main::getViewPort() const {
    return {0, 0, std::round(GAMESCR_CX * _screenScale.x), std::round(GAMESCR_CY * _screenScale.y)};
}

void Main::onGpuStart() {
    GameScreen::initialize(true, false);
    auto& overlay = *GameScreen::scrBase;
    overlay.showButtonsWhenPaused = true;
    overlay.showTextWhenPaused = false;
    for (int button : {ScrBase::SYSBTN_EFFECTLOW, ScrBase::SYSBTN_PAIDARK, ScrBase::SYSBTN_ZOOM1_2, ScrBase::SYSBTN_ZOOM1,
                       ScrBase::SYSBTN_ZOOM2})
        overlay.hideSysBtn(button);
    overlay.resize(GAMESCR_CX, GAMESCR_CY);
    overlay.setVisible(false);
    GameScreen::spriteBase = this;
    GameScreen::roomViewer->setY(overlay.systemBarHeight());
    GameScreen::effectLow = false;
    GameScreen::setVolume(0.5);
    GameScreen::gpuBase->addChild(GameScreen::roomViewer);
    GameScreen::gpuBase->addChild(GameScreen::scrBase);
    showItemToolTips();

    _textWait = std::make_shared<rt::gpu::TextField>(200, 24, "Please Wait...", "Verdana", 20, 0xFFFFFF);
    _textWait->setX((GAMESCR_CX - 200) / 2.0);
    _textWait->setY((GAMESCR_CY - 24) / 2.0);
    GameScreen::gpuBase->addChild(_textWait);
    // The runtime draws and presents only at the end of a frame, and a timer due now fires
    // before that. So the start timer is set on the first frame, which shows the text, and
    // the load begins on the next one.
    _firstFrame = _app.onEnterFrame([this](int) {
        _firstFrame.cancel();
        _startTimer = _app.setTimeout(0, [this] { onGpuTimer(); });
    });
}

// The room says which item's tooltip to show; the overlay's box shows it above everything.
void Main::showItemToolTips() {
    GameScreen::scrBase->itemToolTip = std::make_shared<toolTips>(_app);
    GameScreen::roomViewer->showItemToolTip = [](const std::string& html) {
        if (GameScreen::scrBase && GameScreen::scrBase->itemToolTip) GameScreen::scrBase->itemToolTip->setToolTips(html);
    };
    GameScreen::roomViewer->hideItemToolTip = [] {
        if (GameScreen::scrBase && GameScreen::scrBase->itemToolTip) GameScreen::scrBase->itemToolTip->delToolTips();
    };
}

void Main::onGpuTimer() {
    _startTimer.cancel();
    GameScreen::scrBase->setVisible(true);
    loadGameFromWeb(embeddedGameText());
    _textWait->removeFromParent();
    _textWait->dispose();
    _textWait.reset();
}

// The game text ships in the asset folder. Throws when it cannot be read: the start then ends at
// "Please Wait...".
std::string Main::embeddedGameText() {
    const std::filesystem::path path = rt::fs::AssetFolder::file(GAME_TEXT_NAME);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each stop traces its message and leaves the application without a frame loop.
void Main::loadGameFromWeb(const std::string& src) {
    IniArray ini;
    ini.loadFrom(src);
    RoomViewer& room = *GameScreen::roomViewer;
    room.setRoomWidth(ini.readInteger("Game", "width", 0));
    room.setRoomHeight(ini.readInteger("Game", "height", 0));
    if (room.roomWidth() <= 0 || room.roomHeight() <= 0) {
        trace("無効なデータです(125)");
        return;
    }
    GameSetting& setting = *_commandList->gameSetting;
    const bool english = GameScreen::lang == "en" && ini.valueExists("Game", "title_en");
    setting.title = ini.readString("Game", english ? "title_en" : "title", "");
    setting.authorScreenName = GameSetting::siteScreenName(ini.readString("Game", "screen_name", ""));
    setting.authorName = ini.readString("Game", "name", "");
    try {
        loadGameData(ini.readString("Game", "gamedata", ""));
    } catch (const std::exception& error) {
        trace(std::string("エラー：") + error.what());
        return;
    }
    _commandList->listupItemUrls(room.itemUrls);
    _commandList->prepare();
    const IniArray::Section* items = ini.findSection("item");
    if (!items) {
        trace("データが取得できません");
        return;
    }
    trace("load room");
    _roomLoaded = room.addEventListener(QuorvaneEvent::LOADED, [this](rt::gpu::Event&) { onItemLoaded(); });
    // With no items to fetch the room reports "loaded", and the loop starts, inside this call.
    if (!room.loadFrom(items->keys)) {
        trace("無効なデータです(137)");
        return;
    }
    resetPosition();
}

void Main::loadGameData(const std::string& src) {
    const rt::xml::Document document = GameSetting::decodeGameData(src);
    const rt::xml::Element root = document.root();
    // A game played from a scene script is a framework game: it opens on the framework's title.
    if (const rt::xml::Element scene = root.child("Scene")) {
        _commandList->loadFromXml(scene);
        _commandList->showTitleScreen = true;
    }
    _commandList->gameSetting->loadFromGameData(root);
    addGameCommand();
}

void Main::addGameCommand() {
    auto game = _commandList->add(CommandList::COMMANDTYPE_SPIDERSOLITAIRE);
    _commandList->notStartBGM = true;
    Command* roles = game.get();
    _commandList->commandInTitle = roles;
    _commandList->commandInOption = roles;
    _commandList->commandInStatus = roles;
    _commandList->commandInHelp = roles;
    _commandList->commandInMore = roles;
    _commandList->commandInConfig = roles;
    if (auto spider = std::dynamic_pointer_cast<ComSpiderSolitaire>(game)) {
        _gameSave = spider->addEventListener(QuorvaneEvent::SAVE, rt::gpu::EventDispatcher::makeListener([this](rt::gpu::Event&) { saveStatus(); }));
        _gameSaveConfig = spider->addEventListener(QuorvaneEvent::SAVECONFIG, rt::gpu::EventDispatcher::makeListener([](rt::gpu::Event&) {
            trace("application onSaveConfig");
        }));
    }
    if (_configXml) roles->loadConfigFromXml(*_configXml);
}

void Main::onItemLoaded() {
    GameScreen::roomViewer->removeEventListener(QuorvaneEvent::LOADED, _roomLoaded);
    _roomLoaded.reset();
    _app.setKeepAwake(_systemIdleMode);
    const auto& params = _commandList->gameSetting->webParams;
    if (const auto game = params.find("game"); game != params.end()) {
        if (const auto id = rt::xml::TextNumber::leadingNumber(game->second)) {
            _commandList->gameId = *id;
            _commandList->refreshRankingFrame();
        }
    }
    _commandList->rewind();
    _beforeTime = _app.clock().nowMs();
    if (!_frameHandler.active()) _frameHandler = _app.onEnterFrame([this](int) { onTimer(); });
    trace("started game");
}

void Main::resetPosition() {
    GameScreen::scrWidth = GAMESCR_CX;
    GameScreen::scrHeight = GAMESCR_CY;
    GameScreen::scrBase->resize(GameScreen::scrWidth, GameScreen::scrHeight);
    GameScreen::scrSizeChanged();
    GameScreen::roomViewer->scrSizeChanged();
    _commandList->scrSizeChanged();
}

void Main::onTimer() {
    const int64_t now = _app.clock().nowMs();
    const int time = static_cast<int>(std::min(MAX_FRAME_MS, std::abs(now - _beforeTime)));
    _beforeTime = now;
    if (_gpu->contextLost()) return;
    if (_commandList->scrSizeChangeable) {
        if (_callStageResize > 0 && --_callStageResize == 0) onStageResize();
        if (_stageResized > 0) {
            if (--_stageResized > 0) return;
            resetPosition();
            rebuildAd();
            _beforeTime = _app.clock().nowMs();
        }
    }
    if (!GameScreen::scrBase->paused()) {
        _commandList->update(time);
        GameScreen::curTime = time;
        // Until the stored game stands on the table the list and the game walk their loading
        // steps one a frame; frames that show nothing of it need not wait for the display.
        if (!_commandList->playStatus.empty() && !_commandList->stoppedByError()) _app.hurryFrame();
    } else {
        GameScreen::curTime = 0;
    }
    GameScreen::update();
    if (!_gpu->root()->stage()) _app.exit();
}

void Main::onStageResize() {
    GameScreen::isPortrait = _app.stageWidth() < _app.stageHeight();
    if (_callStageResize > 0) return;
    if (!GameScreen::gpuBase || GameScreen::gpuBase->numChildren() == 0) {
        _callStageResize = 2;
        return;
    }
    doStageResize();
    _stageResized = 2;
}

void Main::doStageResize() {
    resetScreenSize();
    _gpu->setViewPort(getViewPort());
    _gpu->stage()->setStageSize(GAMESCR_CX, GAMESCR_CY);
}

void Main::onApplicationActive() {
    trace("application active");
    reloadAd();
    _commandList->appActive();
}

void Main::onApplicationDeactive() {
    trace("application deactive");
    _commandList->appDeactive();
    saveStatus();
    _app.exit();
}

void Main::onApplicationExit() {
    trace("application exit");
    _app.exit();
}

void Main::loadStatus() {
    _store = std::make_unique<rt::store::LocalStore>(rt::fs::Directories::current().userDirectory().root());
    const bool supported = _store->isSupported();
    trace(std::string("store supported:") + (supported ? "true" : "false"));
    if (!supported) return;
    if (auto setting = readRecord(RECORD_SETTING)) readSetting(*setting);
    if (auto save = readRecord(RECORD_SAVE)) _commandList->playStatus = *save;
    if (auto game = readRecord(RECORD_GAME)) _commandList->gameStatus = *game;
}

// A record that cannot be read back is skipped like a missing one; the store keeps it from
// being lost (see LocalStore).
std::optional<std::string> Main::readRecord(const std::string& name) const {
    const rt::store::StoredItem item = _store->getItem(name);
    using Status = rt::store::StoredItem::Status;
    switch (item.status) {
    case Status::Missing: return std::nullopt;
    case Status::Damaged: trace(name + " damaged: " + item.problem); return std::nullopt;
    case Status::Unreadable: trace(name + " unreadable: " + item.problem); return std::nullopt;
    case Status::Value: break;
    }
    trace(name + " size " + std::to_string(item.bytes.size()));
    return item.text();
}

// An unreadable record leaves every field as it was and gives the game no configuration.
void Main::readSetting(const std::string& text) {
    std::unique_ptr<rt::xml::Document> document;
    try {
        document = std::make_unique<rt::xml::Document>(rt::xml::Document::parse(text));
    } catch (const std::exception&) {
        return;
    }
    const rt::xml::Element root = document->root();
    if (auto e = root.child("BGM")) GameScreen::BGM_ON = e.text() == "true";
    if (auto e = root.child("SE")) GameScreen::SE_ON = e.text() == "true";
    if (auto e = root.child("handle")) GameScreen::nickname = e.text();
    if (auto e = root.child("mobileid")) GameScreen::mobileid = e.text();
    if (auto e = root.child("bestscore")) GameScreen::bestScore = TextNumber::toInt32(TextNumber::leadingInteger(e.text()));
    _configXml = std::move(document);
}

// Until the game command exists its configuration is unknown, so the stored one is kept.
void Main::saveStatus() {
    if (_commandList->commandInConfig) saveToStorage(RECORD_SETTING, settingContent());
    savePlayStatus();
    saveToStorage(RECORD_GAME, gameContent(_commandList->gameStatus));
}

// "none" is the answer of a command that keeps no play status, and of a command list that an
// error has stopped: the stored game stays as it was, unless it was what failed as the game took
// it up. So does a stored game that the game has not taken up yet (it empties playStatus when it
// does).
void Main::savePlayStatus() {
    if (!_commandList->playStatus.empty()) return;
    _commandList->savePlayStatus();
    const std::string status = _commandList->playStatus;
    if (status == "none") return;
    if (status.empty()) {
        if (_store->isSupported() && !_store->removeItem(RECORD_SAVE)) trace("cannot remove " + RECORD_SAVE);
        return;
    }
    trace(SpiderSaveDocument::summary(status));
    saveToStorage(RECORD_SAVE, status);
    _commandList->playStatus.clear();
}

std::string Main::settingContent() const {
    auto flag = [](bool on) { return on ? "true" : "false"; };
    std::string content = std::string("<BGM>") + flag(GameScreen::BGM_ON) + "</BGM><SE>" + flag(GameScreen::SE_ON) + "</SE>" +
                          "<handle>" + rt::xml::Document::escape(GameScreen::nickname) + "</handle>" + "<mobileid>" +
                          rt::xml::Document::escape(GameScreen::mobileid) + "</mobileid>" + "<bestscore>" +
                          std::to_string(GameScreen::bestScore) + "</bestscore>";
    std::vector<std::string> config;
    _commandList->commandInConfig->saveConfigToArray(config);
    for (const auto& element : config) content += element;
    return content;
}

namespace {

constexpr std::string_view DECLARATION_START = "<?xml";
constexpr std::string_view DATA_OPEN = "<data>";
constexpr std::string_view DATA_CLOSE = "</data>";
constexpr size_t NOWHERE = std::string_view::npos;

// Where the content begins after a declaration from start to close, its first ">", in a
// lower-cased text: "<?xml", at least one character, "?>", anything but "<", then "<data>".
size_t contentAfter(std::string_view text, size_t start, size_t close) {
    if (close < start + DECLARATION_START.size() + 2 || text[close - 1] != '?') return NOWHERE;
    const size_t open = text.find('<', close + 1);
    if (open == NOWHERE || text.compare(open, DATA_OPEN.size(), DATA_OPEN) != 0) return NOWHERE;
    return open + DATA_OPEN.size();
}

}

// The game text as read at start carries its record's envelope; writing only what lies inside
// (up to the last "</data>" before the line ends) keeps one envelope from run to run. Without
// an envelope the text is taken whole, so a content with a line break gains an envelope on each
// write. One pass of plain searches, as a record can be megabytes long.
std::string Main::gameContent(const std::string& gameStatus) {
    std::string lower = gameStatus;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; });
    const std::string_view text = lower;
    size_t lineEnd = 0;             // the end of the line on which the latest content began,
    size_t lastClose = NOWHERE;     // and the last "</data>" on it after that content
    for (size_t start = text.find(DECLARATION_START); start != NOWHERE;) {
        const size_t close = text.find('>', start + DECLARATION_START.size());
        if (close == NOWHERE) break;
        if (const size_t content = contentAfter(text, start, close); content != NOWHERE) {
            if (content >= lineEnd) {
                lineEnd = std::min(text.find_first_of("\r\n", content), text.size());
                lastClose = text.substr(content, lineEnd - content).rfind(DATA_CLOSE);
                if (lastClose != NOWHERE) lastClose += content;
            }
            if (lastClose != NOWHERE && lastClose >= content) return gameStatus.substr(content, lastClose - content);
        }
        // A declaration that begins before close ends at close as well, and fails the same way.
        start = text.find(DECLARATION_START, close + 1);
    }
    return gameStatus;
}

void Main::saveToStorage(const std::string& name, const std::string& content) {
    if (!_store->isSupported()) return;
    const std::string text = std::string(rt::xml::Document::DECLARATION) + "\n<data>" + content + "</data>";
    if (!_store->setItem(name, text)) trace("cannot write " + name);
}

// Until the game sets a float point for the banner nothing shows.
void Main::rebuildAd() { AdManager::curManager().rebuildAd(); }

void Main::reloadAd() { AdManager::curManager().reload(); }
