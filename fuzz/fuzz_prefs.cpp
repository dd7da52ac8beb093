// The preference file parser takes any text: it answers the keys or the reason, and what it
// accepts formats back to text it reads to the same keys.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/PrefStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, int32_t> values;
    if (!zarvik::PrefStore::Parse(text, values)) {
        std::map<std::string, int32_t> again;
        if (zarvik::PrefStore::Parse(zarvik::PrefStore::Format(values), again) || again != values) std::abort();
    }
    return 0;
}
