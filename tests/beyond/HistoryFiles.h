/*
 * Supplies empty directories and whole-file text for tests that must compare history files byte
 * for byte. Reads and writes are binary, so no line-ending translation can alter a comparison.
 */
#pragma once
// Scratch data directories and whole-file reads and writes for the run-history tests.
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zarvik {

inline std::filesystem::path FreshDir(const std::string& name) {
    // The process id separates parallel test processes; the counter separates calls within one.
    static int n = 0;
    std::filesystem::path d = std::filesystem::temp_directory_path() /
                              ("zarvik_history_" + std::to_string(::getpid()) + "_" + name + "_" + std::to_string(n++));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

inline std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void Spit(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

}  // namespace zarvik
