#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace zarvik {

// The game's debug log: the diagnostic lines the game writes, kept for tests and dumps
// (the newest `capacity` lines), and echoed to standard error when asked. Every line is kept as
// valid UTF-8 (ValidUtf8), whatever bytes of a file or a path it quotes.
class DebugLog {
public:
    void Log(const std::string& text);
    const std::deque<std::string>& lines() const { return lines_; }
    bool Contains(const std::string& line) const;
    size_t Count(const std::string& line) const;
    // How many lines were ever logged (also those the capacity dropped since): a reader that
    // remembers it finds the lines logged after its last look at the end of `lines()`.
    uint64_t logged() const { return logged_; }
    void Clear() { lines_.clear(); }
    bool echo = false;
    size_t capacity = 10000;

private:
    std::deque<std::string> lines_;
    uint64_t logged_ = 0;
};

}  // namespace zarvik
