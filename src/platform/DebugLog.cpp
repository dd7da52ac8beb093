#include "platform/DebugLog.h"

#include <algorithm>
#include <cstdio>

#include "platform/ValidUtf8.h"

namespace zarvik {

void DebugLog::Log(const std::string& text) {
    // A line may quote what the game read (a damaged file's bytes): the log keeps it as text the
    // dump can carry.
    std::string line = ValidUtf8(text);
    if (echo) std::fprintf(stderr, "[zarvik] %s\n", line.c_str());
    lines_.push_back(std::move(line));
    ++logged_;
    while (lines_.size() > capacity) lines_.pop_front();
}

bool DebugLog::Contains(const std::string& line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

size_t DebugLog::Count(const std::string& line) const {
    return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace zarvik
