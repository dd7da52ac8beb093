/*
 * Listens on a non-blocking netlink socket for link and address changes. The owner waits on fd()
 * and calls Returned() when it is readable, which drains the queue and sums it up in one answer.
 * If the socket cannot be opened or bound, fd_ stays -1 and Returned() says false.
 */
#include "frontend/curl/NetworkWatch.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace zarvik {

NetworkWatch::NetworkWatch() {
    fd_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd_ < 0) return;
    sockaddr_nl where{};
    where.nl_family = AF_NETLINK;
    where.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

NetworkWatch::~NetworkWatch() {
    if (fd_ >= 0) ::close(fd_);
}

bool NetworkWatch::Returned() {
    if (fd_ < 0) return false;
    bool returned = false;
    alignas(nlmsghdr) char buffer[8192];
    for (;;) {
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Nothing more to read, or news lost to a full queue (ENOBUFS): something changed.
            return returned || errno == ENOBUFS;
        }
        if (n == 0) return returned;
        int left = static_cast<int>(n);
        // One read can hold several messages, and the macros step over their padding and check the
        // remaining length.
        for (auto* m = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(m, left); m = NLMSG_NEXT(m, left)) {
            if (m->nlmsg_type == RTM_NEWADDR) returned = true;
            if (m->nlmsg_type == RTM_NEWLINK && m->nlmsg_len >= NLMSG_LENGTH(sizeof(ifinfomsg))) {
                const auto* link = static_cast<const ifinfomsg*>(NLMSG_DATA(m));
                // Link messages also report other changes, including a link going down, so the
                // flag decides.
                if (link->ifi_flags & IFF_UP) returned = true;
            }
        }
    }
}

}  // namespace zarvik
