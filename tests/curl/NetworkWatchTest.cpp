// The desktop's transport hears the network come back: in a network of the test's own (a new
// network namespace, where the loopback link starts down), the link brought up is news.
#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "frontend/curl/CurlTransport.h"
#include "frontend/curl/NetworkWatch.h"

namespace zarvik::testing {
namespace {

bool LoopbackUp() {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    ifreq r{};
    std::strcpy(r.ifr_name, "lo");
    bool ok = s >= 0 && ::ioctl(s, SIOCGIFFLAGS, &r) == 0;
    r.ifr_flags = static_cast<short>(r.ifr_flags | IFF_UP);
    ok = ok && ::ioctl(s, SIOCSIFFLAGS, &r) == 0;
    if (s >= 0) ::close(s);
    return ok;
}

// What the child found: 0 heard, 1 not heard, 2 the watch saw news before any, 77 no network of its own here.
int InANetworkOfItsOwn(bool transport) {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return 77;
    NetworkWatch watch;
    std::unique_ptr<CurlTransport> t;
    if (transport) t = std::make_unique<CurlTransport>();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (transport ? t->NetworkReturned() : watch.Returned()) return 2;
    if (!LoopbackUp()) return 77;
    for (int i = 0; i < 100; ++i) {
        if (transport ? t->NetworkReturned() : watch.Returned()) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 1;
}

TEST(NetworkWatch, ALinkComingUpIsHeardByTheWatchAndTheTransport) {
    for (bool transport : {false, true}) {
        SCOPED_TRACE(transport ? "the transport's thread" : "the watch");
        const pid_t pid = ::fork();
        if (pid == 0) ::_exit(InANetworkOfItsOwn(transport));
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no network namespace of the test's own here";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "2: news before any; 1: the link up was not heard";
    }
}

}  // namespace
}  // namespace zarvik::testing
