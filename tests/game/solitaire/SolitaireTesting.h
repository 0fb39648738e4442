#pragma once
// A solitaire command on a running scene graph: the room layer on the stage, the small atlas,
// columns laid 50 apart with cards 20 apart, the stock and the waste in fixed places, and a log of
// the touch hooks it was called with. Time is stepped a frame at a time.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/ScrBase.h"
#include "game/solitaire/ComMobileSolitaire.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/ui/GpuButtonTesting.h"
#include "room/RoomViewer.h"
#include "rt/gpu/TextureAtlas.h"
#include "rt/tween/Juggler.h"
#include "support/TestPaths.h"

namespace solitairetest {

class TestSolitaire : public ComMobileSolitaire {
public:
    explicit TestSolitaire(CommandList* owner) : ComMobileSolitaire(owner) {}

    static constexpr double PITCH = 50;
    static constexpr double STEP_Y = 20;

    std::optional<rt::gpu::Point> getTableauCardPos(int column, int index) override {
        return rt::gpu::Point{25 + column * PITCH * spread, 40 + index * STEP_Y};
    }
    std::optional<rt::gpu::Point> getStockCardPos(int) override { return rt::gpu::Point{300, 400}; }
    std::optional<rt::gpu::Point> getWasteCardPos(int) override { return rt::gpu::Point{300, 40}; }

    // Holds the touched card and every card above it in its column, grabbed half a card above
    // the finger, as a game does.
    void touchBeginCard(const GpuSolitaireCardLocation& location) override {
        begins.push_back(location.cardId);
        if (location.type != "tableau" || !grab) return;
        const Pile& column = _tableaus[location.column];
        _dragCards.assign(column.begin() + location.index, column.end());
        _dragPoint = grabPoint;
    }
    void draggingCard() override { ++drags; }
    void touchEndCard(const GpuSolitaireCardLocation& location) override { ends.push_back(location.cardId); }
    bool touchBeginBaseUI(rt::gpu::Point) override { return ++uiBegins, false; }

    // Deals ids 0.. into the columns, counts per column, face up and touchable, on the card layer.
    void deal(const std::vector<int>& counts) {
        _tableaus.assign(counts.size(), {});
        int id = 0;
        for (size_t c = 0; c < counts.size(); ++c) {
            for (int i = 0; i < counts[c]; ++i) {
                auto card = createCard(i % 4, i % 13, 1);
                card->id = id++;
                card->setTouchable(true);
                _cards.push_back(card);
                _tableaus[c].push_back(card);
                _baseSprite->addChild(card);
                updateCardPos(card);
            }
        }
    }

    void setStep(int value) { step = value; }
    void storeStep(int value) { _nextStep = value; }
    Layouts& layoutsToSet() { return _layouts; }
    void setScales(double card, double ui) {
        _cardScale = card;
        _uiScale = ui;
    }
    void setDragCardMovable(bool value) { _dragCardMovable = value; }
    rt::gpu::Point dragPoint() const { return _dragPoint; }
    std::map<int, std::shared_ptr<rt::audio::Sound>>& bgms() { return _BGMs; }
    static void useAtlas(std::shared_ptr<rt::gpu::TextureAtlas> atlas) {
        _textureAtlas = atlas;
        _textureCardBack = atlas->getTexture("card_back00");
        _textureSelect = atlas->getTexture("card_select");
    }

    std::vector<int> begins, ends;
    int drags = 0;
    int uiBegins = 0;
    bool grab = true;
    double spread = 1;
    rt::gpu::Point grabPoint{0, 28};
};

class SolitaireStage : public widgettest::WidgetStage {
public:
    explicit SolitaireStage(int width = 360, int height = 640) : WidgetStage(width, height) {
        GameScreen::setNativeStage(&harness.app());
        GameScreen::scrBase = std::make_shared<ScrBase>();
        GameScreen::roomViewer = std::make_shared<RoomViewer>();
        root->addChild(GameScreen::roomViewer);
        const auto dir = testpaths::assetDir();
        TestSolitaire::useAtlas(rt::gpu::TextureAtlas::fromFiles(dir / "texture_s.png", dir / "texture_s.xml"));
        GpuSolitaireCard::prepareSelectTextures({42, 56});
        game = std::make_unique<TestSolitaire>(&list);
        game->resetLayout();
        game->prepareControls();
        game->prepareStage("");
    }
    ~SolitaireStage() {
        game.reset();
        rt::tween::Juggler::main().purge();
        GpuSolitaireCard::releaseSelectTextures();
        ComMobileSolitaire::releaseAtlas();
        GameScreen::reset();
    }

    // One frame of the touch, like the harness's own calls (positions in stage pixels).
    void begin(int id, double x, double y) { harness.touchBegin(id, float(x), float(y)); }
    void move(int id, double x, double y) { harness.touchMove(id, float(x), float(y)); }
    void end(int id, double x, double y) { harness.touchEnd(id, float(x), float(y)); }

    CommandList list;
    std::unique_ptr<TestSolitaire> game;
};

}
