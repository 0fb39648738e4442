#pragma once
// The score server's two services on loopback, scripted per test.
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "support/FakeHttpServer.h"

namespace testsupport {

// One scripted answer of the fake score server.
struct Reply {
    int status = 200;
    std::string body;
    bool stall = false;   // holds the request until the test ends, past any time-out
};

// The score server's two services on loopback: each answers with its scripted replies in turn,
// then with its default, and keeps every query it was sent.
class FakeScoreServer {
public:
    struct Query {
        std::string target;   // path and query exactly as sent
        httplib::Params params;
    };

    FakeScoreServer() {
        serve("/game_getscore.php", _getscore);
        serve("/game_clr.php", _clr);
        _http.start();
    }

    std::string root() const { return _http.url("/"); }

    void scriptGetScore(std::vector<Reply> replies) { script(_getscore, std::move(replies)); }
    void scriptClr(std::vector<Reply> replies) { script(_clr, std::move(replies)); }
    std::vector<Query> getScoreQueries() { return queries(_getscore); }
    std::vector<Query> clrQueries() { return queries(_clr); }

private:
    struct Service {
        std::deque<Reply> replies;
        Reply fallback;
        std::vector<Query> queries;
    };

    void serve(const std::string& path, Service& service) {
        _http.server().Get(path, [this, &service](const httplib::Request& req, httplib::Response& res) {
            Reply reply;
            {
                std::lock_guard lock(_mutex);
                service.queries.push_back({req.target, req.params});
                reply = service.replies.empty() ? service.fallback : service.replies.front();
                if (!service.replies.empty()) service.replies.pop_front();
            }
            if (reply.stall) _http.hold(std::chrono::seconds(10));
            res.status = reply.status;
            res.set_content(reply.body, "text/xml");
        });
    }
    void script(Service& service, std::vector<Reply> replies) {
        std::lock_guard lock(_mutex);
        service.replies.assign(replies.begin(), replies.end());
    }
    std::vector<Query> queries(Service& service) {
        std::lock_guard lock(_mutex);
        return service.queries;
    }

    std::mutex _mutex;
    Service _getscore{{}, {200, "<score><my_total>-1</my_total><my_weekly>-1</my_weekly><my_daily>-1</my_daily></score>"}, {}};
    Service _clr{{}, {200, "<result><game/></result>"}, {}};
    testsupport::FakeHttpServer _http;   // last: it stops before the services go
};

}
