// The headless script parser takes any text: commands or the first bad line, never a crash.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/headless/HeadlessScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto r = zarvik::HeadlessScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (r.error && !r.commands.empty()) std::abort();
    return 0;
}
