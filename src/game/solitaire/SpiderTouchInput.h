#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "game/solitaire/GpuSolitaireCardTarget.h"
#include "rt/gpu/Point.h"
#include "rt/gpu/Rectangle.h"

class ComMobileSolitaire;
class GpuSolitaireCard;
class GpuSolitaireCardLocation;
class SpiderGame;
class SpiderZoomingBaloon;
struct SpiderChange;
namespace rt::gpu {
class Event;
class Quad;
class Texture;
}

// The player's finger on the Spider table: holding a run, dragging it with the drop target lit,
// the drop or the tap that follows, the tap selection and the moves it makes, the touch areas
// over the columns, and the slide-selection balloon that a finger held still opens. It owns the
// lit card, the drop marker, the selection's age, the balloon and its state, and the column
// areas. The moves go to the model; what they change the command shows, and the step the
// finger leads to the command takes, both through its Host.
class SpiderTouchInput {
public:
    using CardPtr = std::shared_ptr<GpuSolitaireCard>;

    // What the finger asks of the command around it.
    class Host {
    public:
        virtual void setStep(int next) = 0;
        // Back to play once the tweens running now end, at once when none runs.
        virtual void returnToMain() = 0;
        virtual void showChange(const SpiderChange& change) = 0;

    protected:
        ~Host() = default;
    };

    static constexpr int UNTIL_ZOOMING_TIME = 500;
    static constexpr int CLICK_TIME = 200;

    SpiderTouchInput(ComMobileSolitaire& table, SpiderGame& game, Host& host);
    ~SpiderTouchInput();
    SpiderTouchInput(const SpiderTouchInput&) = delete;
    SpiderTouchInput& operator=(const SpiderTouchInput&) = delete;

    // The slide-selection steps and the tap's reach, in pixels of this screen.
    void setThresholds(int zooming, int click);
    void setBaloonTexture(std::shared_ptr<rt::gpu::Texture> texture);

    // --- the parts on the table ---
    void rebuildTableauSpaces();
    void prepareTouchParts();
    void prepareTargetCard();
    // Takes the column areas, the marker and the balloon off the table.
    void clear();

    // --- the finger ---
    void holdRun(const GpuSolitaireCardLocation& location);
    void draggingCard();
    void endHold();
    void stepWaitZooming();
    void dropStaleSelection();
    void dropTapSelection();
    std::optional<GpuSolitaireCardTarget> chooseDropTarget();
    std::vector<GpuSolitaireCardTarget> getDropTargets(const rt::gpu::Rectangle& held);

    int zoomingThreshold() const { return _zoomingThreshold; }
    int clickThreshold() const { return _clickThreshold; }
    const std::shared_ptr<rt::gpu::Texture>& textureZoomingBaloon() const { return _textureZoomingBaloon; }
    const std::vector<std::shared_ptr<rt::gpu::Quad>>& tableauSpaces() const { return _tableauSpaces; }
    const CardPtr& hoverCard() const { return _hoverCard; }
    CardPtr selectedCard() const;
    const CardPtr& targetCard() const { return _targetCard; }
    const std::shared_ptr<SpiderZoomingBaloon>& zoomingBaloon() const { return _zoomingBaloon; }
    int zoomingColumn() const { return _zoomingColumn; }
    int zoomingIndex() const { return _zoomingIndex; }
    int untilZooming() const { return _untilZooming; }

private:
    void clearTableauSpaces();
    void clearTouchParts();
    void setHoverCard(const CardPtr& card);
    void setSelectedCard(const CardPtr& card);
    void showDropTarget();
    void hideTargetCard();
    int64_t heldMs() const;
    bool isTap() const;
    void tapCard(const CardPtr& card);
    bool moveSelectedRun(int column);
    void slideBack();
    void onTableauSpaceTouch(rt::gpu::Event& event, int column);
    void beginZooming();
    void showZoomingCards();
    void slideZooming();
    void fadeOutZooming();
    void fadeZooming(double alpha);
    double bannerBottom() const;

    ComMobileSolitaire& _table;
    SpiderGame& _game;
    Host& _host;
    int _zoomingThreshold = 0;       // 3 mm in pixels: the slide-selection steps
    int _clickThreshold = 0;         // 1 mm in pixels: a tap
    std::shared_ptr<rt::gpu::Texture> _textureZoomingBaloon;
    std::vector<std::shared_ptr<rt::gpu::Quad>> _tableauSpaces;
    CardPtr _hoverCard;
    CardPtr _targetCard;             // the drop marker over an empty column
    int _selectedMoves = -1;         // the game's move count when the tap selection was made
    int _untilZooming = 0;
    std::shared_ptr<SpiderZoomingBaloon> _zoomingBaloon;
    int _zoomingFade = 0;            // counts the balloon's fades, so an old fade-out lets a new opening be
    rt::gpu::Point _zoomingStartPos;
    int _zoomingColumn = -1;
    int _zoomingIndex = -1;
};
