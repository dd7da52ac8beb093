/*
 * Cuts text into words or lines, or copies it in capitals. Both splitters return views, so the
 * caller's text must outlive their results.
 */
#include "platform/TextWords.h"

namespace zarvik {

namespace {
bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}
}  // namespace

std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && Blank(line[i])) ++i;
        size_t j = i;
        while (j < line.size() && !Blank(line[j])) ++j;
        // Blanks at the end of the line leave j equal to i, and no empty word is added.
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    // The bound includes the size: "a\n\nb\n" gives "a", "", "b" and a last "", which is then
    // dropped, while the inner empty line stays.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        while (!line.empty() && Blank(line.back())) line.remove_suffix(1);
        lines.push_back(line);
        if (end == text.size()) break;
        start = end + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace zarvik
