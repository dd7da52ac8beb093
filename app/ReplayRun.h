#pragma once

#include "AppOptions.h"

namespace zarvik {

// `zarvik --replay FILE`: rebuilds the recorded start state in a fresh data directory (a
// temporary one, removed afterwards, or an empty --data-dir), plays the recorded touches at the
// fixed step frame by frame, and prints the final JSON dump on standard output.
// Status: 0 played, 2 the file is not a replay or the data directory is not fresh, 4 with
// --check-invariants when something that must always hold broke.
int RunReplay(const AppOptions& o);

}  // namespace zarvik
