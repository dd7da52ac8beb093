#include "platform/LocalDate.h"

#include <cstdio>

namespace zarvik {

std::optional<LocalDate> LocalDate::At(std::time_t t) {
    std::tm local{};
    if (!localtime_r(&t, &local)) return std::nullopt;
    // tm_year counts from 1900 in an int: read it wide, as a far clock takes it past an int's years.
    const int64_t year = int64_t{local.tm_year} + 1900;
    if (year < kFirstYear || year > kLastYear) return std::nullopt;
    return LocalDate{static_cast<int>(year), local.tm_mon + 1, local.tm_mday};
}

LocalDate LocalDate::Nearest(std::time_t t) {
    if (auto date = At(t)) return *date;
    return t < 0 ? LocalDate{kFirstYear, 1, 1} : LocalDate{kLastYear, 12, 31};
}

std::string LocalDate::Text() const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

}  // namespace zarvik
