// zarvik-verify: the games service's verifier on its own, for its tests and the cross-check
// between the browser's build and the native one.
//
//   zarvik-verify --verify-child                 the child's side: a claim on standard input, its
//                                                verdict on standard output
//   zarvik-verify --check FILE                   verifies the claim in FILE here and prints the
//                                                verdict; status 0 verified, 1 rejected, 3 retry
//   zarvik-verify --bot SEED --claim FILE [--launches F1,F2,...]
//                                                the bot plays a ranked run on SEED (the game
//                                                closed and launched again after F1 frames, then F2
//                                                more, ...) and FILE gets its claim
#include <charconv>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "server/verify/ClaimCodec.h"
#include "server/verify/RunVerifier.h"
#include "server/verify/VerifyChild.h"
#include "server/verify/tool/BotClaim.h"

using namespace zarvik::server;

namespace {

int Usage() {
    std::cerr
        << "usage: zarvik-verify --verify-child | --check FILE | --bot SEED --claim FILE [--launches F1,F2,...]\n";
    return 2;
}

template <typename T>
bool Number(std::string_view w, T& v) {
    auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    return !w.empty() && r.ec == std::errc() && r.ptr == w.data() + w.size();
}

int Check(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "zarvik-verify: cannot read " << file << "\n";
        return 2;
    }
    ClaimCodec::ClaimRead read = ClaimCodec::ReadClaim(in);
    if (!read.claim) {
        std::cerr << "zarvik-verify: " << file << ": " << read.error << "\n";
        return 2;
    }
    const Verdict v = RunVerifier().Verify(*read.claim);
    std::cout << ClaimCodec::WriteVerdict(v);
    return v.verified ? 0 : v.retry ? 3 : 1;
}

int Bot(const std::vector<std::string_view>& args) {
    uint64_t seed = 0;
    std::string claimFile;
    std::vector<BotClaim::Launch> launches;
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--bot" && Number(args[i + 1], seed)) continue;
        if (args[i] == "--claim") {
            claimFile = std::string(args[i + 1]);
            continue;
        }
        if (args[i] == "--launches") {
            std::string_view list = args[i + 1];
            while (!list.empty()) {
                const size_t comma = list.find(',');
                BotClaim::Launch l;
                if (!Number(list.substr(0, comma), l.frames) || l.frames == 0) return Usage();
                launches.push_back(l);
                list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
            }
            continue;
        }
        return Usage();
    }
    if (args.size() % 2 != 0 || claimFile.empty()) return Usage();
    launches.push_back(BotClaim::Launch{});  // the last launch plays to the run's end
    BotClaim::Result r = BotClaim::Play(seed, launches);
    if (!r.claim) {
        std::cerr << "zarvik-verify: " << r.error << "\n";
        return 1;
    }
    std::ofstream out(claimFile, std::ios::binary);
    out << ClaimCodec::WriteClaim(*r.claim);
    if (!out.flush()) {
        std::cerr << "zarvik-verify: cannot write " << claimFile << "\n";
        return 2;
    }
    std::cout << "bot run on seed " << seed << ": score " << r.claim->score << ", level " << r.claim->level << ", "
              << r.claim->frames << " frames in " << r.claim->recordings.size() << " recordings\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--verify-child") return VerifyChildMain(std::cin, std::cout);
    if (args.size() == 2 && args[0] == "--check") return Check(std::string(args[1]));
    if (!args.empty() && args[0] == "--bot") return Bot(args);
    return Usage();
}
