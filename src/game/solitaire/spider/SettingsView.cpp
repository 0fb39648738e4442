/*
 * Builds and runs the settings screen: a list of rows that slides up over its parent, plus a
 * picker that slides in from the right for wallpaper and card back. The controls hold no lasting
 * state: changes are written at once to SettingManager, and every rebuild reads them back from
 * there, which is what lets onResize() throw the whole display away and make it again. The picker
 * is a sibling of this view, not a child, so it has to be removed separately. _closing and
 * _pickerClosing make late events and finished slides harmless while something is on its way out.
 * At the end closed() reports which of the settings differ from those at opening.
 */
#include "game/solitaire/spider/SettingsView.h"

#include <algorithm>
#include <cmath>

#include "game/GameScreen.h"
#include "game/QuorvaneGpuEvent.h"
#include "game/solitaire/ComMobileSolitaire.h"
#include "game/solitaire/SpiderWallpaper.h"
#include "game/solitaire/spider/SettingManager.h"
#include "game/ui/GpuButtonBar.h"
#include "game/ui/GpuImage.h"
#include "game/ui/GpuImageSelection.h"
#include "game/ui/GpuImageSelectionItem.h"
#include "game/ui/GpuMenuBacking.h"
#include "game/ui/GpuSlider.h"
#include "game/ui/GpuToggleSwitch.h"
#include "game/ui/ListPanel.h"
#include "game/ui/ListPanelItem.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Stage.h"
#include "rt/gpu/TextField.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"
#include "rt/tween/Juggler.h"
#include "rt/tween/Tween.h"

namespace {

using rt::gpu::Event;

// Any language other than "en" gets the Japanese texts.
bool english() { return GameScreen::lang == "en"; }
std::string pick(const std::string& en, const std::string& ja) { return english() ? en : ja; }

constexpr uint32_t BACKGROUND_TOP = 0x339177;
constexpr uint32_t BACKGROUND_BOTTOM = 0x22604F;

double stageWidth() { return GpuMenuBacking::stage()->stageWidth(); }
double stageHeight() { return GpuMenuBacking::stage()->stageHeight(); }
double shortSide() { return std::min(stageWidth(), stageHeight()); }

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Numbers are padded to two digits, so back 7 is looked up as "card_back07". Null when there is no
// atlas.
std::shared_ptr<rt::gpu::Texture> cardbackTexture(int number) {
    const auto& atlas = ComMobileSolitaire::textureAtlas();
    return atlas ? atlas->getTexture("card_back" + twoDigits(number)) : nullptr;
}

// The picture of a wallpaper number: the tile (".png") or its thumbnail (".jpg") of a picture,
// else the gradient. A picture that cannot be read shows its gradient neighbour rather than nothing.
rt::draw::BitmapData wallpaperPicture(int number, bool thumbnail) {
    if (number >= SettingManager::WALLPAPER_IMAGE_MIN && number <= SettingManager::WALLPAPER_MAX) {
        std::string name = SpiderWallpaper::tileName(number);
        // Swaps the last four characters, so the tile name must end in a dot and three letters.
        if (thumbnail) name.replace(name.size() - 4, 4, ".jpg");
        if (auto picture = SpiderWallpaper::loadPicture(name)) return std::move(*picture);
    }
    return SettingsView::createGradationBGImage(number);
}

// NaN and infinity give the default volume: clamp alone would hand NaN through.
double clamp01(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : SettingManager::DEFAULT_VOLUME; }

}

// --- pictures and grid ---

rt::draw::BitmapData SettingsView::createGradationBGImage(int number) {
    // Numbers outside the gradients go to the nearest one: picture 5 becomes -1 and takes entry 7,
    // and -20 becomes -8 and takes entry 0.
    const int n = std::clamp(number, SettingManager::WALLPAPER_MIN, -1);
    const auto colors = SettingManager::WALLPAPER_COLORS[std::size_t(n - SettingManager::WALLPAPER_MIN)];
    constexpr int SIZE = 100;
    rt::draw::BitmapData bitmap(SIZE, SIZE, false, 0xFF000000);
    for (int y = 0; y < SIZE; ++y) {
        // Divided by SIZE - 1 so that the last row reaches t = 1 and shows the bottom colour
        // exactly.
        const double t = double(y) / (SIZE - 1);
        uint32_t argb = 0xFF000000;
        for (int shift : {16, 8, 0}) {
            const double top = (colors.top >> shift) & 0xFF, bottom = (colors.bottom >> shift) & 0xFF;
            // Each channel is blended on its own and stays between its two ends, so it fits its
            // eight bits. Green from 0x78 (120) to 0x07 (7) at row 33 is 120 - 113 / 3, rounded to
            // 82.
            argb |= uint32_t(std::lround(top + (bottom - top) * t)) << shift;
        }
        for (int x = 0; x < SIZE; ++x) bitmap.setPixel32(x, y, argb);
    }
    return bitmap;
}

int SettingsView::pickerColumns(double width, double cell, double spread) {
    return cell > 0 ? std::max(1, int(width / (cell * spread))) : 1;
}

// One column has no gap to spread: dividing by columns - 1 would fail on a narrow stage.
double SettingsView::pickerGap(double width, double cell, int columns) {
    return columns > 1 ? std::max(0.0, (width - cell * columns) / (columns - 1)) : 0.0;
}

// --- opening and building ---

std::shared_ptr<SettingsView> SettingsView::open(const std::shared_ptr<rt::gpu::DisplayObjectContainer>& parent,
                                                 bool toolbarEveryVisible, CardSize cardSize,
                                                 std::function<void(const Changes&)> onClosed) {
    auto view = std::make_shared<SettingsView>(toolbarEveryVisible, std::move(cardSize));
    view->_onClosed = std::move(onClosed);
    // Building and listening happen here rather than in the constructor because listenToResize()
    // calls shared_from_this(), which needs a shared pointer to own the view already.
    view->build();
    view->listenToResize();
    view->setY(stageHeight());
    if (parent) parent->addChild(view);
    // Held weakly, so the callback itself does not keep the view alive. Back is listened to only
    // once the slide has ended.
    std::weak_ptr<SettingsView> self = view;
    view->slideTo(0, [self] {
        if (auto v = self.lock()) v->listenToBack();
    });
    return view;
}

SettingsView::SettingsView(bool toolbarEveryVisible, CardSize cardSize)
    : _toolbarEveryVisible(toolbarEveryVisible), _cardSize(std::move(cardSize)),
      _opened{SettingManager::statusLayout, SettingManager::statusWallpaper, SettingManager::statusCardback,
              SettingManager::statusSmartCardLayout} {
    GpuMenuBacking::stage();   // throws without a scene graph
    setIndexes();
    // These listeners are made once and used again for every list, close button and picker that is
    // built later, so a rebuild has nothing to recreate.
    _listListener = makeListener([this](Event& e) { onListEvent(e); });
    _closeListener = makeListener([this](Event&) { close(); });
    _pickerListener = makeListener([this](Event&) { onPickerClosed(); });
}

SettingsView::~SettingsView() { stopListening(); }

// These numbers must follow the order in which buildList() adds its rows. Rows 0 to 3 are fixed;
// with the toolbar switch at 4 the wallpaper is row 5, without it the wallpaper is row 4 and the
// switch's index is -1.
void SettingsView::setIndexes() {
    const int toolbar = _toolbarEveryVisible ? 0 : 1;
    ITEMINDEX_SHOWHIDETOOLBARBYTOUCHSCREEN = toolbar ? 4 : -1;
    ITEMINDEX_WALLPAPER = 4 + toolbar;
    ITEMINDEX_CARD = 5 + toolbar;
    ITEMINDEX_BGMVOLUME = 6 + toolbar;
    ITEMINDEX_SEVOLUME = 7 + toolbar;
}

// Compares the present values with those at opening, so a setting changed and then changed back
// does not count. Flags that are applied as they are read, such as slide selection, are not
// reported.
SettingsView::Changes SettingsView::changes() const {
    return {SettingManager::statusLayout != _opened.layout,
            SettingManager::statusSmartCardLayout != _opened.smartCardLayout,
            SettingManager::statusWallpaper != _opened.wallpaper, SettingManager::statusCardback != _opened.cardback};
}

void SettingsView::build() {
    const double W = stageWidth(), H = stageHeight(), S = std::min(W, H);
    // The frame comes first because buildList() reads the close button's place and size for its
    // margin.
    buildFrame(W, H, S);
    buildList(W, H, S);
    addChild(_closeButton.button);   // in front of the list
}

void SettingsView::buildFrame(double W, double H, double S) {
    _background = std::make_shared<rt::gpu::Quad>(W, H, BACKGROUND_TOP);
    // The quad starts in the top colour all over; recolouring the two lower corners makes the
    // gradient.
    _background->setVertexColor(rt::gpu::Quad::BOTTOM_LEFT, BACKGROUND_BOTTOM);
    _background->setVertexColor(rt::gpu::Quad::BOTTOM_RIGHT, BACKGROUND_BOTTOM);
    addChild(_background);   // also keeps touches off the table beneath

    const auto* app = GameScreen::nativeStage();
    _version = std::make_shared<rt::gpu::TextField>(0, 0, "ver." + (app ? app->version() : std::string()),
                                                    GameScreen::fontFace, int(S * 0.0375), 0xFFFFFF);
    _version->setAutoSize(rt::gpu::TextField::AutoSize::BothDirections);
    _version->setTouchable(false);
    // Can be placed only after the text has sized itself. It keeps half its height from the right
    // edge: stage 800 and text 100 by 30 give 800 - 100 - 15 = 685.
    _version->setX(int(W - _version->width() - _version->height() / 2));
    _version->setY(int(_version->height() / 2));
    addChild(_version);

    _closeButton = CGUtil::createCloseButton();
    _closeButton.button->setX(0.025 * S);
    _closeButton.button->setY(0.025 * S);
    _closeButton.button->addEventListener(Event::TRIGGERED, _closeListener);
}

void SettingsView::buildList(double W, double H, double S) {
    const auto& close = *_closeButton.button;
    // Landscape keeps the rows to a centred square; the rows start below the close button unless
    // the inset already clears it.
    const int inset = W <= H ? int(W * 0.0625) : int((W - H) / 2);
    // With a stage of 1280 by 720 the inset is 280. If the close button ends left of that, the
    // rows start level with it; otherwise they start one and a half button heights below its top.
    const double margin = inset >= close.x() + close.width() ? close.y() : close.y() + 1.5 * close.height();
    const double f = S * 0.04375;
    _list = ListPanel::create(ComMobileSolitaire::textureAtlas());
    _list->setPadding({double(inset), margin});
    _list->setFontSize(f);
    _list->setDefaultHeight(3 * f);
    _list->setIconMargin(0.25 * f);
    _list->setWidth(W);
    _list->setHeight(H);
    // One listener serves the three types; onListEvent() tells "triggered" from the others.
    for (const char* type : {"select", "change", "triggered"}) _list->addEventListener(type, _listListener);
    addChild(_list);

    // The order of the rows from here on is what setIndexes() and onListSelect() rely on; a row
    // added or moved has to be changed there too.
    auto layout = _list->addItem(pick("Layout", "レイアウト"), "icon_layout", ListPanelItem::VALUETYPE_BUTTONBAR);
    const auto& bar = layout->buttonBar();
    bar->setItemText(0, pick("Left", "左"));
    bar->setItemText(1, pick("Right", "右"));
    bar->setWidth(int(S * 0.4));
    bar->setSelectedIndex(std::clamp(SettingManager::statusLayout, 0, 1));
    addSwitch("Smart Card Layout", "スマートカードレイアウト", "icon_smart", SettingManager::statusSmartCardLayout, S);
    addSwitch("Slide Selection", "スライド選択", "icon_slideselection", SettingManager::statusSlideSelection, S);
    addSwitch("Undo With Back Button", "戻るボタンでUNDO", "icon_undoback", SettingManager::statusUndoWithBackButton, S);
    if (!_toolbarEveryVisible)
        addSwitch("Show/Hide Toolbar By Touch Screen", "画面タッチでツールバーを開閉", "icon_toolbar",
                  SettingManager::statusShowHideToolbarByTouchScreen, S);
    _list->addItem(pick("Wallpaper", "壁紙"), "icon_wallpaper", ListPanelItem::VALUETYPE_IMAGE);
    // Finds its row by index, so it must come after the row is added, as showCardback() must
    // below.
    showWallpaper(false);
    _list->addItem(pick("Card", "カード"), "icon_card", ListPanelItem::VALUETYPE_IMAGE);
    showCardback();
    addSlider("BGM Volume", "BGMボリューム", "icon_bgm", SettingManager::statusBgmVolume, S);
    addSlider("SFX Volume", "効果音ボリューム", "icon_se", SettingManager::statusSeVolume, S);
    _list->build();
}

void SettingsView::addSwitch(const std::string& en, const std::string& ja, const std::string& icon, bool value,
                             double S) {
    auto row = _list->addItem(pick(en, ja), icon, ListPanelItem::VALUETYPE_TOGGLESWITCH);
    row->toggleSwitch()->setWidth(int(S * 0.2));
    row->toggleSwitch()->setIsSelected(value);
}

void SettingsView::addSlider(const std::string& en, const std::string& ja, const std::string& icon, double value,
                             double S) {
    auto row = _list->addItem(pick(en, ja), icon, ListPanelItem::VALUETYPE_SLIDER);
    row->slider()->setWidth(int(S * 0.4));
    // The height is a share of the row's own, so the row has to exist first.
    row->slider()->setHeight(int(0.6 * row->height()));
    row->slider()->setPosition(clamp01(value));
}

// The tile when the screen opens, the thumbnail after a pick: both fill the same square.
void SettingsView::showWallpaper(bool thumbnail) {
    auto row = _list->getItemAt(ITEMINDEX_WALLPAPER);
    const int side = int(shortSide() * 0.15);
    const auto& image = row->image();
    image->loadFromBitmapData(wallpaperPicture(SettingManager::statusWallpaper, thumbnail));
    // The size is set on the image's button after loading, and skipped when there is none. The row
    // is then made a tenth higher than the picture and asked to lay itself out again.
    if (image->button()) {
        image->button()->setWidth(side);
        image->button()->setHeight(side);
    }
    row->setHeight(1.1 * side);
    row->requestBuild();
}

// A stored number outside the atlas's backs shows the first back.
void SettingsView::showCardback() {
    auto row = _list->getItemAt(ITEMINDEX_CARD);
    const int n = SettingManager::statusCardback;
    auto texture = cardbackTexture(n >= SettingManager::CARDBACK_MIN && n <= SettingManager::CARDBACK_MAX ? n : 0);
    const int height = int(shortSide() * 0.15);
    const auto& image = row->image();
    image->loadFromTexture(texture);
    if (image->button() && texture && texture->height() > 0) {
        // The width follows the texture's proportions: a texture of 75 by 100 at height 80 is 60
        // wide. The height check above keeps this from dividing by zero.
        image->button()->setWidth(int(texture->width() / texture->height() * height));
        image->button()->setHeight(height);
    }
    row->setHeight(1.1 * height);
    row->requestBuild();
}

// Drops what build() made and clears the pointers, so that build() can follow, or nothing at all.
// The settings are unaffected, being kept in SettingManager.
void SettingsView::releaseAll() {
    if (_list) _list->dispose();
    _list.reset();
    CGUtil::deleteGpuObject(_version);
    _version.reset();
    CGUtil::deleteGpuObject(_background);
    _background.reset();
    CGUtil::deleteGpuButton(_closeButton);
}

// --- reading the controls ---

void SettingsView::onListEvent(Event& event) {
    // The row controls' own events bubble up through the list as well; only the list's carry a row.
    const auto* data = std::any_cast<ListPanel::EventData>(&event.data());
    if (!data || event.currentTarget() != _list.get() || _closing) return;
    if (event.type() == "triggered") onListTriggered(data->index);
    else onListSelect();
}

// Reads every control again whichever row the event came from. The flags and the layout are simply
// stored, while a volume is also announced, and only when it differs from the stored one;
// otherwise each switch touched would send volume events.
void SettingsView::onListSelect() {
    auto row = [this](int n) { return _list->getItemAt(n); };
    SettingManager::statusLayout = std::clamp(row(ITEMINDEX_LAYOUT)->buttonBar()->selectedIndex(), 0, 1);
    SettingManager::statusSmartCardLayout = row(ITEMINDEX_SMARTCARDLAYOUT)->toggleSwitch()->isSelected();
    SettingManager::statusSlideSelection = row(ITEMINDEX_SLIDESELECTION)->toggleSwitch()->isSelected();
    SettingManager::statusUndoWithBackButton = row(ITEMINDEX_UNDOWITHBACKBUTTON)->toggleSwitch()->isSelected();
    // The index is -1 when the toolbar is always visible; there is no such row, and the stored
    // flag stays as it is.
    if (ITEMINDEX_SHOWHIDETOOLBARBYTOUCHSCREEN >= 0)
        SettingManager::statusShowHideToolbarByTouchScreen =
            row(ITEMINDEX_SHOWHIDETOOLBARBYTOUCHSCREEN)->toggleSwitch()->isSelected();
    // The slider does not clamp its thumb's position; a volume is always 0 to 1.
    const double bgm = clamp01(row(ITEMINDEX_BGMVOLUME)->slider()->position());
    if (bgm != SettingManager::statusBgmVolume) {
        // Stored before the event goes out, so a listener that reads the setting gets the new
        // volume.
        SettingManager::statusBgmVolume = bgm;
        send(QuorvaneGpuEvent::BGMVOLCHANGED);
    }
    const double se = clamp01(row(ITEMINDEX_SEVOLUME)->slider()->position());
    if (se != SettingManager::statusSeVolume) {
        SettingManager::statusSeVolume = se;
        send(QuorvaneGpuEvent::SEVOLCHANGED);
    }
}

void SettingsView::send(const std::string& type) {
    auto self = shared_from_this();   // a listener may dispose the screen
    QuorvaneGpuEvent event(this, type);
    dispatchEvent(event);
}

void SettingsView::onListTriggered(int index) {
    if (_picker) return;
    if (index == ITEMINDEX_WALLPAPER) openPicker(PICKER_WALLPAPER);
    else if (index == ITEMINDEX_CARD) openPicker(PICKER_CARDBACK);
}

// --- the picker ---

void SettingsView::buildPicker(int kind) {
    const double W = stageWidth(), S = shortSide();
    _pickerKind = kind;
    _pickerClosing = false;
    // Makes the picker for one kind, fills it and adds it to the parent, but does not place it:
    // openPicker() then moves it off screen for the slide, while rebuildPicker() leaves it where
    // it is.
    _picker = GpuImageSelection::create(kind == PICKER_WALLPAPER ? pick("Wallpaper", "壁紙") : pick("Card", "カード"));
    if (kind == PICKER_WALLPAPER) {
        const double cell = 100 * (S >= 640 ? 2 : 1);
        const int columns = pickerColumns(W, cell, 1.05);
        _picker->setItemSize({cell, cell});
        _picker->setColumns(columns);
        _picker->setPadding(pickerGap(W, cell, columns));
        for (int n = SettingManager::WALLPAPER_MIN; n <= SettingManager::WALLPAPER_MAX; ++n) {
            auto item = _picker->addItem();
            item->loadFromBitmapData(wallpaperPicture(n, true));
            // The item carries its own number, so a choice does not depend on its place in the
            // grid; wallpapers start at -8, not at 0.
            item->itemId = n;
        }
    } else {
        // Without a card size callback the cell is 0 by 0, for which pickerColumns() gives one
        // column.
        const rt::gpu::Point card = _cardSize ? _cardSize() : rt::gpu::Point{};
        const rt::gpu::Point cell{card.x * 1.5, card.y * 1.5};
        const int columns = pickerColumns(W, cell.x, 1.2);
        _picker->setItemSize(cell);
        _picker->setColumns(columns);
        _picker->setPadding(pickerGap(W, cell.x, columns));
        for (int n = SettingManager::CARDBACK_MIN; n <= SettingManager::CARDBACK_MAX; ++n) {
            auto texture = cardbackTexture(n);
            // A back the atlas lacks is left out; the later ones keep their numbers through
            // itemId.
            if (!texture) continue;
            auto item = _picker->addItem();
            item->loadFromTexture(texture);
            item->itemId = n;
        }
    }
    _picker->addEventListener(QuorvaneGpuEvent::CLOSED, _pickerListener);
    // Added beside this view, so it stays visible when the view is hidden and does not move with
    // the view's own slide.
    if (auto parent = this->parent()) parent->addChild(_picker);
}

// The picker comes in from the right edge while this view drifts left by a quarter of the width.
// Neither takes touches on the way; onPickerOpened() frees the picker and onPickerGone() frees the
// view.
void SettingsView::openPicker(int kind) {
    if (_picker || _closing || (kind != PICKER_WALLPAPER && kind != PICKER_CARDBACK)) return;
    setTouchable(false);
    buildPicker(kind);
    _picker->setX(stageWidth());
    _picker->setTouchable(false);
    slidePicker(-stageWidth() / 4, 0, [this] { onPickerOpened(); });
}

void SettingsView::onPickerOpened() {
    if (!_picker || _pickerClosing) return;
    _picker->setX(0);
    _picker->setTouchable(true);
    // The picker now covers the view, so the view need not be drawn; onPickerClosed() shows it
    // again before the slide back.
    setVisible(false);
}

void SettingsView::slidePicker(double viewX, double pickerX, std::function<void()> done) {
    // A slide may start while the last one still runs, as when Back is pressed during opening;
    // both are cancelled so that two tweens do not pull at the same x.
    _viewSlide.cancel();
    _pickerSlide.cancel();
    auto view = rt::tween::Tween::create(std::static_pointer_cast<SettingsView>(shared_from_this()), SLIDE_TIME,
                                         rt::tween::Easing::OutQuad);
    view->animate(rt::tween::Property::X, viewX);
    _viewSlide = rt::tween::Juggler::main().add(view);
    auto picker = rt::tween::Tween::create(_picker, SLIDE_TIME, rt::tween::Easing::OutQuad);
    // Only the picker's tween carries the callback; the two run for the same time, so one signal
    // is enough.
    picker->animate(rt::tween::Property::X, pickerX).onComplete(std::move(done));
    _pickerSlide = rt::tween::Juggler::main().add(picker);
}

// A picked cell or the cancel text; Back comes here too. Cancelling keeps the values as they are.
void SettingsView::onPickerClosed() {
    if (!_picker || _pickerClosing) return;
    _pickerClosing = true;   // an opening slide still running no longer hides the screen
    setVisible(true);
    _picker->setTouchable(false);
    // Nothing is selected after a cancel, and the settings and their row are then left alone. A
    // pick is stored first, because showWallpaper() and showCardback() draw from the stored
    // number.
    if (const auto& cell = _picker->selected()) {
        const int id = int(cell->itemId);
        if (_pickerKind == PICKER_WALLPAPER) {
            SettingManager::statusWallpaper = std::clamp(id, SettingManager::WALLPAPER_MIN, SettingManager::WALLPAPER_MAX);
            showWallpaper(true);
        } else {
            SettingManager::statusCardback = std::clamp(id, SettingManager::CARDBACK_MIN, SettingManager::CARDBACK_MAX);
            showCardback();
        }
    }
    slidePicker(0, stageWidth(), [this] { onPickerGone(); });
}

void SettingsView::onPickerGone() {
    removePicker();
    setX(0);
    setTouchable(true);
}

void SettingsView::removePicker() {
    _viewSlide.cancel();
    _pickerSlide.cancel();
    // Moved out first, so _picker is already empty while the old one is disposed, and a call back
    // into this class finds no picker. The CLOSED listener goes before dispose() for the same
    // reason. With no picker, only the slides and flags are reset.
    if (auto picker = std::move(_picker)) {
        picker->removeEventListener(QuorvaneGpuEvent::CLOSED, _pickerListener);
        picker->dispose();
    }
    _pickerKind = PICKER_NONE;
    _pickerClosing = false;
}

// --- keys, resize, closing ---

void SettingsView::onKeyDown(rt::app::KeyEvent& event) {
    // While the screen is closing the key is left unconsumed for others to handle.
    if (event.keyCode() != rt::app::KeyEvent::KEY_BACK || _closing) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    // With a picker open, Back cancels the picker only; the next one closes the screen.
    if (_picker) onPickerClosed();
    else close();
}

void SettingsView::onResize() {
    if (_closing) return;
    // Asked before rebuilding: a view still sliding in keeps its y, since the tween goes on to 0
    // by itself, while one at rest is put at 0.
    const bool slidingIn = _slide.active();
    releaseAll();
    build();
    if (!slidingIn) setY(0);
    rebuildPicker();
}

void SettingsView::cardSizeChanged() {
    // Only the card back grid is measured by the card size; the wallpaper cells follow from the
    // stage alone.
    if (_pickerKind == PICKER_CARDBACK && !_closing) rebuildPicker();
}

// An opening or open picker comes back at the present size, shown at once; one that was closing
// is gone, and the screen takes touches again.
void SettingsView::rebuildPicker() {
    // Both values are read before removePicker(), which resets them.
    const int kind = _pickerKind;
    const bool reopen = _picker && !_pickerClosing;
    removePicker();
    setX(0);
    setVisible(true);
    setTouchable(true);
    if (!reopen) return;
    buildPicker(kind);
    // Ends in the state onPickerOpened() would leave, with this view hidden and untouchable, but
    // without a slide.
    setTouchable(false);
    setVisible(false);
}

void SettingsView::slideTo(double y, std::function<void()> done) {
    _slide.cancel();
    auto tween = rt::tween::Tween::create(std::static_pointer_cast<SettingsView>(shared_from_this()), SLIDE_TIME,
                                          rt::tween::Easing::OutQuad);
    tween->animate(rt::tween::Property::Y, y).onComplete(std::move(done));
    _slide = rt::tween::Juggler::main().add(tween);
}

// Setting _closing first turns away further list events, Back, resizes and a second close. An open
// picker has to go now, since as a sibling it would stay on screen after this view has slid away.
void SettingsView::close() {
    if (_closing) return;
    _closing = true;
    setTouchable(false);
    removePicker();
    setX(0);
    setVisible(true);
    slideTo(stageHeight(), [this] { closed(); });
}

void SettingsView::closed() {
    removeFromParent();
    // Stopped before anyone is told, so no key or resize arrives here while the listeners react.
    stopListening();
    auto self = shared_from_this();   // a listener may dispose the screen
    const Changes what = changes();
    QuorvaneGpuEvent event(this, QuorvaneGpuEvent::CLOSED);
    dispatchEvent(event);
    // The callback is moved out before the call, so it runs once and the view no longer holds what
    // it captured. It comes after the CLOSED event, with the changes worked out beforehand.
    if (auto onClosed = std::move(_onClosed)) onClosed(what);
}

void SettingsView::listenToResize() {
    auto stage = GpuMenuBacking::stage();
    std::weak_ptr<SettingsView> self = std::static_pointer_cast<SettingsView>(shared_from_this());
    _resizeListener = stage->addEventListener(Event::RESIZE, [self](Event&) {
        if (auto view = self.lock()) view->onResize();
    });
    // Kept weakly, so this view does not prolong the stage's life; stopListening() removes the
    // listener only if the stage is still there.
    _resizeStage = stage;
}

void SettingsView::listenToBack() {
    if (auto* native = GameScreen::nativeStage())
        _keyDown = native->onKeyDown([this](rt::app::KeyEvent& e) { onKeyDown(e); });
}

// May run several times, from closed(), dispose() and the destructor; the resize part finds
// nothing left after the first.
void SettingsView::stopListening() {
    _keyDown.cancel();
    if (auto stage = _resizeStage.lock(); stage && _resizeListener) stage->removeEventListener(Event::RESIZE, _resizeListener);
    _resizeListener.reset();
    _resizeStage.reset();
}

void SettingsView::dispose() {
    // The slide is cancelled first, so that its callback does not call closed() on a screen whose
    // parts are being released.
    _slide.cancel();
    stopListening();
    removePicker();
    releaseAll();
    removeFromParent();
    removeEventListeners();
    rt::gpu::Sprite::dispose();
}
