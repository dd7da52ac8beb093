// A claim verified in a child process under limits: the child's verdict is the one the process
// gives, and a child that overruns, crashes, answers nonsense or is killed by someone else never
// brings down its caller. Each becomes a rejection, or a retry when nothing was decided.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "server/verify/ChildVerifier.h"
#include "server/verify/RunVerifier.h"
#include "server/verify/tool/BotClaim.h"

namespace fs = std::filesystem;
using namespace zarvik::server;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

ChildVerifier::Limits TestLimits() {
    ChildVerifier::Limits l;
    l.cpu = std::chrono::seconds(60);
    l.wall = std::chrono::milliseconds(60'000);
    // The sanitizers reserve terabytes of address space up front.
    if (kAddressSanitizer) l.memoryBytes = 0;
    return l;
}

class ChildVerify : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("zarvik-child-verify-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir / "scratch");
    }
    void TearDown() override { fs::remove_all(dir); }
    // A stand-in for the verifier: a shell script, started as the verifier is.
    fs::path Script(const std::string& name, const std::string& body) {
        fs::path p = dir / name;
        std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(p, fs::perms::owner_all);
        return p;
    }
    ChildVerifier::Limits Limits() {
        ChildVerifier::Limits l = TestLimits();
        l.scratchRoot = dir / "scratch";
        return l;
    }
    static RunClaim Claim() {
        static const RunClaim claim = [] {
            BotClaim::Result r = BotClaim::Play(5);
            EXPECT_TRUE(r.claim) << r.error;
            return r.claim.value_or(RunClaim{});
        }();
        return claim;
    }
    fs::path dir;
};

}  // namespace

TEST_F(ChildVerify, TheChildsVerdictIsTheProcesssOwn) {
    ChildVerifier child(ZARVIK_VERIFY_TOOL, Limits());
    RunClaim claim = Claim();
    Verdict v = child.Verify(claim);
    Verdict here = RunVerifier().Verify(claim);
    EXPECT_TRUE(v.verified) << v.reason << ": " << v.detail;
    EXPECT_EQ(v.score, here.score);
    EXPECT_EQ(v.level, here.level);
    EXPECT_EQ(v.turnCycles, here.turnCycles);
    EXPECT_EQ(v.frames, here.frames);
    EXPECT_EQ(v.detail, here.detail);

    claim.score += 1;
    v = child.Verify(claim);
    EXPECT_FALSE(v.verified);
    EXPECT_FALSE(v.retry);
    EXPECT_EQ(v.reason, RunVerifier().Verify(claim).reason);
    EXPECT_TRUE(fs::is_empty(dir / "scratch")) << "the child's scratch directory is removed after it";
}

TEST_F(ChildVerify, AChildThatMisbehavesIsARejectionOrARetryNeverACrash) {
    struct Case {
        const char* what;
        std::string body;  // none: a program that is not there
        bool retry;
        const char* reason;  // in the reason (a rejection) or the detail (a retry)
    };
    const Case cases[] = {
        {"no program", "", true, "cannot start the verifier"},
        {"killed by someone else", "kill -KILL $$", true, "killed by SIGKILL"},
        {"stopped by a shutdown", "kill -TERM $$", true, "killed by SIGTERM"},
        {"crashed", "kill -SEGV $$", false, "The run could not be replayed"},
        {"aborted", "kill -ABRT $$", false, "The run could not be replayed"},
        {"past its wall time", "exec sleep 30", false, "takes longer to replay than any run may"},
        {"past its CPU time", "while :; do :; done", false, "takes longer to replay than any run may"},
        {"nonsense", "cat > /dev/null; echo 'a verdict, honest'", false, "The run could not be verified"},
        {"no answer", "cat > /dev/null; exit 3", false, "The run could not be verified"},
        {"a flood", "head -c 1000000 /dev/zero", false, "The run could not be verified"},
        {"a file past the limit", "head -c 70000000 /dev/zero > big", false, "The run could not be verified"},
    };
    for (const Case& c : cases) {
        ChildVerifier::Limits limits = Limits();
        limits.wall = std::chrono::milliseconds(1500);
        limits.cpu = std::chrono::seconds(1);
        fs::path program = c.body.empty() ? dir / "none" : Script("child.sh", c.body);
        Verdict v = ChildVerifier(program, limits).Verify(Claim());
        EXPECT_FALSE(v.verified) << c.what;
        EXPECT_EQ(v.retry, c.retry) << c.what << ": " << v.detail;
        EXPECT_NE((c.retry ? v.detail : v.reason).find(c.reason), std::string::npos)
            << c.what << ": " << v.reason << " (" << v.detail << ")";
        EXPECT_FALSE(v.detail.empty()) << c.what;
    }
    EXPECT_TRUE(fs::is_empty(dir / "scratch"));
}

// The child gets none of its caller's open files (a server's sockets, its database) and none of
// its environment (where a server keeps its secrets), and plays in a scratch directory of its own.
TEST_F(ChildVerify, TheChildGetsNoneOfItsCallersFilesNorItsEnvironment) {
    const int open = ::open("/dev/null", O_RDONLY);  // without close-on-exec
    ASSERT_GE(open, 0);
    ASSERT_EQ(::dup2(open, 77), 77);
    ::setenv("ZARVIK_TEST_SECRET", "hunter2", 1);
    fs::path program =
        Script("child.sh",
               "cat > /dev/null\n"
               "printf 'zarvik-verdict 1\\noutcome rejected\\nscore 0\\nlevel 0\\nturn-cycles 0\\nframes 0\\n"
               "reason %s\\ndetail %s\\nend\\n' \"$(pwd)\" \"fds $(ls /proc/self/fd | tr '\\n' ' ')env $(env | tr "
               "'\\n' ' ')\"");
    Verdict v = ChildVerifier(program, Limits()).Verify(Claim());
    ::unsetenv("ZARVIK_TEST_SECRET");
    ::close(77);
    ::close(open);
    EXPECT_EQ(v.reason.rfind((dir / "scratch").string() + "/", 0), 0u) << v.reason;
    EXPECT_EQ(v.detail.find(" 77 "), std::string::npos) << v.detail;
    EXPECT_EQ(v.detail.find("hunter2"), std::string::npos) << v.detail;
    EXPECT_NE(v.detail.find("TMPDIR=" + v.reason), std::string::npos) << v.detail;
    EXPECT_FALSE(fs::exists(v.reason));
}

TEST_F(ChildVerify, AChildPastItsMemoryLimitIsARejection) {
    if (kAddressSanitizer) GTEST_SKIP() << "the address sanitizer needs more address space than any limit";
    ChildVerifier::Limits limits = Limits();
    limits.memoryBytes = 24u << 20;
    // A game replays in a few megabytes: a recording of 40 (blank lines, which the reader skips) does not fit.
    RunClaim claim = Claim();
    claim.recordings.front().append(40u << 20, '\n');
    Verdict v = ChildVerifier(ZARVIK_VERIFY_TOOL, limits).Verify(claim);
    EXPECT_FALSE(v.verified);
    EXPECT_FALSE(v.retry) << v.detail;
    EXPECT_EQ(v.reason, "The run takes more memory to replay than any run may") << v.detail;
    // And with room for it, the same run is the run it was.
    limits.memoryBytes = TestLimits().memoryBytes;
    EXPECT_TRUE(ChildVerifier(ZARVIK_VERIFY_TOOL, limits).Verify(claim).verified);
}
