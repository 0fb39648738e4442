#pragma once
#include <functional>
#include <memory>
#include <string>

#include "general/CGUtil.h"
#include "rt/app/Application.h"
#include "rt/draw/BitmapData.h"
#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Point.h"
#include "rt/gpu/Sprite.h"
#include "rt/tween/Handle.h"

namespace rt::gpu {
class DisplayObjectContainer;
class Quad;
class Stage;
class TextField;
}
class GpuImageSelection;
class ListPanel;

// The full-screen Settings screen: a scrolling list of the player's settings (stock side, smart
// card spacing, slide selection, undo by Back, toolbar by touch, wallpaper, card back and the two
// volumes). Its controls write the SettingManager values at once; the two picture rows open a
// full-screen picker that slides in from the right. The screen slides up when opened and down when
// closed by its close button or Back, then sends "closed" (QuorvaneGpuEvent::CLOSED). While it is
// open it sends "quorvane_bgmvolchanged" and "quorvane_sevolchanged" the moment a volume changes.
class SettingsView : public rt::gpu::Sprite {
public:
    static constexpr double SLIDE_TIME = 0.3;
    static constexpr int PICKER_NONE = 0;
    static constexpr int PICKER_WALLPAPER = 1;
    static constexpr int PICKER_CARDBACK = 2;

    // The rows of the last screen built; the toolbar row is -1 when it is left out.
    static inline int ITEMINDEX_LAYOUT = 0;
    static inline int ITEMINDEX_SMARTCARDLAYOUT = 1;
    static inline int ITEMINDEX_SLIDESELECTION = 2;
    static inline int ITEMINDEX_UNDOWITHBACKBUTTON = 3;
    static inline int ITEMINDEX_SHOWHIDETOOLBARBYTOUCHSCREEN = 4;
    static inline int ITEMINDEX_WALLPAPER = 5;
    static inline int ITEMINDEX_CARD = 6;
    static inline int ITEMINDEX_BGMVOLUME = 7;
    static inline int ITEMINDEX_SEVOLUME = 8;

    // What the table must take into effect when the screen has closed: each flag is set when the
    // value differs from the one the screen opened with.
    struct Changes {
        bool layout = false;            // statusLayout: re-lay the table and move the cards
        bool smartCardLayout = false;   // statusSmartCardLayout: re-lay and move the cards
        bool wallpaper = false;         // statusWallpaper: load and draw the new wallpaper
        bool cardback = false;          // statusCardback: swap the backs of the face-down cards
        bool any() const { return layout || smartCardLayout || wallpaper || cardback; }
    };

    // The table's card size as it stands now, which sizes the card-back cells. It is asked each
    // time a picker is built, as the table re-lays itself after a resize.
    using CardSize = std::function<rt::gpu::Point()>;

    // Builds the screen on `parent` (the room layer) and slides it up. toolbarEveryVisible leaves
    // the toolbar row out (the large layouts always show the toolbar). onClosed runs once the
    // screen has slid away, after "closed"; the caller then disposes the screen (onClosed may do so).
    static std::shared_ptr<SettingsView> open(const std::shared_ptr<rt::gpu::DisplayObjectContainer>& parent,
                                              bool toolbarEveryVisible, CardSize cardSize,
                                              std::function<void(const Changes&)> onClosed = {});

    // The 100 x 100 opaque gradient of a wallpaper number, clamped to -8..-1.
    static rt::draw::BitmapData createGradationBGImage(int number);
    // The picker's grid across a width: at least one column, and the gap that spreads the
    // columns over the full width (none for a single column).
    static int pickerColumns(double width, double cell, double spread);
    static double pickerGap(double width, double cell, int columns);

    // Made with std::make_shared; open() builds and shows it. Throws without a scene graph.
    SettingsView(bool toolbarEveryVisible, CardSize cardSize);
    ~SettingsView() override;

    // Starts the slide down (as the close button and Back do); nothing while already closing.
    void close();
    // Opens the wallpaper or card-back picker (as its row's picture does).
    void openPicker(int kind);
    // The table has been laid out again after a resize, later than the stage's own resize: an
    // open card-back picker is built again at the table's new card size.
    void cardSizeChanged();
    Changes changes() const;

    bool closing() const { return _closing; }
    const std::shared_ptr<ListPanel>& list() const { return _list; }
    const std::shared_ptr<GpuImageSelection>& picker() const { return _picker; }
    int pickerKind() const { return _pickerKind; }
    const CGUtil::CloseButton& closeButton() const { return _closeButton; }
    const std::shared_ptr<rt::gpu::TextField>& versionText() const { return _version; }

    // Stops the slides and the listening, frees every part and an open picker, detaches.
    void dispose() override;

private:
    struct Opened {
        int layout, wallpaper, cardback;
        bool smartCardLayout;
    };

    void setIndexes();
    void build();
    void buildFrame(double W, double H, double S);
    void buildList(double W, double H, double S);
    void addSwitch(const std::string& en, const std::string& ja, const std::string& icon, bool value, double S);
    void addSlider(const std::string& en, const std::string& ja, const std::string& icon, double value, double S);
    void showWallpaper(bool thumbnail);
    void showCardback();
    void releaseAll();
    void buildPicker(int kind);
    void slidePicker(double viewX, double pickerX, std::function<void()> done);
    void onPickerOpened();
    void onPickerClosed();
    void onPickerGone();
    void removePicker();
    void rebuildPicker();
    void onListSelect();
    void onListTriggered(int index);
    void onListEvent(rt::gpu::Event& event);
    void onKeyDown(rt::app::KeyEvent& event);
    void onResize();
    void slideTo(double y, std::function<void()> done);
    void listenToResize();
    void listenToBack();
    void stopListening();
    void closed();
    void send(const std::string& type);

    bool _toolbarEveryVisible;
    CardSize _cardSize;
    Opened _opened;
    std::shared_ptr<rt::gpu::Quad> _background;
    std::shared_ptr<rt::gpu::TextField> _version;
    CGUtil::CloseButton _closeButton;
    std::shared_ptr<ListPanel> _list;
    std::shared_ptr<GpuImageSelection> _picker;
    int _pickerKind = PICKER_NONE;
    bool _pickerClosing = false;
    bool _closing = false;
    std::function<void(const Changes&)> _onClosed;

    rt::tween::Handle _slide;
    rt::tween::Handle _pickerSlide;
    rt::tween::Handle _viewSlide;
    rt::app::Subscription _keyDown;
    std::weak_ptr<rt::gpu::Stage> _resizeStage;
    rt::gpu::EventDispatcher::ListenerPtr _resizeListener;
    rt::gpu::EventDispatcher::ListenerPtr _listListener;
    rt::gpu::EventDispatcher::ListenerPtr _closeListener;
    rt::gpu::EventDispatcher::ListenerPtr _pickerListener;
};
