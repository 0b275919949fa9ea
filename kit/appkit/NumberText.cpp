/*
 * Converts between text and doubles with std::from_chars and std::to_chars, which ignore the
 * process locale. The strict reader accepts a text only when all of it is one finite number, while
 * the lenient one reads what stands at the front and gives 0 when nothing does. What the writer
 * makes of a finite value can be read back by the strict reader.
 */
#include "kit/appkit/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace kit::detail {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::optional<double> parseNumber(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && isSpace(text[b])) ++b;
    while (e > b && isSpace(text[e - 1])) --e;
    if (b < e && text[b] == '+') ++b;
    if (b >= e) return std::nullopt;
    // Whole numbers of a few digits (nearly every number of a nib: frames, tags) are exact as
    // they are summed; anything else is read in full.
    {
        const bool negative = text[b] == '-';
        std::size_t i = negative ? b + 1 : b;
        // Fifteen digits stay below 2^53, so the conversion to double is exact. A lone "-" has no
        // digits left and falls through to be refused.
        if (i < e && e - i <= 15) {
            std::int64_t whole = 0;
            while (i < e && text[i] >= '0' && text[i] <= '9')
                whole = whole * 10 + (text[i++] - '0');
            if (i == e) {
                const double v = static_cast<double>(whole);
                return negative ? -v : v;
            }
        }
    }
    double v = 0;
    auto [ptr, ec] = std::from_chars(text.data() + b, text.data() + e, v);
    // from_chars stops at the first character it cannot use, so the pointer check refuses "12px";
    // the finite check refuses "inf" and "nan".
    if (ec != std::errc() || ptr != text.data() + e || !std::isfinite(v)) return std::nullopt;
    return v;
}

double leadingNumber(std::string_view text) {
    std::size_t b = 0;
    while (b < text.size() && isSpace(text[b])) ++b;
    bool negative = false;
    if (b < text.size() && (text[b] == '+' || text[b] == '-')) {
        negative = text[b] == '-';
        ++b;
    }
    // from_chars takes a minus itself, so "--5" would otherwise come out as 5.
    if (b < text.size() && (text[b] == '+' || text[b] == '-')) return 0;  // no second sign
    double v = 0;
    auto [ptr, ec] = std::from_chars(text.data() + b, text.data() + text.size(), v);
    if (ec == std::errc::result_out_of_range) {
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    if (ec != std::errc() || !std::isfinite(v)) return 0;
    return negative ? -v : v;
}

std::string numberText(double value) {
    // The bound keeps the cast within long long; -0.0 is written as "0".
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return "0";
    return std::string(buf, ptr);
}

}  // namespace kit::detail
