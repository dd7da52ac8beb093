#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ComponentRef.h"
#include "platform/World.h"

namespace zarvik {

// The debug mode of `--check-invariants` (always on in the soak): after every frame it checks
// what must always hold, and keeps a line for each breach.
//   - one character or none holds the turn, and it is the entry at turnIndex of the cycle's list;
//   - a character's turn ends within a bound of frames (the prisoner's only once he acts);
//   - no two characters rest on one cell (two allies may, by their walking rule), and nothing
//     stands outside the board;
//   - the hand holds at most MAXCARDS cards plus the selected one;
//   - the stats bar shows the prisoner's stamina and lives when his turn waits for a touch;
//   - every saved file reads back to the record it was written from.
class InvariantChecker {
public:
    explicit InvariantChecker(World& world) : world_(world) {}
    void AfterFrame();
    const std::vector<std::string>& violations() const { return violations_; }

    int turnFrameBound = 60 * 30;  // 30 s of game time

private:
    void Breach(const std::string& what);
    World& world_;
    std::vector<std::string> violations_;
    ObjectRef holder_;
    uint64_t holderSince_ = 0;
    int holderIndex_ = -1;
    uint64_t logSeen_ = 0;  // log lines already looked at for a save
    bool waitingBefore_ = false;
};

}  // namespace zarvik
