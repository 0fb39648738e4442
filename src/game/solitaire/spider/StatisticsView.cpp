/*
 * Gives access to the personal record of each level, loads and saves them together, and shows one
 * level at a time on a screen that slides up from below. open builds the view and hooks it to the
 * stage. List events then lead to showLevel, or to ask, whose answer may run reset; both rebuild
 * the rows from the records instead of updating them in place. close slides the view out, and
 * closed then tells the listeners and the opener. While _closing or _confirmation is set, list
 * choices and the Back key are not acted on here.
 */
#include "game/solitaire/spider/StatisticsView.h"

#include <algorithm>
#include <stdexcept>

#include "game/GameScreen.h"
#include "game/QuorvaneGpuEvent.h"
#include "game/solitaire/ComMobileSolitaire.h"
#include "game/solitaire/spider/RecordTexts.h"
#include "game/ui/GpuButton.h"
#include "game/ui/GpuButtonBar.h"
#include "game/ui/GpuMenu.h"
#include "game/ui/GpuMenuBacking.h"
#include "game/ui/ListPanel.h"
#include "game/ui/ListPanelItem.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Stage.h"
#include "rt/gpu/TextField.h"
#include "rt/store/LocalStore.h"
#include "rt/tween/Juggler.h"
#include "rt/tween/Tween.h"

namespace {

using rt::gpu::Event;

// The same store, in the same folder, that the shell keeps its records in.
rt::store::LocalStore applicationStore() {
    return rt::store::LocalStore(rt::fs::Directories::current().userDirectory().root());
}

bool english() { return GameScreen::lang == "en"; }
std::string pick(const char* en, const char* ja) { return english() ? en : ja; }

constexpr uint32_t BACKGROUND_TOP = 0x4A2E1C;
constexpr uint32_t BACKGROUND_BOTTOM = 0x1E120A;
constexpr uint32_t DATE_COLOR = 0xA8A8A8;

const char* const SUITS_EN[] = {"1 suit", "2 suits", "4 suits"};
const char* const SUITS_JA[] = {"1スート", "2スート", "4スート"};

}

// --- the records of the run ---

StatisticsData& StatisticsView::getRecord(int level) {
    // Levels count from 1 and the array from 0, so level 2 is entry 1. Any other level throws
    // before the array is touched. The result is a reference, so callers change the record itself.
    if (level < 1 || level > LEVELS) throw std::out_of_range("no records for level " + std::to_string(level));
    return _records[std::size_t(level - 1)];
}

std::string StatisticsView::recordName(int level) { return MYRECORD_NAME + std::to_string(level); }

void StatisticsView::saveToStorage() { saveToStorage(std::vector<std::string>{}); }

void StatisticsView::saveToStorage(const std::vector<std::string>& endedRecords) {
    auto store = applicationStore();
    saveToStorage(store, endedRecords);
}

void StatisticsView::loadFromStorage() { loadFromStorage(applicationStore()); }

void StatisticsView::saveToStorage(rt::store::LocalStore& store) { saveToStorage(store, {}); }

void StatisticsView::saveToStorage(rt::store::LocalStore& store, const std::vector<std::string>& endedRecords) {
    if (!store.isSupported()) return;
    std::vector<rt::store::LocalStore::Change> changes;
    // The records have to come before the ended names, because the second try below keeps just the
    // first LEVELS changes.
    for (int level = 1; level <= LEVELS; ++level) {
        const std::string xml = getRecord(level).toXml();
        changes.push_back({recordName(level), std::vector<uint8_t>(xml.begin(), xml.end())});
    }
    for (const auto& name : endedRecords) changes.push_back({name, std::nullopt});
    if (store.commit(changes)) return;
    // When the joint commit fails, the ended names are cut off and the personal records are tried
    // alone. Without ended names that would repeat the same commit, so it is skipped. The trace
    // appears only if the records could not be written either way.
    changes.resize(LEVELS);
    if (endedRecords.empty() || !store.commit(changes)) rt::app::trace("cannot write the personal records");
}

void StatisticsView::loadFromStorage(const rt::store::LocalStore& store) {
    for (int level = 1; level <= LEVELS; ++level) getRecord(level).loadFromStorage(store, recordName(level));
}

// --- the screen ---

std::shared_ptr<StatisticsView> StatisticsView::open(const std::shared_ptr<rt::gpu::DisplayObjectContainer>& parent,
                                                     std::function<void()> onClosed) {
    auto view = std::make_shared<StatisticsView>();
    view->_onClosed = std::move(onClosed);
    view->build();
    // Called here and not in the constructor, because it needs shared_from_this, which works only
    // once a shared pointer owns the view. The same holds for slideTo.
    view->listenToStage();
    // Starts one stage height down, just out of sight, so that the slide to 0 brings it up.
    view->setY(GpuMenuBacking::stage()->stageHeight());
    if (parent) parent->addChild(view);
    view->slideTo(0, [] {});
    return view;
}

StatisticsView::StatisticsView() {
    GpuMenuBacking::stage();   // throws without a scene graph
    // Both listeners are members, so each rebuilt list or close button can be given the same one.
    _listListener = makeListener([this](Event& e) { onListEvent(e); });
    _closeListener = makeListener([this](Event&) { close(); });
}

// The key listener captures a bare this, so it must be cancelled before the view is gone.
StatisticsView::~StatisticsView() { stopListening(); }

std::string StatisticsView::suitName(int level) const {
    // Expects a level from 1 to 3: each array holds three names, and the index is not tested here.
    return english() ? SUITS_EN[level - 1] : SUITS_JA[level - 1];
}

void StatisticsView::build() {
    auto stage = GpuMenuBacking::stage();
    // S is the shorter side; font, row and button offsets are fractions of it, so they stay the
    // same when the stage is turned.
    const double W = stage->stageWidth(), H = stage->stageHeight(), S = std::min(W, H);
    // showLevel releases only the list, so the frame is still there then; after releaseAll it has
    // to be made again.
    if (!_background) buildFrame(W, H, S);
    buildList(W, H, S);
    addChild(_closeButton.button);   // in front of the list
}

void StatisticsView::buildFrame(double W, double H, double S) {
    _background = std::make_shared<rt::gpu::Quad>(W, H, BACKGROUND_TOP);
    // Only the two lower corners get the darker colour, so the quad fades from the top colour down
    // to it.
    _background->setVertexColor(rt::gpu::Quad::BOTTOM_LEFT, BACKGROUND_BOTTOM);
    _background->setVertexColor(rt::gpu::Quad::BOTTOM_RIGHT, BACKGROUND_BOTTOM);
    addChild(_background);   // also keeps touches off the table beneath
    _closeButton = CGUtil::createCloseButton();
    _closeButton.button->setX(0.025 * S);
    _closeButton.button->setY(0.025 * S);
    _closeButton.button->addEventListener(Event::TRIGGERED, _closeListener);
}

void StatisticsView::buildList(double W, double H, double S) {
    const auto& close = *_closeButton.button;
    // Landscape keeps the rows to a centred square; the rows start below the close button unless
    // the inset already clears it.
    const int inset = W <= H ? int(W * 0.0625) : int((W - H) / 2);
    // On a 1600 x 900 stage the inset is 350 and the button starts at x 22.5, so a button up to
    // 327.5 wide is cleared and the rows start level with its top. Otherwise they start half a
    // button height below its lower edge.
    const double margin = inset >= close.x() + close.width() ? close.y() : close.y() + 1.5 * close.height();
    _list = ListPanel::create(ComMobileSolitaire::textureAtlas());
    _list->setPadding({double(inset), margin});
    _list->setFontSize(0.04375 * S);
    _list->setDefaultHeight(0.09375 * S);
    _list->setWidth(W);
    _list->setHeight(H);
    // The suit bar answers with "select" and the reset buttons with TRIGGERED; onListEvent tells
    // them apart by type.
    _list->addEventListener("select", _listListener);
    _list->addEventListener(Event::TRIGGERED, _listListener);
    addChild(_list);

    const auto& record = getRecord(_currentLevel);
    addSuitBar(W, inset);
    addSpacer();
    addStatistics(record);
    addSpacer();
    addHeading(pick("High Scores", "ハイスコア"), "icon_record");
    addEntries(record.HighScores, false);
    // The row index is kept so that onListEvent can tell which reset button was pressed. An empty
    // table has nothing to reset and gets no button.
    _resetIndexes[RESET_HIGHSCORES] = addResetRow(!record.HighScores.empty());
    addSpacer();
    addHeading(pick("Best Times", "ベストタイム"), "icon_clock");
    addEntries(record.FastTimes, true);
    _resetIndexes[RESET_FASTTIMES] = addResetRow(!record.FastTimes.empty());
    _list->build();
}

void StatisticsView::addSuitBar(double W, double inset) {
    auto row = _list->addItem("", "", ListPanelItem::VALUETYPE_BUTTONBAR);
    row->bottomLine = false;
    const auto& bar = row->buttonBar();
    for (int level = 1; level <= LEVELS; ++level) bar->setItemText(level - 1, suitName(level));
    bar->setWidth(W - 2 * inset - 8);
    // The bar counts from 0, the levels from 1; onListEvent adds the 1 back.
    bar->setSelectedIndex(_currentLevel - 1);
}

void StatisticsView::addStatistics(const StatisticsData& record) {
    addHeading(pick("Statistics", "統計"), "icon_statistics");
    addValueRow(pick("Games Played", "プレイ回数"), std::to_string(record.GamesPlayed), false, false);
    addValueRow(pick("Games Won", "クリア回数"), std::to_string(record.GamesWon), false, false);
    addValueRow(pick("Fewest Moves", "最小ムーブ数"), std::to_string(record.FewestMoves), false, false);
    addValueRow(pick("Average Winning Time", "平均クリアタイム"), RecordTexts::averageTime(record.AverageWinningTime),
                false, false);
    // Held to two thousand million either way before the cast, since converting a double outside
    // the range of long long is undefined and a stored average can be any finite number. The
    // fraction is cut off: 1234.9 shows as 1234.
    addValueRow(pick("Average Winning Score", "平均クリアスコア"),
                std::to_string(static_cast<long long>(std::clamp(record.AverageWinningScore, -2e9, 2e9))), false,
                false);
    // Unlike the tables, the statistics offer their button even when the counters are all 0.
    _resetIndexes[RESET_STATISTICS] = addResetRow(true);
}

void StatisticsView::addHeading(const std::string& caption, const std::string& icon) {
    auto row = _list->addItem(caption, icon);
    row->setFontSize(1.2 * _list->fontSize());
    row->setFontShadeColor(0x000000);
}

void StatisticsView::addValueRow(const std::string& caption, const std::string& value, bool bold, bool line) {
    auto row = _list->addItem(caption, "", ListPanelItem::VALUETYPE_TEXT);
    row->setFontBold(bold);
    row->setValueText(value);
    row->bottomLine = line;
}

// One row per entry: its rank as the caption, its date as a grey text of its own at three font
// sizes in, and the score or the time as the value.
void StatisticsView::addEntries(const std::vector<HighScoreData>& table, bool times) {
    const double f = _list->fontSize();
    for (std::size_t n = 0; n < table.size(); ++n) {
        const auto& entry = table[n];
        const std::string value = times ? RecordTexts::bestTime(entry.score) : std::to_string(entry.score);
        addValueRow(RecordTexts::rank(table, n), value, true, false);
        // addValueRow does not return its row, so the new one is fetched from the end of the list.
        auto row = _list->getItemAt(_list->length() - 1);
        auto date = std::make_shared<rt::gpu::TextField>(0, 0, RecordTexts::date(entry.date), GameScreen::fontFace, f,
                                                         DATE_COLOR);
        date->setAutoSize(rt::gpu::TextField::AutoSize::BothDirections);
        date->setTouchable(false);
        date->setX(3 * f);
        // Centres the date by height: in a row 60 high, a text 40 high starts at 10.
        date->setY((row->height() - date->height()) / 2);
        row->addChild(date);
        row->objects.push_back(date);
    }
}

// Returns the row's index, or -1 for the empty row that stands for a hidden button.
int StatisticsView::addResetRow(bool shown) {
    auto row = _list->addItem("", "", shown ? ListPanelItem::VALUETYPE_BUTTON : ListPanelItem::VALUETYPE_NONE);
    row->bottomLine = false;
    if (!shown) return -1;
    row->button()->setText(pick("Reset Data", "データをリセット"));
    row->button()->setWidth(7 * _list->fontSize());
    return _list->length() - 1;
}

void StatisticsView::addSpacer() { _list->addItem("")->bottomLine = false; }

void StatisticsView::releaseList() {
    if (_list) _list->dispose();
    _list.reset();
    // The indexes belong to the list just released; if they stayed, they could match rows of the
    // next one.
    _resetIndexes = {-1, -1, -1};
}

void StatisticsView::releaseAll() {
    releaseList();
    CGUtil::deleteGpuObject(_background);
    // build takes an empty _background as the sign that the frame has to be made again.
    _background.reset();
    CGUtil::deleteGpuButton(_closeButton);
}

void StatisticsView::showLevel(int level) {
    getRecord(level);   // checks the level
    // Set before build, which reads it to choose the record and the selected button of the suit
    // bar.
    _currentLevel = level;
    releaseList();
    build();
}

// --- events ---

void StatisticsView::onListEvent(Event& event) {
    // The row controls' own events bubble up through the list as well; only the list's carry a row.
    const auto* data = std::any_cast<ListPanel::EventData>(&event.data());
    if (!data || event.currentTarget() != _list.get() || _closing || _confirmation) return;
    if (event.type() == "select") {
        const auto& bar = _list->getItemAt(data->index)->buttonBar();
        // showLevel disposes the very list that sent this event, so bar and data must not be used
        // after it.
        if (bar && bar->selectedIndex() >= 0) showLevel(bar->selectedIndex() + 1);
        return;
    }
    const auto found = std::find(_resetIndexes.begin(), _resetIndexes.end(), data->index);
    // A hidden button is kept as -1, so a negative index has to be ruled out or it would match
    // one.
    if (data->index >= 0 && found != _resetIndexes.end()) ask(int(found - _resetIndexes.begin()));
}

void StatisticsView::ask(int which) {
    const std::string suit = suitName(_currentLevel);
    static const char* const EN[] = {"Are you sure you want to reset the statistics for ",
                                     "Are you sure you want to reset the score data for ",
                                     "Are you sure you want to reset the time data for "};
    static const char* const JA[] = {"の統計データをリセットしますか？", "のハイスコアをリセットしますか？",
                                     "のベストタイムをリセットしますか？"};
    _confirmation = std::make_shared<GpuMenu>();
    // The suit name ends the English question but begins the Japanese one, so the parts are joined
    // in a different order.
    _confirmation->setCaption(english() ? EN[which] + suit + "?" : suit + JA[which]);
    // The positions carry the meaning: onConfirmationClosed takes index 1 as Yes and the cancel id
    // names 0, so the order must be the same in both languages.
    _confirmation->setItems({pick("No", "いいえ"), pick("Yes", "はい")}, {"No", "Yes"});
    _confirmation->setCancelId(0);   // Back answers No
    _confirmationListener = _confirmation->addEventListener(QuorvaneGpuEvent::CLOSED, [this, which](Event& e) {
        onConfirmationClosed(which, static_cast<QuorvaneGpuEvent&>(e).index);
    });
    _confirmation->show();
}

void StatisticsView::onConfirmationClosed(int which, int index) {
    if (index == 1) reset(which);
    // Moving the menu out also empties _confirmation, which lets list choices and the Back key
    // through again.
    auto menu = std::move(_confirmation);   // kept alive until its own dispatch has returned
    menu->dispose();
    _confirmationListener.reset();
}

// Saved at once, so a reset survives whatever happens to the game afterwards.
void StatisticsView::reset(int which) {
    auto& record = getRecord(_currentLevel);
    if (which == RESET_STATISTICS) record.clearStatistics();
    else if (which == RESET_HIGHSCORES) record.HighScores = {};
    else record.FastTimes = {};
    saveToStorage();
    releaseAll();
    build();
}

void StatisticsView::onKeyDown(rt::app::KeyEvent& event) {
    // With the question open, the question answers Back itself (No).
    if (event.keyCode() != rt::app::KeyEvent::KEY_BACK || _confirmation || _closing) return;
    event.preventDefault();
    // Keeps the key from listeners further on, so that one press of Back closes this screen alone.
    event.stopImmediatePropagation();
    close();
}

void StatisticsView::onResize() {
    // A view that is sliding out is not laid out again, as it is about to leave the scene.
    if (_closing) return;
    // A resize during the opening slide cuts it short; the view is rebuilt for the new size and
    // put at its final place at once.
    _slide.cancel();
    releaseAll();
    build();
    setY(0);
}

// --- opening and closing ---

void StatisticsView::slideTo(double y, std::function<void()> done) {
    // One slide at a time: two running tweens would both set y.
    _slide.cancel();
    auto tween = rt::tween::Tween::create(std::static_pointer_cast<StatisticsView>(shared_from_this()), SLIDE_TIME,
                                          rt::tween::Easing::OutQuad);
    tween->animate(rt::tween::Property::Y, y).onComplete(std::move(done));
    _slide = rt::tween::Juggler::main().add(tween);
}

void StatisticsView::close() {
    if (_closing) return;
    // Set before the slide starts, so another press of the close button or Back during it returns
    // at once and closed is not scheduled twice.
    _closing = true;
    setTouchable(false);
    slideTo(GpuMenuBacking::stage()->stageHeight(), [this] { closed(); });
}

void StatisticsView::closed() {
    // The view leaves the scene and drops its stage listeners before anyone is told, so whoever
    // hears of it can open another screen without this one still reacting.
    removeFromParent();
    stopListening();
    auto self = shared_from_this();   // a listener may dispose the screen
    QuorvaneGpuEvent event(this, QuorvaneGpuEvent::CLOSED);
    dispatchEvent(event);
    // Held in a local, so the function stays alive while it runs even if it lets go of the view.
    if (auto onClosed = std::move(_onClosed)) onClosed();
}

void StatisticsView::listenToStage() {
    stopListening();
    auto stage = GpuMenuBacking::stage();
    // Weak, so that the listener on the stage does not keep the view alive.
    std::weak_ptr<StatisticsView> self = std::static_pointer_cast<StatisticsView>(shared_from_this());
    _resizeListener = stage->addEventListener(Event::RESIZE, [self](Event&) {
        if (auto view = self.lock()) view->onResize();
    });
    // Remembered so that the listener is later taken off the same stage it was added to.
    _resizeStage = stage;
    if (auto* native = GameScreen::nativeStage())
        _keyDown = native->onKeyDown([this](rt::app::KeyEvent& e) { onKeyDown(e); });
}

// Called from listenToStage, closed, dispose and the destructor, so each step must bear being
// repeated and being run when nothing is attached.
void StatisticsView::stopListening() {
    _keyDown.cancel();
    if (auto stage = _resizeStage.lock(); stage && _resizeListener) stage->removeEventListener(Event::RESIZE, _resizeListener);
    _resizeListener.reset();
    _resizeStage.reset();
}

void StatisticsView::dispose() {
    // The slide and the stage listeners are stopped before the children are released, so neither a
    // finished slide nor a resize can reach a view that is half taken down.
    _slide.cancel();
    stopListening();
    if (auto menu = std::move(_confirmation)) menu->dispose();
    releaseAll();
    removeFromParent();
    removeEventListeners();
    rt::gpu::Sprite::dispose();
}
