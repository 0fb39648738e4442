#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/Command.h"
#include "game/solitaire/GpuSolitaireCardLocation.h"
#include "game/solitaire/GpuSolitaireSequence.h"
#include "game/solitaire/SolitaireEffects.h"
#include "game/solitaire/SolitaireMessages.h"
#include "game/solitaire/SolitaireStatusPanel.h"
#include "rt/codec/Bytes.h"
#include "rt/draw/BitmapData.h"
#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Point.h"
#include "rt/gpu/Rectangle.h"
#include "rt/tween/Handle.h"

class FadingMessage;
class GpuSolitaireCard;
class SolitaireWebView;
class ParticleBox;
class GpuStatusUI;
namespace rt::audio {
class Sound;
class SoundChannel;
}
namespace rt::gpu {
class DisplayObject;
class DisplayObjectContainer;
class Image;
class ParticleSystem;
class Quad;
class Sprite;
class Texture;
class TextureAtlas;
class Touch;
}
namespace rt::tween {
class Animatable;
class Group;
class Tween;
}

// The base of touch-screen card solitaire commands: the piles and their cards, four display
// layers on the room layer, six counters that hold the live game values, the list of running
// tweens whose end hands the step machine its stored step, music and sound effects stopped and
// resumed with the application, card touch, card places and moves, and the hooks a game fills in.
class ComMobileSolitaire : public Command {
public:
    using CardPtr = std::shared_ptr<GpuSolitaireCard>;
    using Pile = std::vector<CardPtr>;
    using LayoutValue = std::variant<rt::gpu::Point, double>;
    using Layouts = std::map<std::string, LayoutValue>;

    static constexpr int BGM_NONE = -1;
    static constexpr int LAYOUTTYPE_SMALL_PORTRAIT = 0;
    static constexpr int LAYOUTTYPE_SMALL_LANDSCAPE = 1;
    static constexpr int LAYOUTTYPE_LARGE_PORTRAIT = 2;
    static constexpr int LAYOUTTYPE_LARGE_LANDSCAPE = 3;
    static constexpr int CARD_SUIT_MIN = 0;
    static constexpr int CARD_SUIT_MAX = 3;
    static constexpr int CARD_SUIT_JOKER = 4;
    static constexpr int CARD_NUMBER_MIN = 0;
    static constexpr int CARD_NUMBER_MAX = 12;
    static constexpr int BGM_LOOPS = 100000;

    // Class-wide for the run: the viewport size and the shared atlas with the textures cut from it.
    static inline int SCRSIZE_CX = 0;
    static inline int SCRSIZE_CY = 0;
    static const std::shared_ptr<rt::gpu::TextureAtlas>& textureAtlas() { return _textureAtlas; }
    static const std::shared_ptr<rt::gpu::Texture>& textureCardBack() { return _textureCardBack; }
    static const std::shared_ptr<rt::gpu::Texture>& textureSelect() { return _textureSelect; }
    // Makes the atlas the run's, with its page; null leaves the run without one.
    static void setTextureAtlas(std::shared_ptr<rt::gpu::TextureAtlas> atlas);
    // Drops the class-wide atlas and its textures (teardown and tests; the game keeps them).
    static void releaseAtlas();

    explicit ComMobileSolitaire(CommandList* owner);
    ~ComMobileSolitaire() override;

    // --- hooks ---
    void prepare() override;
    virtual void resetLayout();
    virtual void prepareControls();
    virtual void prepareStage(const std::string& mode);
    virtual void clearStage(bool forRestart);
    void scrSizeChanged() override;
    virtual int layoutType() const { return LAYOUTTYPE_SMALL_PORTRAIT; }
    virtual rt::gpu::Point layoutBaseSize() const;
    bool isPortrait() const;
    double uiScale() const { return _uiScale; }
    double cardScale() const { return _cardScale; }
    const Layouts& layouts() const { return _layouts; }
    virtual void prepareBGM(int number);
    virtual void onAppActive(rt::gpu::Event& event);
    virtual void onAppDeactive(rt::gpu::Event& event);
    virtual double bgmVolume() const { return 0.5; }
    virtual double seVolume() const { return 0.5; }
    virtual void onPause(rt::gpu::Event& event);
    virtual void onResume(rt::gpu::Event& event);
    void update() override;

    // --- piles, bottom card first ---
    Pile& cards() { return _cards; }
    std::vector<Pile>& tableaus() { return _tableaus; }
    Pile& stocks() { return _stocks; }
    Pile& openStocks() { return _openStocks; }
    Pile& wastes() { return _wastes; }
    std::vector<Pile>& foundations() { return _foundations; }
    std::vector<Pile>& freecells() { return _freecells; }
    std::vector<Pile>& reserves() { return _reserves; }
    const Pile& dragCards() const { return _dragCards; }
    bool dragCardMovable() const { return _dragCardMovable; }
    // --- the finger on the cards, for a game's own holding, dragging and tap selection ---
    Pile& dragCards() { return _dragCards; }
    void setDragCardMovable(bool movable) { _dragCardMovable = movable; }
    Pile& selectedCards() { return _selectedCards; }
    const Pile& selectedCards() const { return _selectedCards; }
    rt::gpu::Point dragStartPos() const { return _dragStartPos; }
    rt::gpu::Point dragCurPos() const { return _dragCurPos; }
    // Where the held cards hang from the finger, from the first card's centre.
    void setDragPoint(rt::gpu::Point point) { _dragPoint = point; }
    // When the finger came down, on the application's clock.
    int64_t touchTime() const { return _touchTime; }
    // Places the held cards under the finger, each kept on the screen.
    void followFinger();
    std::vector<GpuSolitaireSequence>& sequences() { return _sequences; }

    // --- layers ---
    const std::shared_ptr<rt::gpu::Sprite>& baseUI() const { return _baseUI; }
    const std::shared_ptr<rt::gpu::Sprite>& baseSprite() const { return _baseSprite; }
    const std::shared_ptr<rt::gpu::Sprite>& baseEffect() const { return _baseEffect; }
    const std::shared_ptr<rt::gpu::Sprite>& baseUITop() const { return _baseUITop; }

    // --- tweens and the step hand-off ---
    void addTween(const std::shared_ptr<rt::tween::Tween>& tween, bool play = true, bool listed = true,
                  const CardPtr& card = nullptr);
    // Animations run together as one tracked tween; they move no card of their own.
    void addTween(const std::shared_ptr<rt::tween::Group>& group, bool play = true, bool listed = true);
    bool hasTweenForCard(const CardPtr& card) const;
    int tweenCount() const { return static_cast<int>(_tweens.size()); }
    int storedStep() const { return _nextStep; }
    int currentStep() const { return step; }

    // --- effects and sound ---
    void playPdParticle(const std::shared_ptr<rt::gpu::ParticleSystem>& system);
    void removePdParticle(const std::shared_ptr<rt::gpu::ParticleSystem>& system);
    int pdParticleCount() const { return _effects.particleCount(); }
    // Growing white frames round a rectangle of the card layer, scale times its size at the end,
    // lasting seconds; advanced by update and released when done.
    std::shared_ptr<ParticleBox> playBoxEffect(const rt::gpu::Rectangle& rect, double scale, double seconds);
    int boxEffectCount() const { return _effects.boxCount(); }
    void clearBoxEffects();
    void playBGM(int number);
    void stopBGM(int number);
    int curBGM() const { return _curBGM; }
    std::shared_ptr<rt::audio::SoundChannel> bgmChannel(int number) const;
    void playSound(int number);
    int soundCount() const { return static_cast<int>(_sounds.size()); }
    void setBgmVolume(double value);
    void setSeVolume(double value);

    // --- the command's own events ---
    rt::gpu::EventDispatcher::ListenerPtr addEventListener(const std::string& type, rt::gpu::EventDispatcher::ListenerPtr listener);
    void removeEventListener(const std::string& type, const rt::gpu::EventDispatcher::ListenerPtr& listener);
    void dispatchEventType(const std::string& type);

    // --- counters and images on the UI layer ---
    std::shared_ptr<GpuStatusUI> addStatusUI(const std::string& name, int format, rt::gpu::Point position, int align,
                                             const std::shared_ptr<rt::gpu::TextureAtlas>& atlas,
                                             const std::string& prefix, const std::string& map,
                                             rt::gpu::Point charSize, double scale);
    void removeStatusUI(const std::string& name) { _statusPanel.removeStatusUI(name); }
    void clearStatusUIs() { _statusPanel.clearStatusUIs(); }
    void resetStatusUIPos();
    std::shared_ptr<GpuStatusUI> statusUI(const std::string& name) const { return _statusPanel.statusUI(name); }
    std::shared_ptr<rt::gpu::Image> addImageUI(const std::string& name, const std::string& textureName,
                                               std::optional<rt::gpu::Point> position = std::nullopt, double scale = 1);
    void removeImageUI(const std::string& name) { _statusPanel.removeImageUI(name); }
    void clearImageUIs() { _statusPanel.clearImageUIs(); }
    void resetImageUIPos();
    std::shared_ptr<rt::gpu::Image> imageUI(const std::string& name) const { return _statusPanel.imageUI(name); }

    // The live game values, kept in the counters: 0 while a counter is missing, and writes are
    // dropped until the card layer and the counter exist. The time never goes below 0.
    int time() const { return counterValue("time"); }
    void setTime(int value);
    int moves() const { return counterValue("moves"); }
    void setMoves(int value) { setCounter("moves", value); }
    int usedJoker() const { return counterValue("usedJoker"); }
    void setUsedJoker(int value) { setCounter("usedJoker", value); }
    int undoCount() const { return counterValue("undoCount"); }
    void setUndoCount(int value) { setCounter("undoCount", value); }
    int coins() const { return counterValue("coins"); }
    void setCoins(int value) { setCounter("coins", value); }
    int hints() const { return counterValue("hints"); }
    void setHints(int value) { setCounter("hints", value); }

    // --- cards: places, positions and moves ---
    std::optional<GpuSolitaireCardLocation> getCardLocation(const CardPtr& card);
    std::optional<rt::gpu::Point> getCardPos(const CardPtr& card);
    void updateCardPos(const CardPtr& card);
    void updateCardsPos(const Pile& cards);
    void updateAllCardsPos();
    CardPtr createCard(int mark, int number, int style);
    CardPtr findCardFromId(int id) const;
    CardPtr findCard(int mark, int number) const;
    static void bringToFront(const std::shared_ptr<rt::gpu::DisplayObject>& object);
    static void bringToFrontArray(const Pile& cards);
    int getBottomCardIndex() const;
    bool cancelDragCards(bool animate = true);
    void removeCard(const CardPtr& card);
    void moveCards(const Pile& cards, bool animate = true, double seconds = 0.3, bool bring = true);
    void clearAllCards();

    // --- position hooks: a card's centre on the card layer, or none ---
    virtual std::optional<rt::gpu::Point> getTableauCardPos(int column, int index);
    virtual std::optional<rt::gpu::Point> getStockCardPos(int index);
    virtual std::optional<rt::gpu::Point> getWasteCardPos(int index);
    virtual std::optional<rt::gpu::Point> getFoundationCardPos(int column, int index);
    virtual std::optional<rt::gpu::Point> getOpenStockCardPos(int index);
    virtual std::optional<rt::gpu::Point> getFreecellPos(int column);
    virtual std::optional<rt::gpu::Point> getReservePos(int column);

    // --- messages and pictures ---
    // A fading notice on the effect layer, centred in rect (the whole screen by default); it
    // replaces the one showing.
    void showMessage(const std::string& text, std::optional<rt::gpu::Rectangle> rect = std::nullopt, double seconds = 2);
    // The same, centred in the rectangle that area gives (the whole screen when empty), which is
    // asked again by relayMessage when the table has been laid out anew.
    using MessageArea = SolitaireMessages::Area;
    void showMessage(const std::string& text, MessageArea area, double seconds = 2);
    void relayMessage();
    void deleteMessage();
    const FadingMessage* message() const { return _messages.notice(); }
    // Glowing lines that rise from below the screen to targetY on parent; when they arrive the
    // step becomes nextStep. One at a time: callers delete the last one first.
    void showTweenMessage(const std::vector<std::string>& lines, const std::shared_ptr<rt::gpu::DisplayObjectContainer>& parent,
                          double targetY, int nextStep);
    // The lines drawn again, where they stand, at the text size and width of the screen as it is now.
    void relayTweenMessage();
    void deleteTweenMessage();
    const std::shared_ptr<rt::gpu::Image>& tweenMesImage() const { return _messages.risingImage(); }
    // A new picture the application holds under that name, or none.
    virtual std::optional<rt::draw::BitmapData> createStaticPicture(const std::string& url);
    // Finds the picture for _pictureBitmap and goes on to nextStep, with or without it.
    void createPicture(const std::string& url, int nextStep);
    const std::optional<rt::draw::BitmapData>& pictureBitmap() const { return _pictureBitmap; }
    // Corners coloured top-left, top-right, bottom-left, bottom-right, as far as colors reaches.
    static std::shared_ptr<rt::gpu::Quad> createGradationQuad(double width, double height,
                                                              const std::vector<uint32_t>& colors);
    // Hands the command list's stored game status to initStatus and goes on to nextStep.
    void getStatus(int nextStep);
    virtual void initStatus(const std::string& text);
    virtual void sendPlaying();

    // A layout point or number, none while the key is missing or holds the other kind.
    std::optional<rt::gpu::Point> layoutPoint(const std::string& key) const;
    std::optional<double> layoutNumber(const std::string& key) const;

    // --- web view ---
    // Opens the game's web view over the table, with its header and close button: on page when it
    // begins with "http", else on page as HTML text written to the temporary folder as "help.html"
    // with pictures[i] beside it as names[i]. Closing (close button, a "?closewin" address or Back)
    // removes the written files and sends QuorvaneEvent::WEBCLOSE on this command's dispatcher.
    void showHtml(const std::string& page, const std::vector<rt::codec::Bytes>& pictures = {},
                  const std::vector<std::string>& names = {});
    void createWebView();      // the bare view below the header; nothing when one is open
    void removeWebView();      // closes it and sends WEBCLOSE; nothing when none is open
    void deleteHtmlFiles();    // removes the files written for pages
    const SolitaireWebView& webPage() const { return *_web; }

protected:
    // Drops every running tween without its end: cards stay where they are and no step is set.
    void stopTweens();
    // --- card touch hooks ---
    virtual void touchBeginCard(const GpuSolitaireCardLocation& location);
    virtual void draggingCard();
    virtual void touchEndCard(const GpuSolitaireCardLocation& location);
    // The holding finger lifted off every card: by default the held cards go back.
    virtual void releaseDragCards() { cancelDragCards(); }
    // --- layer touch hooks: true when the touch is used up ---
    virtual bool touchBeginBase(rt::gpu::Point point);
    virtual bool touchMoveBase(rt::gpu::Point point);
    virtual bool touchEndBase(rt::gpu::Point point);
    virtual bool touchBeginBaseUI(rt::gpu::Point point);
    virtual bool touchMoveBaseUI(rt::gpu::Point point);
    virtual bool touchEndBaseUI(rt::gpu::Point point);

    static inline std::shared_ptr<rt::gpu::TextureAtlas> _textureAtlas;
    static inline std::shared_ptr<rt::gpu::Texture> _texture;
    static inline std::shared_ptr<rt::gpu::Texture> _textureCardBack;
    static inline std::shared_ptr<rt::gpu::Texture> _textureSelect;

    Pile _cards;
    std::vector<Pile> _tableaus;
    Pile _stocks;
    Pile _openStocks;
    Pile _wastes;
    std::vector<Pile> _foundations;
    std::vector<Pile> _freecells;
    std::vector<Pile> _reserves;
    Pile _selectedCards;
    Pile _dragCards;
    std::vector<GpuSolitaireSequence> _sequences;

    std::shared_ptr<rt::gpu::Sprite> _baseUI;
    std::shared_ptr<rt::gpu::Sprite> _baseSprite;
    std::shared_ptr<rt::gpu::Sprite> _baseEffect;
    std::shared_ptr<rt::gpu::Sprite> _baseUITop;

    Layouts _layouts;
    double _cardScale = 1;
    double _uiScale = 1;
    int _nextStep = STEP_NONE;

    rt::gpu::Point _dragStartPos;
    rt::gpu::Point _dragCurPos;
    rt::gpu::Point _dragPoint;
    bool _dragCardMovable = true;
    int64_t _touchTime = 0;

    std::map<int, std::shared_ptr<rt::audio::Sound>> _BGMs;
    std::map<int, std::shared_ptr<rt::audio::SoundChannel>> _BGMchannels;
    int _curBGM = BGM_NONE;
    int _BGMsave = BGM_NONE;
    std::vector<std::shared_ptr<rt::audio::Sound>> _sounds;
    std::vector<std::shared_ptr<rt::audio::SoundChannel>> _soundChannels;

    std::optional<rt::draw::BitmapData> _pictureBitmap;   // found by createPicture, taken by the caller

    int _jokerAmount = 3;
    uint32_t _bgColor = 0x0F6D01;

private:
    struct CounterSpec {
        const char* name;
        int format;
        int digit;
        bool fraction;
        const char* baseName;
        const char* baseTexture;
        const char* iconName;
        const char* iconTexture;
    };
    static const std::vector<CounterSpec>& counterSpecs();
    struct TrackedTween {
        std::shared_ptr<rt::tween::Animatable> tween;
        rt::tween::Handle handle;
    };

    int counterValue(const std::string& name) const;
    void setCounter(const std::string& name, int value);
    void prepareCounter(const CounterSpec& spec);
    void addImageUIFromLayout(const std::string& name, const std::string& texture);
    void trackTween(const std::shared_ptr<rt::tween::Animatable>& tween, bool play, bool listed, const CardPtr& card);
    void onTweenCompleted(rt::tween::Animatable* tween);
    void onCardTouch(rt::gpu::Event& event);
    void beginCardTouch(const rt::gpu::Touch& touch);
    void onLayerTouch(rt::gpu::Event& event, bool uiLayer);
    void subscribeStageListeners();
    void unsubscribeStageListeners();
    std::optional<GpuSolitaireCardLocation> touchedCardLocation(const rt::gpu::DisplayObject* touched, CardPtr& card);

    std::vector<TrackedTween> _tweenHandles;              // every tween started through addTween
    std::vector<rt::tween::Animatable*> _tweens;          // the listed ones, which hold the step machine
    std::map<rt::tween::Animatable*, CardPtr> _tweenCards;
    SolitaireStatusPanel _statusPanel{_baseUI};
    SolitaireEffects _effects;
    SolitaireMessages _messages;
    rt::gpu::EventDispatcher _dispatcher;
    int _dragTouchId = -1;                                // the finger that holds _dragCards

    rt::gpu::EventDispatcher::ListenerPtr _appActiveListener;
    rt::gpu::EventDispatcher::ListenerPtr _appDeactiveListener;
    rt::gpu::EventDispatcher::ListenerPtr _pauseListener;
    rt::gpu::EventDispatcher::ListenerPtr _resumeListener;
    rt::gpu::EventDispatcher::ListenerPtr _cardTouchListener;
    rt::gpu::EventDispatcher::ListenerPtr _baseTouchListener;
    rt::gpu::EventDispatcher::ListenerPtr _baseUITouchListener;

    // --- web view ---
    std::unique_ptr<SolitaireWebView> _web;
};
