#pragma once
#include <memory>
#include <string>

#include "game/solitaire/spider/ClearDemo.h"
#include "general/CGUtil.h"
#include "rt/app/Application.h"
#include "rt/gpu/EventDispatcher.h"

class ComGameClear;
class ComMobileSolitaire;
class GpuSolitaireScore;
class SpiderGame;
namespace rt::gpu {
class Quad;
class Sprite;
}

// A Spider game from its end to the table's rest: its entry in the personal records (a win or a
// game given up), the clearing demo, the score screen over the room with its counting board, the
// score's submission and the lines it brings back, and the close button that ends it all. It owns
// the ranks the records gave, the demo, the screen's sprites and the exchange; each of its steps
// is one of the command's, and it hands the command the next one through its Host.
class SpiderWin {
public:
    // What the win asks of the command around it.
    class Host {
    public:
        virtual void setStep(int next) = 0;
        // Waits for the running tweens, then goes on to next.
        virtual void setStepAfterTweens(int next) = 0;
        virtual void updateToolbarButtons() = 0;
        virtual void showIconBanner() = 0;
        virtual void stopGameMusic() = 0;
        virtual ClearDemo::Owner clearDemoOwner() = 0;
        // The score screen stands over the toolbar's toggle, or has gone.
        virtual void coverToolbarToggle(bool covered) = 0;

    protected:
        ~Host() = default;
    };

    static inline const std::string ALNUM_MAPCHAR =
        "0123456789-+.,/:<>!?ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

    SpiderWin(ComMobileSolitaire& table, SpiderGame& game, Host& host);
    ~SpiderWin();
    SpiderWin(const SpiderWin&) = delete;
    SpiderWin& operator=(const SpiderWin&) = delete;

    // Enters the game in play in the personal records of its suit count and saves them all.
    void updateStatistics(bool won);
    // A new game in play, not in the records yet.
    void gameStarted() { _statisticsUpdated = false; }

    void stepClear();
    void stepClearDemo();
    void stepShowScore();
    void stepShowScoreInit();
    void stepShowScoreWait();
    void stepShowScoreSend();
    void stepShowScoreSend2();
    void stepShowScoreFinal();
    // Lays the score screen out again for a new screen size.
    void relayout();
    // Back from the win to the score screen's close: true when it was the win's to handle.
    bool backKeyOnScoreScreen(rt::app::KeyEvent& event);
    void onCloseButtonClick(rt::gpu::Event& event);

    bool statisticsUpdated() const { return _statisticsUpdated; }
    int curMyScoreRank() const { return _curMyScoreRank; }
    int curMyTimeRank() const { return _curMyTimeRank; }
    bool curFewestMoves() const { return _curFewestMoves; }
    const std::shared_ptr<ClearDemo>& clearDemo() const { return _clearDemo; }
    const std::shared_ptr<rt::gpu::Sprite>& scoreBase() const { return _scoreBase; }
    const std::shared_ptr<GpuSolitaireScore>& showScore() const { return _showScore; }
    const std::shared_ptr<ComGameClear>& comClear() const { return _comClear; }
    const std::shared_ptr<rt::gpu::Button>& closeButton() const { return _closeButton.button; }
    int nextScore() const { return _nextScore; }

private:
    void placeScoreBoard();
    double scoreLinesY() const;
    void placeCloseButton();
    void releaseScoreScreen();

    ComMobileSolitaire& _table;
    SpiderGame& _game;
    Host& _host;
    bool _statisticsUpdated = false;   // the game in play is in the personal records
    int _curMyScoreRank = 0;           // 1 to 10 in the personal high scores, 0 for none
    int _curMyTimeRank = 0;            // 1 to 10 in the personal best times, 0 for none
    bool _curFewestMoves = false;
    std::shared_ptr<ClearDemo> _clearDemo;
    std::shared_ptr<rt::gpu::Sprite> _scoreBase;
    std::shared_ptr<rt::gpu::Quad> _scoreQuad;
    std::shared_ptr<GpuSolitaireScore> _showScore;
    int _nextScore = 0;
    std::shared_ptr<ComGameClear> _comClear;
    CGUtil::CloseButton _closeButton;
    rt::gpu::EventDispatcher::ListenerPtr _closeListener;
};
