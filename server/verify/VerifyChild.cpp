/*
 * Turns one claim read from a stream into one verdict written to another. Failures that arrive as
 * standard exceptions become rejections, so the parent still gets a verdict to read.
 */
#include "server/verify/VerifyChild.h"

#include <filesystem>
#include <new>

#include "server/verify/ClaimCodec.h"
#include "server/verify/RunVerifier.h"

namespace zarvik::server {

int VerifyChildMain(std::istream& in, std::ostream& out) {
    Verdict v;
    try {
        ClaimCodec::ClaimRead read = ClaimCodec::ReadClaim(in);
        if (read.claim) {
            std::error_code ec;
            // If the working directory cannot be told, the path is empty and RunVerifier falls
            // back to the system's scratch place.
            v = RunVerifier(std::filesystem::current_path(ec)).Verify(*read.claim);
        } else {
            v.reason = "The run could not be verified";
            v.detail = read.error;
        }
    } catch (const std::bad_alloc&) {
        // Past the memory limit: the run costs more to replay than any run may.
        v = Verdict{};
        // The bad_alloc handler must stay ahead of the std::exception one, its base class, which
        // would otherwise take this case too.
        v.reason = "The run takes more memory to replay than any run may";
        v.detail = "out of memory while replaying";
    } catch (const std::exception& e) {
        v = Verdict{};
        v.reason = "The run could not be replayed";
        v.detail = std::string("the replay failed: ") + e.what();
    }
    out << ClaimCodec::WriteVerdict(v) << std::flush;
    return out ? 0 : 1;
}

}  // namespace zarvik::server
