#pragma once
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/UiRect.h"
#include "platform/Vec.h"

namespace zarvik {

// A text label of the interface, drawn by the front end in `rect` (logical screen pixels), or
// centred on its object in the world when `worldSpace` is set (the airships' banners).
class TextLabel : public Component {
public:
    TextLabel() = default;
    TextLabel(std::string text, UiRect rect, float fontSize = 24) : text(std::move(text)), rect(rect), fontSize(fontSize) {}
    std::string text;
    UiRect rect{};
    float fontSize = 24;
    Color color{1, 1, 1, 1};
    enum class Align { Left, Centre, Right } align = Align::Centre;
    bool worldSpace = false;
    // Labels of one group are drawn at one size: the largest at which every one of them fits
    // (a board of lines that must not come out in mixed sizes). "" : fitted on its own.
    std::string fitGroup;
    // Drawn only while its box lies wholly inside this screen rectangle (a scrolling list's lines
    // in its window, never half under a bar); empty: anywhere.
    UiRect within{};
    std::string sortingLayer = "UI";
    int sortingOrder = 0;

    // Shows a number: the text becomes its decimal digits, untouched when it reads so already
    // (the interface shows its counters anew every frame).
    void ShowNumber(int64_t value) {
        char digits[24];
        const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        const std::string_view now(digits, static_cast<size_t>(end - digits));
        if (text != now) text = now;
    }
};

}  // namespace zarvik
