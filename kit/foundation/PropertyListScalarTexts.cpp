// The texts of a property list's scalar values, read and written: integers, reals, dates and
// base64 data, in the forms the XML readers and the writer share.
#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "kit/foundation/CLocale.h"
#include "kit/foundation/PropertyListReaders.h"

namespace kit::detail {

namespace {

// Counts days from 1970-01-01, negative before it, by 400-year eras of 146097 days with years that
// begin in March, so the leap day ends its year. For 2001-01-01, y becomes 2000, era 5, yoe 0 and
// doy 306: 730485 + 306 - 719468 = 11323 days.
int daysFromCivil(int y, unsigned m, unsigned d) {
    y -= m <= 2;
    // Division truncates toward zero, so the 399 makes it round down for January and February of
    // year 0000, where y is -1 and era must be -1.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int>(doe) - 719468;
}

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be 1 to 12, since it indexes the table; parseDate tests it first.
int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : days[m - 1];
}

}  // namespace

// Integers from -2^63 to 2^64-1, decimal or "0x" hexadecimal; anything outside is refused.
std::optional<PropertyList> parseInteger(std::string_view t) {
    t = trimmed(t);
    bool negative = false;
    // The sign is taken off here because from_chars reads no sign into an unsigned value; a second
    // one, as in "+-5", is then refused.
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    int base = 10;
    // A bare "0x" stays decimal and fails below, where the parse stops at the x.
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.remove_prefix(2);
    }
    std::uint64_t u = 0;
    auto res = std::from_chars(t.data(), t.data() + t.size(), u, base);
    if (t.empty() || res.ec != std::errc() || res.ptr != t.data() + t.size()) return std::nullopt;
    if (negative) {
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1)
            return std::nullopt;
        // Negated as unsigned, where wrapping is defined: 2^63 gives -2^63, which negating a
        // signed value could not reach without overflow.
        return PropertyList(static_cast<std::int64_t>(0 - u));
    }
    return PropertyList(u);
}

std::optional<double> parseReal(std::string_view t) {
    t = trimmed(t);
    if (t == "nan") return std::numeric_limits<double>::quiet_NaN();
    if (t == "inf" || t == "infinity" || t == "+infinity" || t == "+inf")
        return std::numeric_limits<double>::infinity();
    if (t == "-inf" || t == "-infinity") return -std::numeric_limits<double>::infinity();
    if (t.empty() || t.size() > 512) return std::nullopt;
    // strtod_l needs a terminating NUL, which a string_view does not promise.
    const std::string text(t);
    char* end = nullptr;
    const double v = strtod_l(text.c_str(), &end, cLocale());
    if (end != text.c_str() + text.size()) return std::nullopt;
    // strtod also reads hexadecimal and "nan(...)" forms; a property list's real is decimal.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E'))
            return std::nullopt;
    return v;
}

// "YYYY-MM-DDTHH:MM:SSZ", or that form cut short after any field ("2001Z", "2001-02-03Z",
// "2001-02-03T04:05Z"); the fields left out are the first month, day, hour, minute or second.
std::optional<NSDate> parseDate(std::string_view t) {
    t = trimmed(t);
    if (t.size() < 5 || t.back() != 'Z') return std::nullopt;
    t.remove_suffix(1);
    // Each field after the year: its separator and two digits.
    static constexpr char kSeparators[] = {'-', '-', 'T', ':', ':'};
    int fields[6] = {0, 1, 1, 0, 0, 0};
    // Gives -1 for a non-digit and does no bounds check, so callers make sure that the text is
    // long enough first.
    auto digits = [&](std::size_t at, std::size_t len) -> int {
        int v = 0;
        for (std::size_t i = at; i < at + len; ++i) {
            if (t[i] < '0' || t[i] > '9') return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    fields[0] = digits(0, 4);
    if (fields[0] < 0) return std::nullopt;
    std::size_t at = 4;
    // Stops early when the text ends on a field: "2001-02-03" fills two fields after the year and
    // leaves the time at zero.
    for (int f = 1; f < 6 && at < t.size(); ++f) {
        if (t.size() < at + 3 || t[at] != kSeparators[f - 1]) return std::nullopt;
        fields[f] = digits(at + 1, 2);
        if (fields[f] < 0) return std::nullopt;
        at += 3;
    }
    // Refuses text after the seconds, such as a fraction.
    if (at != t.size()) return std::nullopt;
    const int y = fields[0], mo = fields[1], d = fields[2], h = fields[3], mi = fields[4],
              s = fields[5];
    // The month is tested before daysInMonth uses it. Second 60 is let through for leap seconds
    // and counts as the first second of the next minute.
    if (mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h > 23 || mi > 59 || s > 60)
        return std::nullopt;
    const double days = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    const double unix = days * 86400.0 + h * 3600.0 + mi * 60.0 + s;
    return NSDate{unix - kReferenceDateOffset};
}

// Each character adds six bits to acc, and a byte is taken whenever eight are waiting. "QUI="
// gives 0x41 after U with four bits left, then 0x42 after I; the last two bits are dropped. Empty
// text gives empty data, not a failure.
std::optional<NSData> parseBase64(std::string_view t) {
    NSData out;
    std::uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (char c : t) {
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else if (c == '=') {
            padding = true;
            continue;
        } else if (isSpace(c))
            continue;
        else
            return std::nullopt;
        if (padding) return std::nullopt;  // data after the padding
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
        }
    }
    return out;
}

void appendBase64(std::string& out, const NSData& data) {
    static const char* const table =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::size_t i = 0;
    // Written as i + 2 because size() - 2 would wrap round for fewer than two bytes.
    for (; i + 2 < data.size(); i += 3) {
        const unsigned v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += table[(v >> 6) & 63];
        out += table[v & 63];
    }
    if (i + 1 == data.size()) {
        // One byte left over fills two characters, its low bits zero: 0x41 becomes "QQ==".
        const unsigned v = data[i] << 16;
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == data.size()) {
        const unsigned v = (data[i] << 16) | (data[i + 1] << 8);
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += table[(v >> 6) & 63];
        out += '=';
    }
}

void appendDateText(std::string& out, const NSDate& d) {
    // Rounds down, so that half a second before 1970 falls in 1969-12-31T23:59:59Z; the cast to
    // time_t alone would round it up to 1970.
    double unix = std::floor(d.secondsSinceReferenceDate + kReferenceDateOffset);
    // Clamp to what a time_t and a four-digit year can express.
    unix = std::fmax(-62135596800.0, std::fmin(unix, 253402300799.0));
    if (std::isnan(unix)) unix = kReferenceDateOffset;
    const std::time_t t = static_cast<std::time_t>(unix);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[80];
    // The year is padded to four digits because parseDate reads exactly four.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    out += buf;
}

void appendRealText(std::string& out, double v) {
    if (std::isnan(v)) {
        out += "nan";
        return;
    }
    if (std::isinf(v)) {
        out += v > 0 ? "+infinity" : "-infinity";
        return;
    }
    char buf[64];
    // The buffer holds the shortest form of any double, so the result's error code needs no test.
    auto res = std::to_chars(buf, buf + sizeof buf, v);  // shortest text, never the locale's
    out.append(buf, res.ptr);
}

}  // namespace kit::detail
