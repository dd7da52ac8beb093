#pragma once
#include <string>
#include <string_view>

namespace zarvik {

// Text from outside the game (a file's bytes, a directory's name, a reader's quote of what it
// found) made fit to show and to write as JSON: every well-formed UTF-8 sequence is kept as it
// is, and every byte that does not belong to one becomes U+FFFD, the replacement character the
// font draws as a mark. Overlong forms, surrogates and code points past U+10FFFF are not
// well-formed. Text that is already valid comes back unchanged.
std::string ValidUtf8(std::string_view text);

// Whether every byte of `text` belongs to a well-formed UTF-8 sequence.
bool IsValidUtf8(std::string_view text);

}  // namespace zarvik
