#pragma once
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "server/verify/RunClaim.h"

namespace zarvik::server {

// The texts a claim and its verdict travel in between the server and a verifier's child
// process. A claim is lines of a word and a value, its recordings each as a byte count on a line
// and then that many bytes, so a recording goes as it is, never escaped:
//
//   zarvik-claim 1
//   rules 1
//   seed 8167215338493720771        (a daily board only)
//   score 480
//   level 5
//   frames 21000
//   recording 5210                  (one for each recording, in order)
//   <the recording's 5210 bytes>
//   end
//
// A verdict is lines of a word and a value, its reason and detail on one line each:
//
//   zarvik-verdict 1
//   outcome verified                (verified, rejected or retry)
//   score 480
//   level 5
//   turn-cycles 96
//   frames 21000
//   reason The claimed score is not the run's
//   detail claimed score 500, replayed 480
//   end
//
// Both readers are strict (every line in its place, numbers whole and in range, nothing after
// the end) and bounded: a claim past RunClaim's bounds is refused as it is read, a verdict past
// kMaxVerdictBytes.
class ClaimCodec {
public:
    static constexpr size_t kMaxVerdictBytes = 64u << 10;
    static constexpr size_t kMaxTextLine = 4096;  // a reason or a detail is cut there

    static std::string WriteClaim(const RunClaim& claim);
    struct ClaimRead {
        std::optional<RunClaim> claim;
        std::string error;  // why it did not read
    };
    static ClaimRead ReadClaim(std::istream& in);

    static std::string WriteVerdict(const Verdict& verdict);
    struct VerdictRead {
        std::optional<Verdict> verdict;
        std::string error;
    };
    static VerdictRead ReadVerdict(std::string_view text);
};

}  // namespace zarvik::server
