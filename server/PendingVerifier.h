#pragma once
#include <optional>

#include "server/storage/Store.h"
#include "server/verify/ChildVerifier.h"

namespace zarvik::server {

// A pending run as the verifier takes it: its recordings decoded (base64, then gzip, within the
// run's bounds), the board's seed and rules, and what the client claimed; the verifier's verdict
// back as the store keeps it (nothing when the verifier could not decide: the run stays pending).
class PendingVerifier {
public:
    explicit PendingVerifier(ChildVerifier verifier) : verifier_(std::move(verifier)) {}
    std::optional<VerificationResult> operator()(const PendingRun& run) const;
    // The claim a pending run makes, or nothing with `error` when its stored recordings do not decode.
    static std::optional<RunClaim> ClaimOf(const PendingRun& run, std::string& error);

private:
    ChildVerifier verifier_;
};

}  // namespace zarvik::server
