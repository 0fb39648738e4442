/*
 * Carries each request through three lists: waiting, running on the libcurl multi handle, and
 * finished. A poll times out old waiters, fills the free slots, lets libcurl move what data it
 * can, and settles the transfers that ended. Faults found on the way, such as a bad address, join
 * the same finished list, so callbacks come from deliverFinished() alone. Once close() has set
 * _closed, nothing more is queued, started or delivered.
 */
#include "rt/net/detail/Transfers.h"

#include <algorithm>
#include <curl/curl.h>
#include <stdexcept>

namespace rt::net::detail {

// Held by unique_ptr so that its address stays the same while it moves between the lists: libcurl
// keeps raw pointers to the object and to its error buffer. It has no destructor that frees the
// easy handle, so release() must run before a started transfer is dropped.
struct Transfers::Transfer {
    uint64_t id = 0;
    HttpRequest request;
    ResultCallback onResult;
    FaultCallback onFault;
    Clock::time_point deadline;
    size_t maxBodyBytes = 0;

    CURL* easy = nullptr;
    std::vector<uint8_t> body;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};

    // The outcome, once finished.
    std::optional<HttpResponse> response;
    HttpFault fault;
};

namespace {

constexpr const char* PROTOCOLS = "http,https,file";
constexpr const char* REDIRECT_PROTOCOLS = "http,https";   // a web server may not send us to local files

void initialiseCurl() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!ready) throw std::runtime_error("libcurl cannot be initialised");
}

// Refuses addresses without a scheme, which libcurl would otherwise guess to be http.
bool wellFormed(const std::string& url) {
    CURLU* parsed = curl_url();
    const bool ok = parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    curl_url_cleanup(parsed);
    return ok;
}

bool sameId(uint64_t id, const auto& transfer) {
    return transfer->id == id;
}

HttpFault networkFault(std::string message) {
    return {HttpFault::Kind::Network, 0, std::move(message)};
}

}

Transfers::Transfers(HttpClientOptions options) : _options(std::move(options)) {
    initialiseCurl();
    _multi = curl_multi_init();
    if (!_multi) throw std::runtime_error("libcurl cannot make a transfer queue");
}

Transfers::~Transfers() {
    close();
    curl_multi_cleanup(_multi);
}

uint64_t Transfers::add(HttpRequest request, ResultCallback onResult, FaultCallback onFault) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = _nextId++;
    // Fixed now rather than at the start, so waiting uses up the time-out: of 10 seconds, a
    // request queued for 4 leaves libcurl 6.
    transfer->deadline = Clock::now() + request.timeout.value_or(_options.defaultTimeout);
    // A request can lower the client's limit but not raise it.
    transfer->maxBodyBytes = std::min(_options.maxBodyBytes, request.maxBodyBytes.value_or(_options.maxBodyBytes));
    transfer->request = std::move(request);
    transfer->onResult = std::move(onResult);
    transfer->onFault = std::move(onFault);
    const uint64_t id = transfer->id;
    // After close() the caller still gets an id, but the request is dropped here: pending() is
    // false for it and no callback comes.
    if (_closed) return id;
    _queued.push_back(std::move(transfer));
    return id;
}

void Transfers::cancel(uint64_t id) {
    const auto matches = [id](const auto& transfer) { return sameId(id, transfer); };
    if (auto it = std::find_if(_running.begin(), _running.end(), matches); it != _running.end()) {
        // The easy handle must leave the multi handle before the transfer is destroyed, as libcurl
        // would go on writing into it.
        release(**it);
        _running.erase(it);
        return;
    }
    std::erase_if(_queued, matches);
    std::erase_if(_finished, matches);
}

bool Transfers::pending(uint64_t id) const {
    const auto matches = [id](const auto& transfer) { return sameId(id, transfer); };
    return std::any_of(_queued.begin(), _queued.end(), matches) ||
           std::any_of(_running.begin(), _running.end(), matches) ||
           std::any_of(_finished.begin(), _finished.end(), matches);
}

void Transfers::poll() {
    if (_closed || _polling || idle()) return;
    _polling = true;
    const auto now = Clock::now();
    expireQueued(now);
    startQueued(now);
    int stillRunning = 0;
    curl_multi_perform(_multi, &stillRunning);
    collectDone();
    // Fills the slots that collectDone() freed, so they do not stay empty until the next frame;
    // the data of these transfers moves from the next poll on. The clock is read again because the
    // transfers took time.
    startQueued(Clock::now());
    // Cleared before the callbacks, so a callback may itself call poll().
    _polling = false;
    deliverFinished();
}

void Transfers::close() {
    _closed = true;
    for (auto& transfer : _running) release(*transfer);
    _running.clear();
    _queued.clear();
    _finished.clear();
}

void Transfers::expireQueued(Clock::time_point now) {
    for (auto it = _queued.begin(); it != _queued.end();) {
        if ((*it)->deadline <= now) {
            auto transfer = std::move(*it);
            it = _queued.erase(it);
            finish(std::move(transfer), std::nullopt, {HttpFault::Kind::Timeout, 0, "timed out while queued"});
        } else {
            ++it;
        }
    }
}

void Transfers::startQueued(Clock::time_point now) {
    // A request that fails to start goes to the finished list and takes no slot, so the loop goes
    // on to the next one.
    while (!_queued.empty() && _running.size() < _options.maxRunning) {
        auto transfer = std::move(_queued.front());
        _queued.pop_front();
        start(std::move(transfer), now);
    }
}

void Transfers::start(std::unique_ptr<Transfer> transfer, Clock::time_point now) {
    if (!wellFormed(transfer->request.url)) {
        // Built before the call, because the transfer that holds the address is moved away in it.
        const auto message = "bad address: " + transfer->request.url;
        finish(std::move(transfer), std::nullopt, networkFault(message));
        return;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        finish(std::move(transfer), std::nullopt, networkFault("libcurl cannot make a transfer"));
        return;
    }
    transfer->easy = easy;
    configure(*transfer, now);
    if (curl_multi_add_handle(_multi, easy) != CURLM_OK) {
        release(*transfer);
        finish(std::move(transfer), std::nullopt, networkFault("libcurl cannot start a transfer"));
        return;
    }
    _running.push_back(std::move(transfer));
}

void Transfers::configure(Transfer& transfer, Clock::time_point now) const {
    CURL* easy = transfer.easy;
    curl_easy_setopt(easy, CURLOPT_URL, transfer.request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, PROTOCOLS);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, REDIRECT_PROTOCOLS);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, _options.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, _options.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    // A length announced past the limit ends the transfer before any of the body comes.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxBodyBytes));
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(transfer.deadline - now);
    // libcurl takes 0 as no time-out at all. With 0.4 ms left the cast gives 0, and a deadline
    // passed during this poll gives a negative number; both become 1 ms.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max<long>(1, static_cast<long>(left.count())));
}

void Transfers::collectDone() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        const auto it = std::find_if(_running.begin(), _running.end(),
                                     [easy = message->easy_handle](const auto& t) { return t->easy == easy; });
        if (it == _running.end()) continue;
        auto transfer = std::move(*it);
        _running.erase(it);
        // The result is read from the message before settle() releases the handle, since the
        // message does not outlive the handle's removal.
        settle(std::move(transfer), message->data.result);
    }
}

// Turns a transfer that libcurl has finished into a response or a fault.
void Transfers::settle(std::unique_ptr<Transfer> transfer, int result) {
    const auto code = static_cast<CURLcode>(result);
    long status = 0;
    char* finalUrl = nullptr;
    curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(transfer->easy, CURLINFO_EFFECTIVE_URL, &finalUrl);
    // The final address belongs to the easy handle, so it is copied into the response before
    // release() frees it.
    HttpResponse response{static_cast<int>(status), std::move(transfer->body), finalUrl ? finalUrl : ""};
    const std::string detail = transfer->error[0] ? transfer->error : curl_easy_strerror(code);
    release(*transfer);

    // The order matters: a body stopped by appendBody() ends with a write error, so tooLarge is
    // tested before the general failure to name the real cause. The status counts only when the
    // transfer itself succeeded; a local file's 0 passes as a response.
    if (code == CURLE_OPERATION_TIMEDOUT) {
        finish(std::move(transfer), std::nullopt, {HttpFault::Kind::Timeout, 0, detail});
    } else if (transfer->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        const std::string limit = std::to_string(transfer->maxBodyBytes);
        finish(std::move(transfer), std::nullopt, networkFault("reply longer than " + limit + " bytes"));
    } else if (code != CURLE_OK) {
        finish(std::move(transfer), std::nullopt, networkFault(detail));
    } else if (status >= 400) {
        finish(std::move(transfer), std::nullopt,
               {HttpFault::Kind::Http, static_cast<int>(status), "HTTP " + std::to_string(status)});
    } else {
        finish(std::move(transfer), std::move(response), {});
    }
}

void Transfers::finish(std::unique_ptr<Transfer> transfer, std::optional<HttpResponse> response, HttpFault fault) {
    transfer->response = std::move(response);
    transfer->fault = std::move(fault);
    // No callback is made here, so none can change the lists while expireQueued() or startQueued()
    // is working on them.
    _finished.push_back(std::move(transfer));
}

// One at a time, so that a callback that cancels another finished request, or closes the
// client, takes effect before the next callback.
void Transfers::deliverFinished() {
    while (!_closed && !_finished.empty()) {
        // Taken off the list before its callback, so pending() is already false there, and a
        // callback that cancels its own request finds nothing to destroy.
        auto transfer = std::move(_finished.front());
        _finished.pop_front();
        if (transfer->response) {
            if (transfer->onResult) transfer->onResult(*transfer->response);
        } else if (transfer->onFault) {
            transfer->onFault(transfer->fault);
        }
    }
}

size_t Transfers::appendBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t length = size * count;
    // The limit itself still fits: with a limit of 100 and 90 bytes held, 10 more are taken and 11
    // are refused whole.
    if (transfer.body.size() + length > transfer.maxBodyBytes) {
        transfer.tooLarge = true;
        return 0;   // makes libcurl stop with a write error
    }
    transfer.body.insert(transfer.body.end(), data, data + length);
    return length;
}

void Transfers::release(Transfer& transfer) {
    // Nothing to do for a transfer that never got a handle or has already given it up, so a second
    // call does no harm.
    if (!transfer.easy) return;
    curl_multi_remove_handle(_multi, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
}

}
