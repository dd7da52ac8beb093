#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace zarvik::server {

// A request's body, parsed strictly and within bounds: one JSON value (an object), no
// duplicate keys, nesting and sizes limited, so a body can neither exhaust the server nor
// mean two things.
class StrictJson {
public:
    struct Limits {
        size_t depth = 4;          // an object holding an array of strings is depth 2
        size_t members = 16;       // keys of an object, elements of an array
        size_t string = 2u << 20;  // bytes of one string
    };
    // The object, or nothing with `error` saying why.
    static std::optional<nlohmann::json> ParseObject(std::string_view text, const Limits& limits, std::string& error);
};

}  // namespace zarvik::server
