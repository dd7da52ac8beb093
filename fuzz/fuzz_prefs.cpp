// The preference file parser takes any text: it keeps the lines that read and gives a reason for
// each other one, and what it keeps formats back to text that reads to the same keys, whole.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/PrefStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    zarvik::PrefStore::Values values;
    zarvik::PrefStore::Parse(text, values);
    zarvik::PrefStore::Values again;
    if (!zarvik::PrefStore::Parse(zarvik::PrefStore::Format(values), again).empty() || again != values) std::abort();
    return 0;
}
