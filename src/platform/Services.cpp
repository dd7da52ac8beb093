#include "platform/Services.h"

namespace zarvik {

Services::Services(PrefStore& p, uint64_t seed) : prefs(p), random(seed), cosmeticRandom(seed ^ 0x9E3779B97F4A7C15ull) {}

}  // namespace zarvik
