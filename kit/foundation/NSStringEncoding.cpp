#include "kit/foundation/NSStringEncoding.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "kit/foundation/NSUserDefaults.h"

namespace kit {

namespace {

iconv_t asIconv(void* p) { return static_cast<iconv_t>(p); }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

// The names under which the converter knows ISO 8859-1, converted here without it.
bool isLatin1(std::string_view name) {
    for (std::string_view n :
         {"ISO-8859-1", "ISO8859-1", "ISO_8859-1", "LATIN1", "L1", "ISO-IR-100", "CP819", "IBM819"})
        if (sameName(name, n)) return true;
    return false;
}

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// How many bytes at the start of [p, p + n) are ASCII (wide false) or not (wide true), looked at
// eight at a time: a name of a fill-coded record is 256 bytes of one value.
std::size_t runLength(const std::uint8_t* p, std::size_t n, bool wide) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    const std::uint64_t want = wide ? kHighBits : 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        const std::uint64_t other = (word & kHighBits) ^ want;
        if (other != 0) {
            // The first byte in memory order whose high bit differs.
            const int bit = std::endian::native == std::endian::little ? std::countr_zero(other)
                                                                       : std::countl_zero(other);
            return i + static_cast<std::size_t>(bit) / 8;
        }
    }
    while (i < n && (p[i] >= 0x80) == wide) ++i;
    return i;
}

}  // namespace

std::string defaultCStringEncoding() {
    if (auto v = NSUserDefaults::standardUserDefaults().objectForKey(
            std::string(kDefaultCStringEncodingKey)))
        if (const std::string* s = v->string(); s && !s->empty()) return *s;
    return std::string(kFallbackCStringEncoding);
}

bool isKnownCStringEncoding(std::string_view name) {
    if (isLatin1(name)) return true;
    // A name with a converter's suffix ("//IGNORE") would name a way of converting, not an
    // encoding.
    if (name.empty() || name.find('/') != std::string_view::npos) return false;
    iconv_t cd = iconv_open("UTF-8", std::string(name).c_str());
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(cd);
    return true;
}

std::string defaultCStringEncodingProblem() {
    auto v = NSUserDefaults::standardUserDefaults().objectForKey(
        std::string(kDefaultCStringEncodingKey));
    if (!v) return {};
    const std::string* name = v->string();
    if (name == nullptr) {
        return "the user default " + std::string(kDefaultCStringEncodingKey) +
               " is no encoding name (not a string)";
    }
    if (name->empty() || isKnownCStringEncoding(*name)) return {};
    return "the user default " + std::string(kDefaultCStringEncodingKey) + " names \"" + *name +
           "\", an encoding this system does not convert";
}

NSStringDecoder::NSStringDecoder() { open(defaultCStringEncoding()); }

NSStringDecoder::NSStringDecoder(std::string_view encoding) { open(encoding); }

NSStringDecoder::~NSStringDecoder() {
    if (_converter != nullptr) iconv_close(asIconv(_converter));
}

void NSStringDecoder::open(std::string_view encoding) {
    if (!isLatin1(encoding)) {
        const std::string name(encoding);
        iconv_t cd = iconv_open("UTF-8", name.c_str());
        // iconv_open's failure is the handle (iconv_t)-1; there is no other way to test for it.
        // NOLINTNEXTLINE(performance-no-int-to-ptr)
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            _converter = cd;
            _encoding = name;
            return;
        }
    }
    // An encoding nobody knows reads as the fallback rather than as nothing.
    _latin1 = true;
    _encoding = isLatin1(encoding) ? std::string(encoding) : std::string(kFallbackCStringEncoding);
}

void NSStringDecoder::decode(const std::uint8_t* bytes, std::size_t length,
                             std::string& out) const {
    out.clear();
    if (length == 0) return;
    if (_latin1) {
        std::size_t wide = 0;
        for (std::size_t i = 0; i < length; ++i) wide += bytes[i] >> 7;
        if (wide == 0) {
            out.assign(reinterpret_cast<const char*>(bytes), length);
            return;
        }
        // By runs: a run of ASCII is copied as it is, a run of wide characters is widened in a
        // loop without branches that the compiler can vectorise.
        out.resize(length + wide);
        auto* o = reinterpret_cast<std::uint8_t*>(out.data());
        std::size_t i = 0;
        while (i < length) {
            const std::size_t j = i + runLength(bytes + i, length - i, false);
            std::memcpy(o, bytes + i, j - i);
            o += j - i;
            const std::size_t k = j + runLength(bytes + j, length - j, true);
            for (std::size_t n = 0; n < k - j; ++n) {
                const std::uint8_t b = bytes[j + n];
                o[2 * n] = static_cast<std::uint8_t>(0xC0 | (b >> 6));
                o[2 * n + 1] = static_cast<std::uint8_t>(0x80 | (b & 0x3F));
            }
            o += 2 * (k - j);
            i = k;
        }
        return;
    }
    iconv_t cd = asIconv(_converter);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // a fresh start for every string
    // Room for the longest UTF-8 of any 8-bit or multi-byte encoding; grown if ever short.
    out.resize(length * 4 + 8);
    char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes));
    std::size_t inLeft = length;
    std::size_t written = 0;
    auto flushState = [&] {
        for (;;) {
            char* o = out.data() + written;
            std::size_t outLeft = out.size() - written;
            const std::size_t r = iconv(cd, nullptr, nullptr, &o, &outLeft);
            written = static_cast<std::size_t>(o - out.data());
            if (r != static_cast<std::size_t>(-1) || errno != E2BIG) return;
            out.resize(out.size() * 2);
        }
    };
    while (inLeft > 0) {
        char* o = out.data() + written;
        std::size_t outLeft = out.size() - written;
        const std::size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
        written = static_cast<std::size_t>(o - out.data());
        if (r != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // EILSEQ, or EINVAL for a character cut off at the end: that byte is no text.
        flushState();
        if (out.size() - written < sizeof kReplacement) out.resize(out.size() * 2);
        std::memcpy(out.data() + written, kReplacement, sizeof kReplacement - 1);
        written += sizeof kReplacement - 1;
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    flushState();
    out.resize(written);
}

std::string NSStringDecoder::decode(std::string_view bytes) const {
    std::string out;
    decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out);
    return out;
}

}  // namespace kit
