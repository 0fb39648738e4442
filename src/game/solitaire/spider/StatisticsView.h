#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/solitaire/spider/StatisticsData.h"
#include "general/CGUtil.h"
#include "rt/app/Application.h"
#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Sprite.h"
#include "rt/tween/Handle.h"

namespace rt::gpu {
class DisplayObjectContainer;
class Quad;
class Stage;
}
namespace rt::store {
class LocalStore;
}
class GpuMenu;
class ListPanel;

// The full-screen My Records screen: the personal records of one suit count at a time (the five
// statistics, the top-ten scores and the top-ten times, with their dates), a segmented bar to
// switch the suit count, and a reset for each section behind a Yes/No question, saved at once.
// It slides up when opened and down when closed by its close button or Back, then sends "closed"
// (QuorvaneGpuEvent::CLOSED).
//
// The class also holds, for the whole run, the personal records of the three suit counts (level 1
// one suit, 2 two suits, 3 four suits) and their place in the encrypted store.
class StatisticsView : public rt::gpu::Sprite {
public:
    static inline const std::string MYRECORD_NAME = "myrecord";
    static constexpr double SLIDE_TIME = 0.3;

    // The record of level 1, 2 or 3; any other level is an error (std::out_of_range).
    static StatisticsData& getRecord(int level);
    static std::string recordName(int level);   // "myrecord1" to "myrecord3"

    // The three levels in order, through the application's store or the one given. A level whose
    // item is missing or damaged keeps what it held; the others load all the same.
    static void saveToStorage();
    static void loadFromStorage();
    static void saveToStorage(rt::store::LocalStore& store);
    // The three levels and the removal of the records named, in one commit: the stored game that
    // the records have just counted goes with the count, so a kill in between cannot count it twice.
    // When the store refuses the removals the levels are saved all the same.
    static void saveToStorage(const std::vector<std::string>& endedRecords);
    static void saveToStorage(rt::store::LocalStore& store, const std::vector<std::string>& endedRecords);
    static void loadFromStorage(const rt::store::LocalStore& store);

    // Builds the screen on `parent` (the room layer) and slides it up, showing one suit first.
    // onClosed runs once it has slid away, after "closed"; the caller then disposes the screen
    // (onClosed may do so). The caller pauses its play timer and hides its banner around it.
    static std::shared_ptr<StatisticsView> open(const std::shared_ptr<rt::gpu::DisplayObjectContainer>& parent,
                                                std::function<void()> onClosed = {});

    // Made with std::make_shared; open() builds and shows it. Throws without a scene graph.
    StatisticsView();
    ~StatisticsView() override;

    // Starts the slide down (as the close button and Back do); nothing while already closing.
    void close();
    // Shows another suit count (1 to 3): the bar's choice.
    void showLevel(int level);

    int currentLevel() const { return _currentLevel; }
    bool closing() const { return _closing; }
    // What the last build made, for the owner and tests.
    const std::shared_ptr<ListPanel>& list() const { return _list; }
    const std::shared_ptr<GpuMenu>& confirmation() const { return _confirmation; }
    const CGUtil::CloseButton& closeButton() const { return _closeButton; }
    int statisticsResetIndex() const { return _resetIndexes[RESET_STATISTICS]; }
    int highScoresResetIndex() const { return _resetIndexes[RESET_HIGHSCORES]; }
    int fastTimesResetIndex() const { return _resetIndexes[RESET_FASTTIMES]; }

    // Stops the slide and the listening, releases every part and the open question, detaches.
    void dispose() override;

private:
    static constexpr int LEVELS = 3;
    static constexpr int RESET_STATISTICS = 0;
    static constexpr int RESET_HIGHSCORES = 1;
    static constexpr int RESET_FASTTIMES = 2;
    static inline std::array<StatisticsData, LEVELS> _records;

    void build();
    void buildFrame(double W, double H, double S);
    void buildList(double W, double H, double S);
    void addSuitBar(double W, double inset);
    void addStatistics(const StatisticsData& record);
    void addHeading(const std::string& caption, const std::string& icon);
    void addValueRow(const std::string& caption, const std::string& value, bool bold, bool line);
    void addEntries(const std::vector<HighScoreData>& table, bool times);
    int addResetRow(bool shown);
    void addSpacer();
    void releaseList();
    void releaseAll();
    void slideTo(double y, std::function<void()> done);
    void listenToStage();
    void stopListening();
    void onResize();
    void onListEvent(rt::gpu::Event& event);
    void onKeyDown(rt::app::KeyEvent& event);
    void ask(int reset);
    void onConfirmationClosed(int reset, int index);
    void reset(int which);
    void closed();
    std::string suitName(int level) const;

    std::shared_ptr<rt::gpu::Quad> _background;
    CGUtil::CloseButton _closeButton;
    std::shared_ptr<ListPanel> _list;
    int _currentLevel = 1;
    std::array<int, 3> _resetIndexes{-1, -1, -1};
    std::shared_ptr<GpuMenu> _confirmation;
    bool _closing = false;
    std::function<void()> _onClosed;

    rt::tween::Handle _slide;
    rt::app::Subscription _keyDown;
    std::weak_ptr<rt::gpu::Stage> _resizeStage;
    rt::gpu::EventDispatcher::ListenerPtr _resizeListener;
    rt::gpu::EventDispatcher::ListenerPtr _listListener;
    rt::gpu::EventDispatcher::ListenerPtr _closeListener;
    rt::gpu::EventDispatcher::ListenerPtr _confirmationListener;
};
