#pragma once
// Floating-point text in the form of std::to_chars and std::from_chars, for the web build,
// whose C++ library has them for integers only. to_chars gives the shortest text that reads
// back as the same value, fixed or scientific, whichever is shorter (fixed on a tie): the
// driver's printed numbers must not change with the platform. Built on the C library's
// correctly rounded printf and strtod; the native build checks it against its own library.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace rl::floatchars {

struct ToResult {
    char* ptr;
    std::errc ec;
};
struct FromResult {
    const char* ptr;
    std::errc ec;
};

namespace detail {

template <typename T>
T readBack(const char* text) {
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(text, nullptr);
    else
        return static_cast<T>(std::strtod(text, nullptr));
}

// The digits of `text` ("d[.ddd]e[+-]XX"), and its decimal exponent.
inline std::string digitsOf(const char* text, int& exponent) {
    const char* e = std::strchr(text, 'e');
    std::string digits;
    for (const char* c = text; c != e; ++c)
        if (*c != '.') digits += *c;
    exponent = std::atoi(e + 1);
    return digits;
}

// digits x 10^(exponent - count + 1) as printf's %e text.
inline std::string scientificText(const std::string& digits, int exponent) {
    std::string text = digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    return text + "e" + std::to_string(exponent);
}

// One unit more (`step` 1) or less (-1) in the last digit, keeping the exponent right.
inline std::string stepLastDigit(std::string digits, int step, int& exponent) {
    int k = static_cast<int>(digits.size()) - 1;
    if (step > 0) {
        while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9')
            digits[static_cast<std::size_t>(k--)] = '0';
        if (k < 0) {
            ++exponent;
            return "1" + digits.substr(1);
        }
        ++digits[static_cast<std::size_t>(k)];
    } else {
        while (k >= 0 && digits[static_cast<std::size_t>(k)] == '0')
            digits[static_cast<std::size_t>(k--)] = '9';
        if (k < 0) return digits;  // never for a positive value
        --digits[static_cast<std::size_t>(k)];
        if (digits[0] == '0') {
            --exponent;
            digits.erase(0, 1);
            if (digits.empty()) digits = "9";
        }
    }
    return digits;
}

// The fewest significant digits that read back as `magnitude` (positive, finite), and the
// decimal exponent of the first. Of two texts of that length that read back, the nearer.
template <typename T>
std::string shortestDigits(T magnitude, int& exponent) {
    constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    char text[64];
    std::string digits;
    for (int count = 1; count <= kMaxDigits; ++count) {
        std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(magnitude));
        digits = digitsOf(text, exponent);
        if (readBack<T>(text) == magnitude) break;
        // The nearest text of this length falls outside; next to a power of two the
        // values below are twice as close together, so the neighbour on the far side
        // may still read back.
        const T nearest = readBack<T>(text);
        int neighbourExponent = exponent;
        const std::string neighbour =
            stepLastDigit(digits, nearest < magnitude ? 1 : -1, neighbourExponent);
        if (readBack<T>(scientificText(neighbour, neighbourExponent).c_str()) == magnitude) {
            digits = neighbour;
            exponent = neighbourExponent;
            break;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return digits;
}

inline ToResult copyOut(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size())
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

}  // namespace detail

template <typename T>
ToResult toChars(char* first, char* last, T value) {
    if (std::isnan(value))
        return detail::copyOut(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return detail::copyOut(first, last, value < 0 ? "-inf" : "inf");
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) return detail::copyOut(first, last, sign + "0");
    const T magnitude = std::fabs(value);
    int exponent = 0;
    const std::string mantissa = detail::shortestDigits(magnitude, exponent);
    const int count = static_cast<int>(mantissa.size());

    std::string scientific = mantissa.substr(0, 1);
    if (count > 1) scientific += "." + mantissa.substr(1);
    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    scientific += exponentText;

    std::string fixed;
    if (exponent < 0) {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
    } else if (exponent + 1 >= count) {
        // Past its digits the value is a whole number: of the texts as long, the exact one.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(magnitude));
        fixed = whole;
    } else {
        fixed = mantissa.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                mantissa.substr(static_cast<std::size_t>(exponent + 1));
    }
    return detail::copyOut(first, last,
                           sign + (scientific.size() < fixed.size() ? scientific : fixed));
}

// A number in the general format: [-]digits[.digits][(e|E)[+-]digits], or inf, infinity,
// nan (any case). No leading space or '+'. Out of range leaves `value` unchanged.
template <typename T>
FromResult fromChars(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto startsWith = [&](const char* at, const char* word) {
        const std::size_t n = std::strlen(word);
        if (static_cast<std::size_t>(last - at) < n) return false;
        for (std::size_t k = 0; k < n; ++k)
            if ((at[k] | 0x20) != word[k]) return false;
        return true;
    };
    const char* end = p;
    if (startsWith(p, "infinity")) {
        end = p + 8;
    } else if (startsWith(p, "inf") || startsWith(p, "nan")) {
        end = p + 3;
    } else {
        int digits = 0;
        while (end != last && isDigit(*end)) ++end, ++digits;
        if (end != last && *end == '.') {
            ++end;
            while (end != last && isDigit(*end)) ++end, ++digits;
        }
        if (digits == 0) return {first, std::errc::invalid_argument};
        if (end != last && (*end == 'e' || *end == 'E')) {
            const char* q = end + 1;
            if (q != last && (*q == '+' || *q == '-')) ++q;
            if (q != last && isDigit(*q)) {
                while (q != last && isDigit(*q)) ++q;
                end = q;
            }
        }
    }
    const std::string text(first, end);
    errno = 0;
    T parsed;
    if constexpr (sizeof(T) == sizeof(float))
        parsed = std::strtof(text.c_str(), nullptr);
    else
        parsed = static_cast<T>(std::strtod(text.c_str(), nullptr));
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0))
        return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc()};
}

}  // namespace rl::floatchars
