#include "server/verify/ChildVerifier.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/ScratchDirectory.h"
#include "server/verify/ClaimCodec.h"

namespace zarvik::server {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kChildFlag = "--verify-child";
// What the child may write to a file (the saved game and its backup, the run history, the
// preferences take a few hundred kilobytes at most); its scratch directory may be in memory.
constexpr rlim_t kMaxFileBytes = 64u << 20;
// The last of the child's standard error that is kept for the log.
constexpr size_t kErrorTail = 2048;

Verdict Retry(std::string detail) {
    Verdict v;
    v.retry = true;
    v.detail = std::move(detail);
    return v;
}

Verdict Rejected(std::string reason, std::string detail) {
    Verdict v;
    v.reason = std::move(reason);
    v.detail = std::move(detail);
    return v;
}

// A file descriptor closed when it goes.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void Reset(int fd) {
        Close();
        fd_ = fd;
    }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

struct Pipe {
    Fd read, write;
    bool Open() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return false;
        read.Reset(fds[0]);
        write.Reset(fds[1]);
        return true;
    }
};

// The child could not become the verifier: its errno goes back on `status`.
[[noreturn]] void ChildFailed(int status) {
    const int e = errno;
    (void)!::write(status, &e, sizeof e);
    ::_exit(127);
}

// Lowers a limit to `soft` and `hard`, never above what the caller was given itself.
bool Lower(int resource, rlim_t soft, rlim_t hard) {
    struct rlimit now {};
    if (::getrlimit(resource, &now) != 0) return false;
    const rlim_t top = now.rlim_max;
    const struct rlimit want { std::min(soft, top), std::min(hard, top) };
    return ::setrlimit(resource, &want) == 0;
}

// From fork to exec only calls that are safe in the child of a process with threads: no
// allocation, no lock. Never returns; a failure goes back on `status` as its errno.
[[noreturn]] void StartChild(const char* program, char* const argv[], char* const envp[], const char* dir,
                             const ChildVerifier::Limits& limits, int in, int out, int err, int status, pid_t parent) {
    auto fail = [status] { ChildFailed(status); };
    ::setpgid(0, 0);  // its own group, so a kill reaches whatever it might start
    // Dies with the server: no verification goes on that nobody will read.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(127);
    // The server's signal mask and ignored signals would carry over through exec.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int s = 1; s < NSIG; ++s)
        if (s != SIGKILL && s != SIGSTOP) ::signal(s, SIG_DFL);
    if (::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) fail();
    // None of the server's files (its sockets, its database) goes to the child; `status`, which
    // is closed on exec, tells whether the exec happened.
    if (::close_range(3, ~0u, CLOSE_RANGE_CLOEXEC) != 0) {
        struct rlimit files {};
        const int top = ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < 65536
                            ? static_cast<int>(files.rlim_cur)
                            : 65536;
        for (int fd = 3; fd < top; ++fd)
            if (fd != status) ::close(fd);
    }
    if (::chdir(dir) != 0) fail();
    const rlim_t cpu = static_cast<rlim_t>(limits.cpu.count() > 0 ? limits.cpu.count() : 1);
    // SIGXCPU at the limit, SIGKILL a second later; no core file of a crash.
    if (!Lower(RLIMIT_CPU, cpu, cpu + 1) || !Lower(RLIMIT_CORE, 0, 0) ||
        !Lower(RLIMIT_FSIZE, kMaxFileBytes, kMaxFileBytes))
        fail();
    if (limits.memoryBytes > 0) {
        const auto memory = static_cast<rlim_t>(limits.memoryBytes);
        if (!Lower(RLIMIT_AS, memory, memory)) fail();
    }
    ::execve(program, argv, envp);
    ChildFailed(status);
}

std::string SignalName(int sig) {
    const char* name = ::sigabbrev_np(sig);
    return name ? std::string("SIG") + name : "signal " + std::to_string(sig);
}

double Seconds(const struct timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

}  // namespace

ChildVerifier::ChildVerifier(std::filesystem::path program, Limits limits)
    : program_(std::move(program)), limits_(std::move(limits)) {}

Verdict ChildVerifier::Verify(const RunClaim& claim) const {
    const std::string input = ClaimCodec::WriteClaim(claim);
    ScratchDirectory scratch("verifier", limits_.scratchRoot);
    if (scratch.path().empty()) return Retry("cannot make a scratch directory for the verifier");

    // Everything the child needs, made before the fork.
    std::string program = program_.string(), flag = kChildFlag, dir = scratch.path().string();
    std::string tmp = "TMPDIR=" + dir;
    std::array<char*, 3> argv{program.data(), flag.data(), nullptr};
    std::array<char*, 2> envp{tmp.data(), nullptr};

    int stdinPair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, stdinPair) != 0)
        return Retry(std::string("cannot make the verifier's input: ") + std::strerror(errno));
    Fd toChild(stdinPair[0]), childIn(stdinPair[1]);
    Pipe out, err, status;
    if (!out.Open() || !err.Open() || !status.Open())
        return Retry(std::string("cannot make the verifier's pipes: ") + std::strerror(errno));

    const pid_t parent = ::getpid();
    const Clock::time_point deadline = Clock::now() + limits_.wall;
    const pid_t pid = ::fork();
    if (pid < 0) return Retry(std::string("cannot start the verifier: ") + std::strerror(errno));
    if (pid == 0)
        StartChild(program.c_str(), argv.data(), envp.data(), dir.c_str(), limits_, childIn.get(), out.write.get(),
                   err.write.get(), status.write.get(), parent);
    childIn.Close();
    out.write.Close();
    err.write.Close();
    status.write.Close();

    // The exec happened when the status pipe closes without a word.
    int execError = 0;
    ssize_t got;
    do got = ::read(status.read.get(), &execError, sizeof execError);
    while (got < 0 && errno == EINTR);
    if (got == static_cast<ssize_t>(sizeof execError)) {
        ::waitpid(pid, nullptr, 0);
        return Retry("cannot start the verifier " + program + ": " + std::strerror(execError));
    }

    // The claim goes in while the verdict and the errors come out, until both are closed or the
    // wall time is up.
    ::fcntl(toChild.get(), F_SETFL, O_NONBLOCK);
    size_t written = 0;
    std::string verdictText, errors;
    bool outOpen = true, errOpen = true, overran = false, tooLong = false;
    if (input.empty()) ::shutdown(toChild.get(), SHUT_WR);
    while (outOpen || errOpen) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            overran = true;
            break;
        }
        std::array<pollfd, 3> fds{{{written < input.size() ? toChild.get() : -1, POLLOUT, 0},
                                   {outOpen ? out.read.get() : -1, POLLIN, 0},
                                   {errOpen ? err.read.get() : -1, POLLIN, 0}}};
        const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(std::min<long long>(left, 1000)));
        if (ready < 0 && errno != EINTR) break;
        if (fds[0].revents & (POLLOUT | POLLERR | POLLHUP)) {
            const ssize_t n = ::send(toChild.get(), input.data() + written, input.size() - written, MSG_NOSIGNAL);
            if (n > 0) written += static_cast<size_t>(n);
            // A child that stops reading (it refused the claim early) has its answer on the way.
            if (n < 0 && errno != EAGAIN && errno != EINTR) written = input.size();
            if (written >= input.size()) ::shutdown(toChild.get(), SHUT_WR);
        }
        std::array<char, 16384> buf{};
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::read(out.read.get(), buf.data(), buf.size());
            if (n > 0) {
                verdictText.append(buf.data(), static_cast<size_t>(n));
                if (verdictText.size() > ClaimCodec::kMaxVerdictBytes) {
                    tooLong = true;
                    break;
                }
            } else if (n == 0 || errno != EINTR) {
                outOpen = false;
            }
        }
        if (fds[2].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::read(err.read.get(), buf.data(), buf.size());
            if (n > 0) {
                errors.append(buf.data(), static_cast<size_t>(n));
                if (errors.size() > 2 * kErrorTail) errors.erase(0, errors.size() - kErrorTail);
            } else if (n == 0 || errno != EINTR) {
                errOpen = false;
            }
        }
    }
    toChild.Close();
    out.read.Close();
    err.read.Close();

    // Its answer is in (or it will give none): it has until the deadline to be gone.
    int wstatus = 0;
    struct rusage usage {};
    pid_t done = 0;
    while (!overran && !tooLong) {
        done = ::wait4(pid, &wstatus, WNOHANG, &usage);
        if (done == pid || (done < 0 && errno != EINTR)) break;
        if (Clock::now() >= deadline)
            overran = true;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (done != pid) {
        ::kill(-pid, SIGKILL);
        ::kill(pid, SIGKILL);
        while ((done = ::wait4(pid, &wstatus, 0, &usage)) < 0 && errno == EINTR) {
        }
    }
    const double cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    if (errors.size() > kErrorTail) errors.erase(0, errors.size() - kErrorTail);
    const std::string said = errors.empty() ? "" : "; it said: " + errors;
    const std::string spent = " after " + std::to_string(cpu) + " s of CPU time";

    if (overran)
        return Rejected(
            "The run takes longer to replay than any run may",
            "the verifier ran past its wall time of " + std::to_string(limits_.wall.count()) + " ms" + spent + said);
    if (tooLong)
        return Rejected("The run could not be verified", "the verifier's answer is longer than a verdict" + said);
    if (done != pid) return Retry(std::string("lost the verifier's process: ") + std::strerror(errno));
    if (WIFSIGNALED(wstatus)) {
        const int sig = WTERMSIG(wstatus);
        const std::string what = "the verifier was killed by " + SignalName(sig) + spent + said;
        const bool cpuSpent = cpu + 0.05 >= static_cast<double>(limits_.cpu.count());
        if (sig == SIGXCPU || (sig == SIGKILL && cpuSpent))
            return Rejected("The run takes longer to replay than any run may", what);
        if (sig == SIGXFSZ) return Rejected("The run could not be verified", what);
        if (sig == SIGSEGV || sig == SIGABRT || sig == SIGBUS || sig == SIGFPE || sig == SIGILL || sig == SIGTRAP ||
            sig == SIGSYS)
            return Rejected("The run could not be replayed", what);
        // Not of its own doing: the machine's out-of-memory killer, a shutdown, someone's kill.
        return Retry(what);
    }
    const int code = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    ClaimCodec::VerdictRead read = ClaimCodec::ReadVerdict(verdictText);
    if (code != 0 || !read.verdict)
        return Rejected("The run could not be verified",
                        "the verifier exited with status " + std::to_string(code) +
                            (read.verdict ? "" : " and no verdict (" + read.error + ")") + said);
    return *read.verdict;
}

}  // namespace zarvik::server
