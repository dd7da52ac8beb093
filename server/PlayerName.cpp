/*
 * Checks and trims a player's name. The bytes are decoded to code points, the trimming, length and
 * character checks run on those points, and the surviving range is mapped back to byte offsets, so
 * the result is a slice of the input.
 */
#include "server/PlayerName.h"

#include <vector>

namespace zarvik::server {

namespace {

struct Decoded {
    std::vector<char32_t> points;
    bool ok = true;
};

Decoded Decode(std::string_view s) {
    Decoded d;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length; 0 marks a stray continuation byte or an
        // impossible lead. The size test keeps the loop below from reading past the end.
        size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return {{}, false};
        char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1f) : n == 3 ? (b & 0x0f) : (b & 0x07);
        for (size_t k = 1; k < n; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 2) return {{}, false};
            cp = (cp << 6) | (c & 0x3f);
        }
        // Overlong forms, surrogates and points past Unicode are not UTF-8.
        static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        // The table is indexed by length: C0 80 decodes to 0, below the 0x80 that two bytes must
        // reach, so it is refused.
        if (cp < least[n] || (cp >= 0xd800 && cp <= 0xdfff) || cp > 0x10ffff) return {{}, false};
        d.points.push_back(cp);
        i += n;
    }
    return d;
}

bool Space(char32_t c) {
    return c == ' ' || c == 0xa0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200a) || c == 0x202f || c == 0x205f ||
           c == 0x3000;
}

// The characters of Space pass here, so they may stand inside a name. A tab is trimmed at the ends
// but refused in the middle as a control.
bool Printable(char32_t c) {
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) return false;                          // controls
    if (c == 0xad || (c >= 0x200b && c <= 0x200f)) return false;                     // soft hyphen, zero widths, marks
    if ((c >= 0x2028 && c <= 0x202e) || (c >= 0x2060 && c <= 0x206f)) return false;  // separators, bidi
    if (c == 0xfeff || (c >= 0xfff9 && c <= 0xfffb)) return false;
    // The mask catches the last two points of each plane, such as 0x1FFFE and 0x1FFFF.
    if ((c & 0xfffe) == 0xfffe || (c >= 0xfdd0 && c <= 0xfdef)) return false;  // noncharacters
    if (c >= 0xe0000 && c <= 0xe007f) return false;                            // tags
    return true;
}

}  // namespace

std::optional<std::string> PlayerName::Clean(std::string_view raw, std::string& reason) {
    Decoded d = Decode(raw);
    if (!d.ok) {
        reason = "the name is not valid UTF-8";
        return std::nullopt;
    }
    size_t first = 0, last = d.points.size();
    while (first < last && (Space(d.points[first]) || d.points[first] == '\t')) ++first;
    while (last > first && (Space(d.points[last - 1]) || d.points[last - 1] == '\t')) --last;
    if (first == last) {
        reason = "the name is empty";
        return std::nullopt;
    }
    if (last - first > kMaxCharacters) {
        reason = "the name is longer than 16 characters";
        return std::nullopt;
    }
    for (size_t i = first; i < last; ++i)
        if (!Printable(d.points[i])) {
            reason = "the name holds a character that cannot be shown";
            return std::nullopt;
        }
    // Cut the same bytes out of the text: the kept points are encoded as they came.
    size_t byteFirst = 0, byteLast = raw.size(), seen = 0;
    // Only lead bytes advance the count. For " Al " first is 1 and last is 3, so bytes 1 and 2 are
    // kept. With nothing trimmed at the end, seen reaches last only after the loop and byteLast
    // stays raw.size().
    for (size_t i = 0; i < raw.size(); ++i) {
        if ((static_cast<unsigned char>(raw[i]) >> 6) == 2) continue;  // continuation byte
        if (seen == first) byteFirst = i;
        if (seen == last) {
            byteLast = i;
            break;
        }
        ++seen;
    }
    return std::string(raw.substr(byteFirst, byteLast - byteFirst));
}

}  // namespace zarvik::server
