// Included first in every file of the web build. The C++ library of this WebAssembly
// toolchain predates three C++20 and C++17 pieces the program uses: std::bit_cast and the
// floating-point forms of std::to_chars and std::from_chars. They are given here with the
// same results, from the C library's correctly rounded conversions.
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
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept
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
    for (const char* c = text.c_str(); c < end && *c != 'e' && *c != 'E'; ++c)
        nonzero = nonzero || (*c >= '1' && *c <= '9');
    if (std::isinf(result) || (result == 0.0f && nonzero)) return {first + consumed, errc::result_out_of_range};
    value = result;
    return {first + consumed, errc{}};
}

}  // namespace std

#endif
