/*
 * Parses a request body with the JSON library's event interface, so that limits are enforced while
 * the tree is being built and not after. The parser calls Builder for each value, key and bracket;
 * a callback that returns false ends the parse. Builder keeps a stack of the open containers and
 * adds each value to the top one. ParseObject runs it and turns the outcome into an object or an
 * error text.
 */
#include "server/StrictJson.h"

#include <set>
#include <vector>

namespace zarvik::server {

namespace {

using json = nlohmann::json;

class Builder : public nlohmann::json_sax<json> {
public:
    Builder(const StrictJson::Limits& limits, std::string& error) : limits_(limits), error_(error) {}
    json root;

    bool null() override { return Put(nullptr); }
    bool boolean(bool v) override { return Put(v); }
    bool number_integer(number_integer_t v) override { return Put(v); }
    bool number_unsigned(number_unsigned_t v) override { return Put(v); }
    bool number_float(number_float_t v, const string_t&) override { return Put(v); }
    bool string(string_t& v) override {
        // The longest string is checked here; the number of values is checked in Put and the
        // nesting in Open.
        if (v.size() > limits_.string) return Fail("a text in the body is too long");
        return Put(std::move(v));
    }
    bool binary(binary_t&) override { return Fail("binary values are not JSON"); }
    bool start_object(std::size_t) override {
        if (!Put(json::object())) return false;
        return Open();
    }
    bool key(string_t& k) override {
        Level& l = stack_.back();
        // Without this check, the second value would silently replace the first when Put assigns
        // it.
        if (!l.keys.insert(k).second) return Fail("the key \"" + Printable(k) + "\" is given twice");
        key_ = std::move(k);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override {
        if (!Put(json::array())) return false;
        return Open();
    }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception&) override {
        // Text after the first value also ends up here, because the parse runs in strict mode.
        if (error_.empty()) error_ = "the body is not valid JSON (at byte " + std::to_string(at) + ")";
        return false;
    }

private:
    struct Level {
        // Points into the tree under root. It stays valid because a parent gets no new element
        // while its child is open: values go to the top of the stack only.
        json* value;
        size_t count = 0;
        std::set<std::string> keys;
    };

    // Makes a key fit for an error message: at most 40 bytes, with quotes, controls and non-ASCII
    // bytes shown as question marks.
    static std::string Printable(const std::string& s) {
        std::string out;
        for (char c : s.substr(0, 40)) out += (c >= 0x20 && c < 0x7f && c != '"') ? c : '?';
        return out;
    }
    bool Fail(const std::string& why) {
        error_ = why;
        return false;
    }
    // Adds a value to the innermost open container, or makes it the root, and leaves last_
    // pointing at it. The container callbacks rely on that: they put an empty object or array and
    // then Open pushes last_ as the new level.
    bool Put(json v) {
        if (stack_.empty()) {
            if (placed_) return Fail("the body holds more than one value");
            root = std::move(v);
            placed_ = true;
            last_ = &root;
            return true;
        }
        Level& l = stack_.back();
        // With a limit of 16 the seventeenth member is refused.
        if (++l.count > limits_.members) return Fail("an object or array in the body has too many members");
        if (l.value->is_object()) {
            last_ = &((*l.value)[key_] = std::move(v));
        } else {
            l.value->push_back(std::move(v));
            last_ = &l.value->back();
        }
        return true;
    }
    bool Open() {
        // The stack size is the depth so far: with a limit of 4, the fifth nested bracket fails.
        if (stack_.size() >= limits_.depth) return Fail("the body is nested too deeply");
        stack_.push_back(Level{last_, 0, {}});
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

    const StrictJson::Limits& limits_;
    std::string& error_;
    std::vector<Level> stack_;
    std::string key_;
    json* last_ = nullptr;
    bool placed_ = false;
};

}  // namespace

std::optional<json> StrictJson::ParseObject(std::string_view text, const Limits& limits, std::string& error) {
    // parse_error fills only an empty text, so a message left by the caller would hide the real
    // reason.
    error.clear();
    Builder b(limits, error);
    bool ok = false;
    try {
        ok = json::sax_parse(text.begin(), text.end(), &b, nlohmann::detail::input_format_t::json, true);
    } catch (const json::exception&) {
        ok = false;
    }
    if (!ok) {
        if (error.empty()) error = "the body is not valid JSON";
        return std::nullopt;
    }
    // A bare value or an array is valid JSON and gets this far.
    if (!b.root.is_object()) {
        error = "the body must be a JSON object";
        return std::nullopt;
    }
    return std::move(b.root);
}

}  // namespace zarvik::server
