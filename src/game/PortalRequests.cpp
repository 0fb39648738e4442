/*
 * Sends the play report and fetches the recommended games, turning the XML reply into a grid of
 * tiles. Each kind of request has its own handle, and the callbacks cancel that handle when they
 * run. A recommend request ends by bringing the replay buttons, whether through a failure, a reply
 * without tiles or a loaded grid, unless it is stopped or the grid is closed first. The grid's
 * callbacks and the requests capture this object, so stop runs before it is destroyed.
 */
#include "game/PortalRequests.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "game/GameScreen.h"
#include "game/PortalAddress.h"
#include "game/RecommendViewList.h"
#include "general/TextNumber.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/gpu/Scene.h"
#include "rt/net/HttpClient.h"
#include "rt/xml/Document.h"
#include "rt/xml/Element.h"

PortalRequests::PortalRequests(Hooks hooks) : _hooks(std::move(hooks)) {}

PortalRequests::~PortalRequests() { stop(); }

void PortalRequests::stop() {
    // The requests go first, so that no reply builds a new grid after the old one is disposed of.
    _request.cancel();
    _playReport.cancel();
    if (_recommend) _recommend->dispose();
    _recommend.reset();
}

void PortalRequests::sendPlaying(double gameId) {
    auto* app = rt::app::Application::current();
    // The clock is held at 0 or above before the cast: -1 as an unsigned 64-bit number would be
    // reported as 18446744073709551615. Without an application the time is 0.
    const uint64_t since = app ? static_cast<uint64_t>(std::max<int64_t>(0, app->clock().nowMs())) : 0;
    // A negative direct music volume means it is not in use, and the product of the two volumes
    // stands in: 0.5 x 0.4 gives 0.2, which is reported as music on.
    const double music = GameScreen::directBGMVolume() >= 0 ? GameScreen::directBGMVolume()
                                                            : GameScreen::volume() * GameScreen::BGMVolume();
    const std::string url = PortalAddress::playReport(gameId, since, GameScreen::lang, PortalAddress::soundState(GameScreen::volume(), music));
    // Its own slot: a report must not cut short a recommend request still on its way.
    _playReport = rt::net::HttpClient::shared().get(
        {url, std::nullopt}, [this](const rt::net::HttpResponse&) { _playReport.cancel(); },
        [this](const rt::net::HttpFault&) { _playReport.cancel(); });
}

void PortalRequests::showRecommend(double gameId) {
    _request = rt::net::HttpClient::shared().get(
        {PortalAddress::recommend(gameId, GameScreen::lang == "en"), std::chrono::seconds(10)},
        [this](const rt::net::HttpResponse& response) { onRecommendReply(response.text()); },
        [this](const rt::net::HttpFault& fault) {
            // A failed request leaves no grid to wait for, so the replay buttons are shown from
            // here.
            rt::app::trace("recommended games failed: " + fault.message);
            _request.cancel();
            _hooks.showReplayButtons();
        });
}

void PortalRequests::onRecommendReply(const std::string& text) {
    _request.cancel();
    // A grid from an earlier reply is disposed of before its pointer is replaced, or it could stay
    // on the stage with no owner here to remove it.
    if (_recommend) _recommend->dispose();
    _recommend = std::make_shared<RecommendViewList>();
    // Both callbacks are set before any tile is added, so that a grid which finishes early is
    // still heard.
    _recommend->onLoaded = [this] { onRecommendLoaded(); };
    _recommend->onResized = [this] { _hooks.placeBelowGrid(); };
    if (GameScreen::gpu) _recommend->addToStage(*GameScreen::gpu);
    // The try covers the loop as well as the parse: if a later entry throws, the tiles already
    // added stay and the grid is used with them.
    try {
        const rt::xml::Document reply = rt::xml::Document::parse(text);
        for (const auto& game : reply.root().children("recommend")) {
            // A missing attribute is read as empty text, so an incomplete entry still gets its
            // call to addItem.
            _recommend->addItem(TextNumber::toInt32(TextNumber::leadingInteger(game.attribute("id").value_or(""))),
                                game.attribute("title").value_or(""), game.attribute("url").value_or(""),
                                game.attribute("image").value_or(""));
        }
    } catch (const std::exception& error) {
        rt::app::trace(std::string("recommended games unreadable: ") + error.what());
    }
    // With no tile to wait for the grid would never report, and the player would be left
    // without a way on: the replay buttons come at once.
    if (_recommend && _recommend->tiles().empty()) {
        _recommend->dispose();
        _recommend.reset();
        _hooks.showReplayButtons();
    }
}

void PortalRequests::onRecommendLoaded() {
    // Unhooked at the first report, so that one grid brings the replay buttons only once. They are
    // shown before they are placed below the grid.
    if (_recommend) _recommend->onLoaded = nullptr;
    _hooks.showReplayButtons();
    _hooks.placeBelowGrid();
}

void PortalRequests::closeRecommend() {
    if (!_recommend) return;
    // The callbacks are taken off before close, so nothing the grid does while leaving can move or
    // show the buttons.
    _recommend->onLoaded = nullptr;
    _recommend->onResized = nullptr;
    _recommend->close();
    _recommend.reset();
}
