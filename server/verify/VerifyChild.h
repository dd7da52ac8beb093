#pragma once
#include <istream>
#include <ostream>

namespace zarvik::server {

// The child's side of ChildVerifier: reads one claim (ClaimCodec's text) from `in`, verifies it
// with a RunVerifier whose scratch directories go under the working directory, and writes the
// verdict to `out`. A claim that does not read, or is past the claim's bounds, gets a rejected
// verdict saying why. Answers the process's exit status: 0 when a verdict was written, 1 when
// it could not be.
int VerifyChildMain(std::istream& in, std::ostream& out);

}  // namespace zarvik::server
