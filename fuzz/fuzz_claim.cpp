// The verifier's child reads a claim from any bytes, and its caller a verdict: either reads or
// says why, never a crash, and what reads writes back to a text that reads the same again.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "server/verify/ClaimCodec.h"

using zarvik::server::ClaimCodec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    ClaimCodec::ClaimRead claim = ClaimCodec::ReadClaim(in);
    if (claim.claim.has_value() == !claim.error.empty()) std::abort();
    if (claim.claim) {
        std::istringstream again(ClaimCodec::WriteClaim(*claim.claim));
        ClaimCodec::ClaimRead back = ClaimCodec::ReadClaim(again);
        if (!back.claim || back.claim->recordings != claim.claim->recordings || back.claim->seed != claim.claim->seed ||
            back.claim->rulesVersion != claim.claim->rulesVersion || back.claim->score != claim.claim->score ||
            back.claim->level != claim.claim->level || back.claim->frames != claim.claim->frames)
            std::abort();
    }
    ClaimCodec::VerdictRead verdict = ClaimCodec::ReadVerdict(text);
    if (verdict.verdict.has_value() == !verdict.error.empty()) std::abort();
    if (verdict.verdict) {
        const zarvik::server::Verdict& v = *verdict.verdict;
        if (v.verified && v.retry) std::abort();
        ClaimCodec::VerdictRead back = ClaimCodec::ReadVerdict(ClaimCodec::WriteVerdict(v));
        if (!back.verdict || back.verdict->reason != v.reason || back.verdict->detail != v.detail ||
            back.verdict->score != v.score || back.verdict->verified != v.verified || back.verdict->retry != v.retry)
            std::abort();
    }
    return 0;
}
