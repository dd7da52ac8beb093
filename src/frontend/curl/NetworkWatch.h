#pragma once

namespace zarvik {

// Tells when the network may have come back: the kernel's routing messages (Linux's netlink)
// say when a link comes up or an address is added, so what waits for the games service is sent
// then rather than at the end of its pause. Where the kernel will not say (no netlink), it never
// tells, and the pauses alone bring the service back.
class NetworkWatch {
public:
    NetworkWatch();
    ~NetworkWatch();
    NetworkWatch(const NetworkWatch&) = delete;
    NetworkWatch& operator=(const NetworkWatch&) = delete;

    // The descriptor to wait on for news (-1: none).
    int fd() const { return fd_; }
    // Reads all the news there is, without waiting; whether any of it was a link up or an address added.
    bool Returned();

private:
    int fd_ = -1;
};

}  // namespace zarvik
