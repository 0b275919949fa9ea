#include "kit/foundation/NSString.h"

#include "kit/foundation/CLocale.h"
#include "kit/foundation/Utf8.h"

#include <locale.h>
#include <bit>
#include <charconv>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace kit {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

using detail::cLocale;

// Length of the leading decimal number of s at pos (sign, digits, point, exponent), 0 if none.
std::size_t numberLength(std::string_view s, std::size_t pos) {
    std::size_t i = pos;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) ++j;
            i = j;
        }
    }
    return i - pos;
}

template <typename T>
T leadingInteger(std::string_view s, T lo, T hi) {
    std::size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // Accumulate towards the sign so that the most negative value is reachable; saturate.
    T v = 0;
    for (; i < s.size() && isDigit(s[i]); ++i) {
        const int d = s[i] - '0';
        if (negative) {
            if (v < (lo + d) / 10) return lo;
            v = static_cast<T>(v * 10 - d);
        } else {
            if (v > (hi - d) / 10) return hi;
            v = static_cast<T>(v * 10 + d);
        }
    }
    return v;
}

}  // namespace

std::vector<std::string> componentsSeparatedByString(std::string_view s, std::string_view sep) {
    std::vector<std::string> pieces;
    if (sep.empty()) {
        pieces.emplace_back(s);
        return pieces;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(sep, start);
        if (at == std::string_view::npos) break;
        pieces.emplace_back(s.substr(start, at - start));
        start = at + sep.size();
    }
    pieces.emplace_back(s.substr(start));
    return pieces;
}

std::string componentsJoinedByString(const std::vector<std::string>& pieces, std::string_view sep) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i) out.append(sep);
        out.append(pieces[i]);
    }
    return out;
}

bool hasPrefix(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }
bool hasSuffix(std::string_view s, std::string_view suffix) { return s.ends_with(suffix); }

// hasPrefixCaseInsensitive and caseInsensitiveEqual: NSStringCaseFolding.cpp.

bool containsString(std::string_view s, std::string_view part) {
    // The platform finds no range for an empty search string.
    return !part.empty() && s.find(part) != std::string_view::npos;
}

bool isEqualToString(std::string_view a, std::string_view b) { return a == b; }

std::string stringByReplacingOccurrencesOfString(std::string_view s, std::string_view target,
                                                 std::string_view replacement) {
    if (target.empty()) return std::string(s);
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(target, start);
        if (at == std::string_view::npos) break;
        out.append(s.substr(start, at - start));
        out.append(replacement);
        start = at + target.size();
    }
    out.append(s.substr(start));
    return out;
}

std::string stringByTrimmingWhitespace(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b])) ++b;
    while (e > b && isSpace(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

std::size_t characterCount(std::string_view s) { return utf8CharacterCount(s); }

std::string substringToCharacter(std::string_view s, std::size_t n) {
    return std::string(s.substr(0, utf8OffsetOfCharacter(s, n)));
}

int intValue(std::string_view s) { return leadingInteger<int>(s, INT_MIN, INT_MAX); }

long long longLongValue(std::string_view s) {
    return leadingInteger<long long>(s, LLONG_MIN, LLONG_MAX);
}

float floatValue(std::string_view s) { return static_cast<float>(doubleValue(s)); }

double doubleValue(std::string_view s) { return scanDouble(s).value_or(0.0); }

std::optional<double> scanDouble(std::string_view s, std::size_t* consumed) {
    std::size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    const std::size_t len = numberLength(s, i);
    if (len == 0) return std::nullopt;
    // strtod_l with the "C" locale gives the C library's rounding, overflow (infinity) and
    // underflow answers without ever looking at the process locale.
    const std::string token(s.substr(i, len));
    const double v = strtod_l(token.c_str(), nullptr, cLocale());
    if (consumed) *consumed = i + len;
    return v;
}

namespace {

// The longest "%.<d>f" of a double: sign, 309 integral digits, the point and d decimals.
constexpr std::size_t kFixedTextMax = 1 + 309 + 1;
// Precisions up to this are written into a buffer on the stack; the rare larger one gets a heap
// buffer of its own.
constexpr int kStackDecimals = 64;

__extension__ using u128 = unsigned __int128;  // g++ and clang both have it

constexpr std::uint64_t power10(int n) {
    std::uint64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// "%.<Decimals>f" of the finite value (-1)^negative * mantissa * 2^exponent, below 2^63 in
// magnitude, in integer arithmetic: mantissa * 10^Decimals / 2^-exponent rounded half to even
// is the decimal the C library writes. The precision is a constant, so that every division by
// its power of ten is a multiplication.
template <int Decimals>
char* writeFixedShort(char* first, bool negative, std::uint64_t mantissa, int exponent) {
    constexpr std::uint64_t scale = power10(Decimals);
    u128 scaled = 0;  // the value times 10^Decimals, rounded
    if (exponent >= 0) {
        scaled = (u128{mantissa} << exponent) * scale;
    } else {
        const u128 n = u128{mantissa} * scale;  // below 2^53 * 10^17 < 2^110
        const int shift = -exponent;
        if (shift < 128) {
            const u128 q = n >> shift;
            const u128 r = n - (q << shift);
            const u128 half = u128{1} << (shift - 1);
            scaled = (r > half || (r == half && (q & 1) != 0)) ? q + 1 : q;
        }  // else far below half of the last decimal: 0
    }
    std::uint64_t integral = 0, fraction = 0;
    if (scaled >> 64 == 0) {
        const auto s64 = static_cast<std::uint64_t>(scaled);
        integral = s64 / scale;
        fraction = s64 % scale;
    } else {
        integral = static_cast<std::uint64_t>(scaled / scale);
        fraction = static_cast<std::uint64_t>(scaled % scale);
    }
    char* p = first;
    if (negative) *p++ = '-';
    p = std::to_chars(p, p + 20, integral).ptr;
    if constexpr (Decimals > 0) {
        *p++ = '.';
        for (int i = Decimals - 1; i >= 0; --i) {
            p[i] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        p += Decimals;
    }
    return p;
}

template <int... D>
char* writeFixedShort(char* first, bool negative, std::uint64_t mantissa, int exponent,
                      int decimals, std::integer_sequence<int, D...>) {
    char* end = nullptr;
    (void)((decimals == D ? (end = writeFixedShort<D>(first, negative, mantissa, exponent), true)
                          : false) ||
           ...);
    return end;
}

// "%.<d>f" of a finite double below 2^63 in magnitude with at most 17 decimals; nothing (null)
// for any other value, which then takes the general way. `first` has room for 1 + 19 + 1 + 17
// characters.
char* writeFixedShort(char* first, double v, int decimals) {
    if (decimals > 17) return nullptr;
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0x7FF) return nullptr;  // NaN and infinities
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;  // subnormal (or zero)
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    if (exponent > 10) return nullptr;  // 2^63 or more
    const bool negative = (bits >> 63) != 0;
    // The system's two forms first: "%f" and "%.2lf".
    if (decimals == 6) return writeFixedShort<6>(first, negative, mantissa, exponent);
    if (decimals == 2) return writeFixedShort<2>(first, negative, mantissa, exponent);
    return writeFixedShort(first, negative, mantissa, exponent, decimals,
                           std::make_integer_sequence<int, 18>{});
}

template <typename Sink>
void writeDoubleTo(double v, int decimals, Sink&& sink) {
    if (decimals < 0) decimals = 6;  // as printf treats a negative precision
    if (decimals <= kStackDecimals) {
        char buf[kFixedTextMax + kStackDecimals];
        sink(buf, static_cast<std::size_t>(writeDouble(buf, v, decimals) - buf));
        return;
    }
    std::string big(kFixedTextMax + static_cast<std::size_t>(decimals), '\0');
    const auto res =
        std::to_chars(big.data(), big.data() + big.size(), v, std::chars_format::fixed, decimals);
    if (res.ec == std::errc()) sink(big.data(), static_cast<std::size_t>(res.ptr - big.data()));
}

}  // namespace

char* writeDouble(char* first, double v, int decimals) {
    if (decimals < 0) decimals = 6;
    if (char* end = writeFixedShort(first, v, decimals)) return end;
    const auto res = std::to_chars(first, first + kFixedTextMax + decimals, v,
                                   std::chars_format::fixed, decimals);
    return res.ec == std::errc() ? res.ptr : first;
}

std::string formatDouble(double v, int decimals) {
    std::string out;
    writeDoubleTo(v, decimals, [&](const char* p, std::size_t n) { out.assign(p, n); });
    return out;
}

void appendDouble(std::string& out, double v, int decimals) {
    writeDoubleTo(v, decimals, [&](const char* p, std::size_t n) { out.append(p, n); });
}

std::string formatInt(long long v) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

void appendInt(std::string& out, long long v) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

}  // namespace kit
