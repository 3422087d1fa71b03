// Included first in every file of the web build. The C++ library of this WebAssembly
// toolchain predates four C++20 and C++17 pieces the program uses: std::bit_cast and the
// floating-point forms of std::to_chars (with a precision, and the shortest form of a float)
// and std::from_chars. They are given here with the same results, from the C library's
// correctly rounded conversions.
#pragma once

#if defined(__cplusplus)
#include <version>
#endif

#if defined(__cplusplus) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {

template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept
{
    return __builtin_bit_cast(To, from);
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision)
{
    const char* conversion = format == chars_format::scientific ? "%.*e" : "%.*f";
    const int length = std::snprintf(nullptr, 0, conversion, precision, value);
    if (length < 0 || length > last - first) return {last, errc::value_too_large};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), conversion, precision, value);
    std::memcpy(first, text.data(), static_cast<size_t>(length));
    return {first + length, errc{}};
}

// The shortest form: the fewest significant digits that read back to the same float, in
// plain or exponent notation, whichever is shorter (plain on a tie), as the standard's has it.
inline to_chars_result to_chars(char* first, char* last, float value)
{
    std::string text;
    if (std::isnan(value)) text = std::signbit(value) ? "-nan" : "nan";
    else if (std::isinf(value)) text = value < 0 ? "-inf" : "inf";
    else if (value == 0.0f) text = std::signbit(value) ? "-0" : "0";
    else {
        char scientific[32];
        int precision = 1;
        for (; precision < 9; ++precision) {
            std::snprintf(scientific, sizeof scientific, "%.*e", precision - 1, static_cast<double>(value));
            if (std::strtof(scientific, nullptr) == value) break;
        }
        std::snprintf(scientific, sizeof scientific, "%.*e", precision - 1, static_cast<double>(value));
        const std::string written = scientific;
        const bool negative = written.front() == '-';
        const std::size_t e = written.find('e');
        std::string digits;
        for (std::size_t i = negative ? 1 : 0; i < e; ++i)
            if (written[i] != '.') digits += written[i];
        const int exponent = std::atoi(written.c_str() + e + 1);
        std::string plain;
        const int count = static_cast<int>(digits.size());
        if (exponent >= count - 1) plain = digits + std::string(static_cast<std::size_t>(exponent - (count - 1)), '0');
        else if (exponent < 0) plain = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        else plain = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." + digits.substr(static_cast<std::size_t>(exponent + 1));
        std::string exponentForm = digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "") + "e" +
                                   (exponent < 0 ? "-" : "+") + (std::abs(exponent) < 10 ? "0" : "") +
                                   std::to_string(std::abs(exponent));
        text = (negative ? "-" : "") + (exponentForm.size() < plain.size() ? exponentForm : plain);
    }
    if (static_cast<std::ptrdiff_t>(text.size()) > last - first) return {last, errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), errc{}};
}

// A value beyond the range of float, or a nonzero one that rounds to zero, is out of range
// and leaves `value` as it was.
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format format = chars_format::general)
{
    (void)format;
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const float result = std::strtof(text.c_str(), &end);
    const auto consumed = end - text.c_str();
    if (consumed == 0) return {first, errc::invalid_argument};
    bool nonzero = false;
    for (const char* c = text.c_str(); c < end && *c != 'e' && *c != 'E'; ++c) nonzero = nonzero || (*c >= '1' && *c <= '9');
    if (std::isinf(result) || (result == 0.0f && nonzero)) return {first + consumed, errc::result_out_of_range};
    value = result;
    return {first + consumed, errc{}};
}

}  // namespace std

#endif
