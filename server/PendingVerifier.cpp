/*
 * Turns a stored pending run into a claim, has the child verifier judge it and maps the verdict to
 * the result the store keeps. Decoding stops at the first part that fails. An empty result means
 * no decision yet, while a rejection is a decision.
 */
#include "server/PendingVerifier.h"

#include <charconv>
#include <iostream>
#include <nlohmann/json.hpp>

#include "server/RecordingCodec.h"

namespace zarvik::server {

std::optional<RunClaim> PendingVerifier::ClaimOf(const PendingRun& run, std::string& error) {
    RunClaim claim;
    // Unreadable JSON gives a discarded value instead of an exception, and that fails the array
    // test below.
    nlohmann::json list = nlohmann::json::parse(run.recordings, nullptr, false);
    if (!list.is_array()) {
        error = "the stored recordings are not a list";
        return std::nullopt;
    }
    size_t inflated = 0;
    for (const auto& r : list) {
        auto gz = r.is_string() ? RecordingCodec::Base64Decode(r.get<std::string>()) : std::nullopt;
        if (!gz) {
            error = "a stored recording is not base64";
            return std::nullopt;
        }
        // The recordings share one budget: if the first inflates to 40 MiB, the second gets at
        // most 24 of the 64.
        auto text = RecordingCodec::Gunzip(*gz, RecordingCodec::kMaxInflated - inflated, error);
        if (!text) return std::nullopt;
        inflated += text->size();
        claim.recordings.push_back(std::move(*text));
    }
    if (run.seed) {
        uint64_t seed = 0;
        auto [end, ec] = std::from_chars(run.seed->data(), run.seed->data() + run.seed->size(), seed);
        // The end check refuses trailing text such as 12x; ec covers overflow.
        if (ec != std::errc() || end != run.seed->data() + run.seed->size()) {
            error = "the board's seed is not a number";
            return std::nullopt;
        }
        claim.seed = seed;
    }
    claim.rulesVersion = run.rulesVersion;
    claim.score = run.score;
    claim.level = static_cast<int32_t>(run.level);
    claim.frames = run.frames;
    return claim;
}

std::optional<VerificationResult> PendingVerifier::operator()(const PendingRun& run) const {
    std::string error;
    auto claim = ClaimOf(run, error);
    // Stored damage will not mend on a later try, so this is a rejection and not an empty result.
    if (!claim) return VerificationResult{false, 0, 0, 0, 0, "the recording is damaged", error};
    Verdict v = verifier_.Verify(*claim);
    if (v.retry) {
        std::cerr << "zarvik-server: run " << run.id << " could not be verified now (" << v.detail
                  << "): it stays pending\n";
        return std::nullopt;
    }
    return VerificationResult{v.verified, v.score, v.level, v.turnCycles, v.frames, v.reason, v.detail};
}

}  // namespace zarvik::server
