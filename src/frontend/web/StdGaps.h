#pragma once
// What the C++ library of Debian's Emscripten (3.1.6, libc++ 13) lacks of the C++20 the game is
// written in: std::bit_cast, std::from_chars and std::to_chars for floating point, and the
// three-way comparison of strings. The web build includes this header ahead of every source
// (cmake/Web.cmake); a newer library has them all and this header then adds nothing.
#include <version>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <compare>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, from);
}
#endif

template <class C, class T, class A>
strong_ordering operator<=>(const basic_string<C, T, A>& a, const basic_string<C, T, A>& b) noexcept {
    return a.compare(b) <=> 0;
}

namespace zarvik_gaps {

// from_chars for a floating-point type: what strtod reads, less what from_chars refuses (spaces
// before the number, a '+', hexadecimal without chars_format::hex).
template <class F>
from_chars_result FromChars(const char* first, const char* last, F& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || *p == '+' || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        return {first, errc::invalid_argument};
    if (last - p > 1 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        // Only the 0 reads, as from_chars does.
        value = first != p ? F(-0.0) : F(0);
        return {p + 1, errc()};
    }
    const string text(first, last);
    char* end = nullptr;
    errno = 0;
    F v;
    if constexpr (is_same_v<F, float>)
        v = strtof(text.c_str(), &end);
    else if constexpr (is_same_v<F, double>)
        v = strtod(text.c_str(), &end);
    else
        v = strtold(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE && (isinf(v) || v == 0)) return {stop, errc::result_out_of_range};
    value = v;
    return {stop, errc()};
}

// to_chars for a floating-point type without a format: the fewest digits that read back as the
// same value, written fixed or in scientific notation, whichever is shorter (fixed on a tie).
template <class F>
to_chars_result ToChars(char* first, char* last, F value) {
    char out[64];
    if (isnan(value)) {
        snprintf(out, sizeof out, "%s", signbit(value) ? "-nan" : "nan");
    } else if (isinf(value)) {
        snprintf(out, sizeof out, "%s", value < 0 ? "-inf" : "inf");
    } else if (value == 0) {
        snprintf(out, sizeof out, "%s", signbit(value) ? "-0" : "0");
    } else {
        constexpr int kMaxDigits = is_same_v<F, float> ? 9 : 17;
        char sci[64];
        for (int digits = 1; digits <= kMaxDigits; ++digits) {
            snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
            F back;
            if constexpr (is_same_v<F, float>)
                back = strtof(sci, nullptr);
            else
                back = static_cast<F>(strtod(sci, nullptr));
            if (back == value) break;
        }
        // sci is "-d.ddde[+-]XX": its digits and exponent, written the two ways.
        const bool negative = sci[0] == '-';
        string mantissa;
        const char* c = sci + (negative ? 1 : 0);
        for (; *c && *c != 'e'; ++c)
            if (*c != '.') mantissa += *c;
        const int exponent = atoi(c + 1);
        while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
        string scientific = negative ? "-" : "";
        scientific += mantissa[0];
        if (mantissa.size() > 1) scientific += "." + mantissa.substr(1);
        char exp[16];
        snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
        scientific += exp;
        string fixed = negative ? "-" : "";
        const int n = static_cast<int>(mantissa.size());
        if (exponent < 0) {
            fixed += "0." + string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
        } else if (exponent + 1 >= n) {
            fixed += mantissa + string(static_cast<size_t>(exponent + 1 - n), '0');
        } else {
            fixed += mantissa.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                     mantissa.substr(static_cast<size_t>(exponent + 1));
        }
        const string& best = fixed.size() <= scientific.size() ? fixed : scientific;
        snprintf(out, sizeof out, "%s", best.c_str());
    }
    const size_t size = strlen(out);
    if (static_cast<size_t>(last - first) < size) return {last, errc::value_too_large};
    memcpy(first, out, size);
    return {first + size, errc()};
}

}  // namespace zarvik_gaps

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return zarvik_gaps::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return zarvik_gaps::FromChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return zarvik_gaps::ToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return zarvik_gaps::ToChars(first, last, value);
}

}  // namespace std

#endif
