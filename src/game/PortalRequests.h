#pragma once
#include <functional>
#include <memory>
#include <string>

#include "rt/net/RequestHandle.h"

class RecommendViewList;

// The command list's requests to the game portal: the play report, sent on its own so that it
// never cuts short a request still on its way, and the recommended games after a game over, whose
// grid of tiles it owns from the reply until it is closed. It is told the game's id at each call;
// the list hears through callbacks when its replay buttons should come (the grid has loaded, or
// there is nothing to show) and when they should move below a grid that changed size.
class PortalRequests {
public:
    struct Hooks {
        std::function<void()> showReplayButtons;
        std::function<void()> placeBelowGrid;
    };

    explicit PortalRequests(Hooks hooks);
    ~PortalRequests();
    PortalRequests(const PortalRequests&) = delete;
    PortalRequests& operator=(const PortalRequests&) = delete;

    void sendPlaying(double gameId);
    void showRecommend(double gameId);
    // The grid leaves the screen and no longer calls back.
    void closeRecommend();
    // Every request cancelled and the grid gone at once (the list going away).
    void stop();
    const std::shared_ptr<RecommendViewList>& recommendList() const { return _recommend; }

    void onRecommendReply(const std::string& text);

private:
    void onRecommendLoaded();

    Hooks _hooks;
    rt::net::RequestHandle _request;
    rt::net::RequestHandle _playReport;
    std::shared_ptr<RecommendViewList> _recommend;
};
