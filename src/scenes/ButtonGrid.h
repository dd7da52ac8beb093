#pragma once
#include <cstddef>

#include "platform/UiRect.h"

namespace zarvik {

// Buttons in rows on a panel, each big enough for a finger and apart enough that a finger meant
// for one never lands on the next: at least kMinSide logical pixels each way (44 CSS pixels on a
// 390-wide phone, where the 540-wide screen is 390 wide) and kGap between two. The rows start at
// the top of `area`, each split in `columns` cells of equal width.
class ButtonGrid {
public:
    static constexpr float kMinSide = 62;  // 44 CSS pixels at 390 / 540 are 61 logical
    static constexpr float kGap = 12;

    constexpr ButtonGrid(UiRect area, size_t columns, float rowH = kMinSide) : area_(area), columns_(columns), rowH_(rowH) {}
    // One cell of a row.
    constexpr UiRect Cell(size_t row, size_t column) const {
        const float w = (area_.w - kGap * static_cast<float>(columns_ - 1)) / static_cast<float>(columns_);
        return {area_.x + (w + kGap) * static_cast<float>(column), Top(row), w, rowH_};
    }
    // A row whole, as one cell.
    constexpr UiRect Row(size_t row) const { return {area_.x, Top(row), area_.w, rowH_}; }
    // Where `rows` rows end.
    constexpr float Bottom(size_t rows) const { return Top(rows) - kGap; }

private:
    constexpr float Top(size_t row) const { return area_.y + (rowH_ + kGap) * static_cast<float>(row); }
    UiRect area_;
    size_t columns_;
    float rowH_;
};

}  // namespace zarvik
