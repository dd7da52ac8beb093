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
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

}  // namespace zarvik
