/*
 * Runs the HTTP client against a local server and checks what reaches its callbacks. A request is
 * queued by get and moves on only while poll is called, which also delivers the response or the
 * fault, so the tests poll in a loop until an outcome has arrived. The handle from get has to be
 * kept, because releasing it cancels the request. Routes that hold their reply until release let a
 * test catch requests while they are running, and counters shared with the server's threads tell
 * when one has got there.
 */
#include "rt/net/HttpClient.h"

#include "rt/app/Application.h"

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "support/FakeHttpServer.h"
#include "support/TestPaths.h"

using namespace std::chrono_literals;
using rt::net::HttpClient;
using rt::net::HttpClientOptions;
using rt::net::HttpFault;
using rt::net::HttpRequest;
using rt::net::HttpResponse;

namespace {

// Polls like a frame loop until the condition holds or the bound passes.
bool pollUntil(HttpClient& client, const std::function<bool()>& done, std::chrono::milliseconds bound = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
        // The poll comes before the check, because callbacks run inside it and the condition
        // usually looks at what they stored.
        client.poll();
        if (done()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

void pollFor(HttpClient& client, std::chrono::milliseconds span) {
    // The condition never holds, so this polls for the whole span. It is used to show that nothing
    // arrives late.
    pollUntil(client, [] { return false; }, span);
}

// What arrived for one request.
struct Outcome {
    std::optional<HttpResponse> response;
    std::optional<HttpFault> fault;
    // Counts responses and faults together, so a second delivery for the same request is noticed.
    int calls = 0;
    bool arrived() const { return calls > 0; }
};

// Starts a GET whose callbacks write into the outcome by reference, so the outcome has to stay in
// place for as long as the request can still call back. The caller must store the handle, or the
// request is cancelled at once.
rt::net::RequestHandle fetch(HttpClient& client, HttpRequest request, Outcome& outcome) {
    return client.get(
        std::move(request),
        [&outcome](const HttpResponse& r) { outcome.response = r; ++outcome.calls; },
        [&outcome](const HttpFault& f) { outcome.fault = f; ++outcome.calls; });
}

std::string allBytes() {
    std::string bytes;
    // Holds zero bytes and bytes that are not valid UTF-8, so a body that was cut at a zero or
    // converted as text would no longer match.
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The routes are set before the server starts. Their handlers run on threads of the
        // server, which is why the counters they share with the tests are atomic.
        auto& s = server.server();
        s.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello 世界", "text/plain; charset=utf-8");
        });
        s.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(allBytes(), "application/octet-stream");
        });
        s.Get("/ua", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("User-Agent"), "text/plain");
        });
        s.Get("/status500", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("boom", "text/plain");
        });
        s.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
        s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        // Leads from http to a file URL. The client must answer with a fault here, although it
        // loads a file URL that is requested directly.
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
        s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the wait, so a test can tell that the request has reached the server
            // and is no longer queued.
            ++stalled;
            server.hold(5s);
            res.set_content("late", "text/plain");
        });
        s.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            const int now = ++active;
            // Raises highest to now unless it is already as high. When another thread gets in
            // between, the failed exchange loads its value into peak and the loop compares again,
            // so a greater value is never overwritten.
            for (int peak = highest.load(); now > peak && !highest.compare_exchange_weak(peak, now);) {}
            server.hold(5s);
            // Lowered before the reply goes out. The client starts a queued request only when a
            // running one has finished, so the finished one is no longer counted beside it.
            --active;
            res.set_content("held", "text/plain");
        });
        server.start();
    }

    testsupport::FakeHttpServer server;   // declared first, so it outlives the clients of each test
    std::atomic<int> stalled{0};
    std::atomic<int> active{0};
    std::atomic<int> highest{0};
};

}

TEST_F(HttpClientTest, TextAndBytesArrive) {
    HttpClient client;
    Outcome text, bytes, agent;
    auto h1 = fetch(client, {server.url("/text"), 5s}, text);
    // Empty braces leave the time-out unset, and the client's default applies.
    auto h2 = fetch(client, {server.url("/bytes"), {}}, bytes);
    auto h3 = fetch(client, {server.url("/ua"), {}}, agent);
    EXPECT_FALSE(text.arrived()) << "nothing happens before the first poll";
    ASSERT_TRUE(pollUntil(client, [&] { return text.arrived() && bytes.arrived() && agent.arrived(); }));

    ASSERT_TRUE(text.response);
    EXPECT_EQ(text.response->status, 200);
    EXPECT_EQ(text.response->text(), "hello 世界");
    ASSERT_TRUE(bytes.response);
    EXPECT_EQ(bytes.response->text(), allBytes());
    ASSERT_TRUE(agent.response);
    EXPECT_EQ(agent.response->text(), HttpClientOptions::DEFAULT_USER_AGENT);
    EXPECT_FALSE(h1.pending());
}

TEST_F(HttpClientTest, RedirectsAreFollowed) {
    HttpClient client;
    Outcome outcome;
    auto handle = fetch(client, {server.url("/redirect"), 5s}, outcome);
    ASSERT_TRUE(pollUntil(client, [&] { return outcome.arrived(); }));
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->text(), "hello 世界");
    // The response carries the address that finally answered, not the one that was asked for.
    EXPECT_EQ(outcome.response->url, server.url("/text"));
}

TEST_F(HttpClientTest, FailuresArriveAsFaults) {
    // A reply with an error status is an Http fault and keeps its code. Where no usable reply
    // exists, as with the endless redirect, the closed port, an unsuitable scheme or an empty URL,
    // the fault is of kind Network with status 0. Malformed URLs take this path as well: they
    // reach the fault callback and do not throw from get.
    const struct {
        std::string url;
        HttpFault::Kind kind;
        int status;
    } cases[] = {
        {server.url("/status500"), HttpFault::Kind::Http, 500},
        {server.url("/missing"), HttpFault::Kind::Http, 404},
        {server.url("/loop"), HttpFault::Kind::Network, 0},
        {server.url("/to-file"), HttpFault::Kind::Network, 0},
        {"http://127.0.0.1:1/closed-port", HttpFault::Kind::Network, 0},
        {"127.0.0.1/no-scheme", HttpFault::Kind::Network, 0},
        {"gopher://127.0.0.1/", HttpFault::Kind::Network, 0},
        {"file:///no/such/file", HttpFault::Kind::Network, 0},
        {"", HttpFault::Kind::Network, 0},
    };
    // One client serves all cases in turn, so a failed request must not spoil the next.
    HttpClient client;
    for (const auto& c : cases) {
        Outcome outcome;
        auto handle = fetch(client, {c.url, 5s}, outcome);
        ASSERT_TRUE(pollUntil(client, [&] { return outcome.arrived(); })) << c.url;
        ASSERT_TRUE(outcome.fault) << c.url;
        EXPECT_EQ(outcome.fault->kind, c.kind) << c.url;
        EXPECT_EQ(outcome.fault->status, c.status) << c.url;
        EXPECT_FALSE(outcome.fault->message.empty()) << c.url;
        EXPECT_EQ(outcome.calls, 1) << c.url;
    }
}

TEST_F(HttpClientTest, ReplyLongerThanTheLimitIsAFault) {
    HttpClientOptions options;
    // The body of /bytes is 256 bytes long, well over this limit.
    options.maxBodyBytes = 100;
    HttpClient client(options);
    Outcome outcome;
    auto handle = fetch(client, {server.url("/bytes"), 5s}, outcome);
    ASSERT_TRUE(pollUntil(client, [&] { return outcome.arrived(); }));
    ASSERT_TRUE(outcome.fault);
    EXPECT_EQ(outcome.fault->kind, HttpFault::Kind::Network);
}

TEST_F(HttpClientTest, ARequestsOwnLimitStopsAnEndlessReplyEarly) {
    constexpr size_t CHUNK = 64 * 1024, TOTAL = 60 * 1024 * 1024;
    // The provider sets both on a server thread while the test thread reads them.
    std::atomic<size_t> written{0};
    std::atomic<bool> ended{false};
    server.server().Get("/endless", [&](const httplib::Request&, httplib::Response& res) {
        // Not a text type, so that the server does not compress it and the bytes on the wire count.
        res.set_chunked_content_provider("application/octet-stream", [&](size_t offset, httplib::DataSink& sink) {
            const std::string chunk(CHUNK, 'x');
            // A failed write means that the client has closed the connection. That is how the
            // server side learns that the transfer was broken off.
            if (offset >= TOTAL || !sink.write(chunk.data(), chunk.size())) {
                ended = true;
                if (offset >= TOTAL) sink.done();
                return offset < TOTAL;
            }
            written += CHUNK;
            return true;
        });
    });
    HttpClient client;   // its own limit lies far above the reply
    Outcome outcome;
    // The third value is this request's own limit, 64 * 1024 = 65536 bytes, the number that the
    // message must name.
    auto handle = fetch(client, {server.url("/endless"), 5s, 64 * 1024}, outcome);
    ASSERT_TRUE(pollUntil(client, [&] { return outcome.arrived(); }));
    ASSERT_TRUE(outcome.fault);
    EXPECT_EQ(outcome.fault->kind, HttpFault::Kind::Network);
    EXPECT_EQ(outcome.fault->message, "reply longer than 65536 bytes");
    // The server notices the closed connection only at a write, which may come after the fault.
    // The count is final once ended is set, so it is read after this wait.
    EXPECT_TRUE(pollUntil(client, [&] { return ended.load(); }));
    // Bytes may be written but still lie unread in socket buffers, so the count can exceed the
    // limit. A quarter of 60 MiB is 15 MiB, which leaves room for that and is still far from the
    // whole reply.
    EXPECT_LT(written.load(), TOTAL / 4) << "the transfer stopped once past the limit, not at the reply's end";
}

TEST_F(HttpClientTest, StalledReplyTimesOut) {
    HttpClient client;
    Outcome outcome;
    auto handle = fetch(client, {server.url("/stall"), 200ms}, outcome);
    ASSERT_TRUE(pollUntil(client, [&] { return outcome.arrived(); }, 3s)) << "the server holds for 5 s";
    ASSERT_TRUE(outcome.fault);
    EXPECT_EQ(outcome.fault->kind, HttpFault::Kind::Timeout);
}

TEST_F(HttpClientTest, TimeSpentQueuedCountsTowardsTheTimeOut) {
    HttpClientOptions options;
    // With a single slot the stalled request keeps the second one queued, so its 100 ms run out
    // before it has been sent.
    options.maxRunning = 1;
    HttpClient client(options);
    Outcome first, second;
    auto h1 = fetch(client, {server.url("/stall"), {}}, first);
    auto h2 = fetch(client, {server.url("/text"), 100ms}, second);
    ASSERT_TRUE(pollUntil(client, [&] { return second.arrived(); }, 3s));
    ASSERT_TRUE(second.fault);
    EXPECT_EQ(second.fault->kind, HttpFault::Kind::Timeout);
    EXPECT_FALSE(first.arrived());
    // Lets the held handler reply. The first request runs on the default time-out, so it is still
    // waiting and gets its normal response.
    server.release();
    ASSERT_TRUE(pollUntil(client, [&] { return first.arrived(); }));
    EXPECT_EQ(first.response->text(), "late");
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBack) {
    HttpClient client;
    Outcome queued, running;
    auto h1 = fetch(client, {server.url("/text"), {}}, queued);
    // Cancelled before the first poll, so it is dropped while it is still queued.
    h1.cancel();
    auto h2 = fetch(client, {server.url("/stall"), {}}, running);
    // Waits until the server has the request, so that the cancel below meets a transfer in
    // progress.
    ASSERT_TRUE(pollUntil(client, [&] { return stalled > 0; }));
    EXPECT_TRUE(h2.pending());
    h2.cancel();
    EXPECT_FALSE(h2.pending());
    // The slot is free as soon as cancel returns, without another poll.
    EXPECT_EQ(client.running(), 0u);
    server.release();
    // The server can reply now; polling on gives a late reply the chance to call back if the
    // cancel had not worked.
    pollFor(client, 300ms);
    EXPECT_FALSE(queued.arrived());
    EXPECT_FALSE(running.arrived());
}

TEST_F(HttpClientTest, ReleasedHandleCancelsItsRequest) {
    HttpClient client;
    Outcome early, replaced, late, kept;
    { auto dropped = fetch(client, {server.url("/text"), {}}, early); }
    auto keep = fetch(client, {server.url("/text"), {}}, replaced);
    // Assigning over a handle releases the request it held before, just as the end of a scope
    // does.
    keep = fetch(client, {server.url("/text"), {}}, kept);
    {
        auto dropped = fetch(client, {server.url("/stall"), {}}, late);
        // The handle must not go out of scope until the server has the request, so that this case
        // covers a running one and the first block a queued one.
        ASSERT_TRUE(pollUntil(client, [&] { return stalled > 0; }));
    }
    server.release();
    // The request that was kept still completes, so the cancelled ones have not stopped the
    // client.
    ASSERT_TRUE(pollUntil(client, [&] { return kept.arrived(); }));
    pollFor(client, 300ms);
    EXPECT_FALSE(early.arrived());
    EXPECT_FALSE(replaced.arrived());
    EXPECT_FALSE(late.arrived());
}

TEST_F(HttpClientTest, ConcurrencyLimitQueuesTheRest) {
    HttpClientOptions options;
    options.maxRunning = 2;
    HttpClient client(options);
    // Created at full size, because the callbacks keep references to the elements and a growing
    // vector would move them.
    std::vector<Outcome> outcomes(5);
    std::vector<rt::net::RequestHandle> handles;
    for (auto& outcome : outcomes) handles.push_back(fetch(client, {server.url("/hold"), {}}, outcome));

    // The count comes from the handlers, so both requests are really inside the server before the
    // client's own numbers are compared.
    ASSERT_TRUE(pollUntil(client, [&] { return active == 2; }));
    EXPECT_EQ(client.running(), 2u);
    EXPECT_EQ(client.queued(), 3u);
    // Gives a third request time to start if the limit did not hold.
    pollFor(client, 100ms);
    EXPECT_EQ(highest, 2);

    server.release();
    ASSERT_TRUE(pollUntil(client, [&] {
        return std::all_of(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.arrived(); });
    }));
    // Checked again at the end, because the queued requests have taken over the freed slots in the
    // meantime.
    EXPECT_EQ(highest, 2);
    for (const auto& outcome : outcomes) EXPECT_EQ(outcome.response->text(), "held");
}

TEST_F(HttpClientTest, CallbacksMayStartRequestsAndDestroyTheClient) {
    auto client = std::make_unique<HttpClient>();
    Outcome second, third;
    // These live outside the callback that fills them. A handle local to the callback would cancel
    // its request as soon as the callback returned.
    rt::net::RequestHandle next, last;
    auto first = client->get(
        {server.url("/text"), {}},
        [&](const HttpResponse&) {
            next = fetch(*client, {server.url("/bytes"), {}}, second);
            last = fetch(*client, {server.url("/text"), {}}, third);
        },
        nullptr);
    ASSERT_TRUE(pollUntil(*client, [&] { return second.arrived(); }));
    EXPECT_TRUE(second.response);

    bool destroyed = false;
    // Destroys the client in the middle of its own poll, so poll must not touch the client once
    // this callback has returned.
    auto fourth = client->get({server.url("/text"), {}}, [&](const HttpResponse&) { client.reset(); destroyed = true; }, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // The flag is tested before each poll, because the pointer is null once the callback has run.
    while (!destroyed && std::chrono::steady_clock::now() < deadline) {
        client->poll();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(destroyed);
    // Both handles have outlived their client: cancelling one must do no harm, and the other no
    // longer counts as pending.
    fourth.cancel();
    EXPECT_FALSE(last.pending());
}

TEST(HttpClientFiles, FileUrlsLoadLocalFiles) {
    HttpClient client;
    Outcome outcome;
    // URLs are percent-encoded, so %20 must be decoded to a space before the file is opened.
    const auto path = testpaths::sourceData("net").string() + "/local%20file.bin";
    auto handle = fetch(client, {"file://" + path, 1s}, outcome);
    ASSERT_TRUE(pollUntil(client, [&] { return outcome.arrived(); }));
    ASSERT_TRUE(outcome.response);
    // The length is passed because the content has a zero byte after the first word, where a plain
    // C string would end: 5 + 3 + 17 = 25 bytes.
    EXPECT_EQ(outcome.response->text(), std::string("bytes\0\1\xff of a local file\n", 25));
}

TEST(HttpClientReset, ResetConnectionIsANetworkFault) {
    testsupport::FakeHttpServer server;
    server.resetConnectionsOnClose();
    server.server().Get("/reset", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
            sink.write("partial", 7);
            // Returning false breaks the reply off after its first seven bytes. The client may
            // hold part of a body by then, which must not be delivered as a response.
            return false;
        });
    });
    server.start();
    HttpClient client;
    Outcome outcome;
    auto handle = fetch(client, {server.url("/reset"), 5s}, outcome);
    ASSERT_TRUE(pollUntil(client, [&] { return outcome.arrived(); }));
    ASSERT_TRUE(outcome.fault);
    EXPECT_EQ(outcome.fault->kind, HttpFault::Kind::Network);
}

TEST_F(HttpClientTest, AttachedClientIsPolledByTheFrameLoop) {
    rt::app::Options options;
    options.headless = true;
    rt::app::Application app(options);
    HttpClient client;
    // While this handle is held, each step of the application polls the client, so the test does
    // not call poll itself.
    auto frames = client.attachTo(app);

    Outcome attached, detached;
    auto h1 = fetch(client, {server.url("/text"), 5s}, attached);
    // The number of frames only bounds the wait; the pause in each one gives the transfer real
    // time to move on.
    for (int frame = 0; frame < 2000 && !attached.arrived(); ++frame) {
        app.step(16);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(attached.response);

    // Detaches the client from the frame loop. The next request is accepted, but nothing polls the
    // client any more, so it must not arrive however many frames pass.
    frames.cancel();
    auto h2 = fetch(client, {server.url("/text"), 5s}, detached);
    for (int frame = 0; frame < 100; ++frame) {
        app.step(16);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(detached.arrived());
}

namespace {

// A loopback port whose connections the kernel accepts and nobody ever answers.
class SilentServer {
public:
    SilentServer() {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        // The port stays zero from the initialisation, which lets the kernel choose a free one;
        // getsockname reads back which it was, and url needs that number.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (_socket < 0 || ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(_socket, 8) != 0 || ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            // Records the failure without throwing, so construction goes on and the test is still
            // marked as failed.
            ADD_FAILURE() << "cannot listen on loopback";
        }
        _port = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(_socket); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/room.xml"; }

private:
    int _socket = -1;
    int _port = 0;
};

}

TEST(HttpClientSilentServer, EveryRequestHasATimeOut) {
    // The standard value is only compared, and the behaviour is then tried with 300 ms, so the
    // test need not wait ten seconds.
    EXPECT_EQ(HttpClientOptions{}.defaultTimeout, 10s);

    SilentServer server;
    HttpClientOptions options;
    options.defaultTimeout = 300ms;
    HttpClient client(options);
    Outcome outcome;
    // The request names no time-out of its own and the connection itself succeeds, so the client's
    // default is the one thing that can end it.
    auto handle = fetch(client, {server.url(), std::nullopt}, outcome);
    ASSERT_TRUE(pollUntil(client, [&] { return outcome.arrived(); }, 5s)) << "a silent server held the request";
    ASSERT_TRUE(outcome.fault);
    EXPECT_EQ(outcome.fault->kind, HttpFault::Kind::Timeout);
    EXPECT_EQ(outcome.calls, 1);
}
