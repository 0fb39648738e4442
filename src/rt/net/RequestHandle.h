#pragma once
#include <cstdint>
#include <memory>

namespace rt::net {

namespace detail {
class Transfers;
}

// The owner's hold on a request. Destroying the handle, or cancelling it, cancels the request:
// its callbacks never run afterwards. Safe to use after the client is gone.
class RequestHandle {
public:
    RequestHandle() = default;
    RequestHandle(std::weak_ptr<detail::Transfers> transfers, uint64_t id);
    RequestHandle(RequestHandle&& other) noexcept;
    RequestHandle& operator=(RequestHandle&& other) noexcept;
    RequestHandle(const RequestHandle&) = delete;
    RequestHandle& operator=(const RequestHandle&) = delete;
    ~RequestHandle();

    void cancel();
    bool pending() const;   // queued or running, and its callbacks not yet called

private:
    std::weak_ptr<detail::Transfers> _transfers;
    uint64_t _id = 0;
};

}
