// For each count of digits from one up, printf's decimal of that many digits (the nearest, a
// tie to the even digit) is read back, then its two neighbours; the first count where one of
// them gives the value again wins. The neighbours matter at a power of two, whose lower
// half-gap is half its upper one: there the nearest decimal can miss the value while the next
// one up still reads back to it.
#include "batch/decimal_digits.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace brelko {

namespace {

constexpr int kMostDigits = 9;  // enough for every float

// The value is digits[0].digits[1...] × 10^exponent.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// strtof rounds once from the decimal, as reading the number back does.
bool readsBack(std::uint64_t mantissa, int exponent, int count, float value)
{
    char text[48];
    std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(mantissa), exponent - count + 1);
    return std::strtof(text, nullptr) == value;
}

// A decimal of `count` digits that reads back to the value, the nearest first, if there is one.
std::optional<Decimal> decimalOf(float value, int count)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(value));
    std::uint64_t mantissa = 0;
    const char* c = text;
    for (; *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9') mantissa = mantissa * 10 + static_cast<std::uint64_t>(*c - '0');
    const int exponent = std::atoi(c + 1);
    // printf's digits are the nearest; a neighbour is needed only when they miss the value.
    std::optional<std::uint64_t> best;
    for (const std::uint64_t candidate : {mantissa, mantissa + 1, mantissa - 1}) {
        if (readsBack(candidate, exponent, count, value)) {
            best = candidate;
            break;
        }
    }
    if (!best) return std::nullopt;
    Decimal decimal{std::to_string(*best), exponent};
    // A neighbour may have one digit fewer (1000 - 1) or more (999 + 1) than the count.
    decimal.exponent += static_cast<int>(decimal.digits.size()) - count;
    while (decimal.digits.size() > 1 && decimal.digits.back() == '0') decimal.digits.pop_back();
    return decimal;
}

// A whole number goes out with its exact digits, as std::to_chars writes it (123456792 for
// the float nearest 123456789): as many characters as the shortest digits and zeros.
std::string plainText(const Decimal& d, float value)
{
    const int length = static_cast<int>(d.digits.size());
    if (d.exponent < 0) return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    if (length <= d.exponent + 1) {
        char text[64];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
        return text;
    }
    return d.digits.substr(0, static_cast<std::size_t>(d.exponent + 1)) + "." +
           d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
}

std::string exponentText(const Decimal& d)
{
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1) text += "." + d.digits.substr(1);
    const int magnitude = std::abs(d.exponent);
    text += d.exponent < 0 ? "e-" : "e+";
    if (magnitude < 10) text += '0';
    return text + std::to_string(magnitude);
}

}  // namespace

void appendDecimalDigits(std::string& out, float value)
{
    if (std::signbit(value)) out += '-';
    const float magnitude = std::fabs(value);
    if (std::isnan(magnitude)) {
        out += "nan";
        return;
    }
    if (std::isinf(magnitude)) {
        out += "inf";
        return;
    }
    if (magnitude == 0) {
        out += '0';
        return;
    }
    for (int count = 1; count <= kMostDigits; ++count) {
        const std::optional<Decimal> decimal = decimalOf(magnitude, count);
        if (!decimal) continue;
        const std::string plain = plainText(*decimal, magnitude);
        const std::string exponent = exponentText(*decimal);
        out += exponent.size() < plain.size() ? exponent : plain;
        return;
    }
}

}  // namespace brelko
