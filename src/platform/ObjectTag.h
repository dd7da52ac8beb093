#pragma once
#include <ostream>
#include <string>
#include <string_view>

namespace zarvik {

class GameObject;

// Tells the object's world that its tag changed from `old` (its tag lookups are indexed by tag).
void TagChanged(GameObject& owner, const std::string& old);

// An object's tag: reads and compares like a string; every assignment reaches the world's
// tag index, so a lookup by tag looks only at the objects carrying it.
class ObjectTag {
public:
    explicit ObjectTag(GameObject& owner) : owner_(owner) {}
    ObjectTag(const ObjectTag&) = delete;

    ObjectTag& operator=(const ObjectTag& other) { return Assign(other.value_); }
    ObjectTag& operator=(const std::string& v) { return Assign(v); }
    ObjectTag& operator=(std::string_view v) { return Assign(std::string(v)); }
    ObjectTag& operator=(const char* v) { return Assign(std::string(v)); }

    operator const std::string&() const { return value_; }  // NOLINT: reads as the string itself
    operator std::string_view() const { return value_; }    // NOLINT
    bool empty() const { return value_.empty(); }

    friend bool operator==(const ObjectTag& a, std::string_view b) { return a.value_ == b; }
    friend bool operator==(const ObjectTag& a, const ObjectTag& b) { return a.value_ == b.value_; }
    friend std::ostream& operator<<(std::ostream& out, const ObjectTag& t) { return out << t.value_; }

private:
    ObjectTag& Assign(std::string v) {
        if (v == value_) return *this;
        std::string old = std::move(value_);
        value_ = std::move(v);
        TagChanged(owner_, old);
        return *this;
    }
    GameObject& owner_;
    std::string value_;
};

}  // namespace zarvik
