/*
 * Ties a request to one movable handle. Id 0 marks a handle without a request and matches none, as
 * Transfers counts from 1.
 */
#include "rt/net/RequestHandle.h"

#include "rt/net/detail/Transfers.h"

namespace rt::net {

RequestHandle::RequestHandle(std::weak_ptr<detail::Transfers> transfers, uint64_t id)
    : _transfers(std::move(transfers)), _id(id) {}

RequestHandle::RequestHandle(RequestHandle&& other) noexcept
    : _transfers(std::move(other._transfers)), _id(other._id) {
    other._id = 0;
}

RequestHandle& RequestHandle::operator=(RequestHandle&& other) noexcept {
    if (this != &other) {
        // The request held so far ends before the new one is taken over; otherwise it would run on
        // with no handle to cancel it.
        cancel();
        _transfers = std::move(other._transfers);
        _id = other._id;
        other._id = 0;
    }
    return *this;
}

RequestHandle::~RequestHandle() {
    cancel();
}

void RequestHandle::cancel() {
    if (auto transfers = _transfers.lock()) transfers->cancel(_id);
    _transfers.reset();
    _id = 0;
}

bool RequestHandle::pending() const {
    const auto transfers = _transfers.lock();
    return transfers && transfers->pending(_id);
}

}
