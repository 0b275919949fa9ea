// Binary property lists ("bplist00"), read by hand from their bytes.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kit/foundation/PropertyListReaders.h"
#include "kit/foundation/Utf8.h"

namespace kit::detail {

namespace {

class BinaryReader {
  public:
    BinaryReader(const std::uint8_t* p, std::size_t n) : _p(p), _n(n) {}

    std::optional<PropertyList> read() {
        if (_n < 8 + 32 || std::memcmp(_p, "bplist0", 7) != 0) return std::nullopt;
        const std::uint8_t* t = _p + _n - 32;
        _offsetSize = t[6];
        _refSize = t[7];
        _count = be(t + 8, 8);
        const std::uint64_t top = be(t + 16, 8);
        _tableOffset = be(t + 24, 8);
        if (_offsetSize < 1 || _offsetSize > 8 || _refSize < 1 || _refSize > 8) return std::nullopt;
        if (_count == 0 || top >= _count || _tableOffset < 8 || _tableOffset > _n - 32)
            return std::nullopt;
        if (_count > (_n - 32 - _tableOffset) / _offsetSize) return std::nullopt;
        // Each reference in the file is followed once, and a reference takes at least a byte:
        // a list read without shared containers visits fewer objects than the file has bytes.
        // Writers share strings and numbers, not containers, so a few times that is plenty.
        _maxVisits = std::min<std::uint64_t>(kMaxObjects, 4 * std::uint64_t{_n} + 1024);
        return object(top, 0);
    }

  private:
    static std::uint64_t be(const std::uint8_t* p, std::size_t len) {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < len; ++i) v = (v << 8) | p[i];
        return v;
    }

    // Bytes [at, at + len) inside the object area (before the offset table).
    bool inside(std::uint64_t at, std::uint64_t len) const {
        return at <= _tableOffset && len <= _tableOffset - at;
    }

    // The size that follows a marker: its low nibble, or an integer object when that is 0xF.
    bool length(std::uint8_t marker, std::uint64_t& pos, std::uint64_t& len) const {
        len = marker & 0x0F;
        if (len != 0x0F) return true;
        if (!inside(pos, 1)) return false;
        const std::uint8_t m = _p[pos];
        if ((m & 0xF0) != 0x10 || (m & 0x0F) > 3) return false;
        const std::uint64_t bytes = 1ull << (m & 0x0F);
        if (!inside(pos + 1, bytes)) return false;
        len = be(_p + pos + 1, bytes);
        pos += 1 + bytes;
        return true;
    }

    std::optional<std::uint64_t> ref(std::uint64_t pos, std::uint64_t i) const {
        const std::uint64_t at = pos + i * _refSize;
        if (!inside(at, _refSize)) return std::nullopt;
        const std::uint64_t r = be(_p + at, _refSize);
        if (r >= _count) return std::nullopt;
        return r;
    }

    std::optional<PropertyList> object(std::uint64_t index, int depth) {
        // Depth bounds the recursion and, with the budget, stops reference cycles and lists
        // that share sub-lists so often that reading them would never end.
        if (depth > kMaxPropertyListDepth || ++_visited > _maxVisits) return std::nullopt;
        std::uint64_t pos = be(_p + _tableOffset + index * _offsetSize, _offsetSize);
        if (pos < 8 || !inside(pos, 1)) return std::nullopt;
        const std::uint8_t marker = _p[pos++];
        const std::uint8_t low = marker & 0x0F;
        switch (marker >> 4) {
            case 0x0:
                if (marker == 0x08 || marker == 0x09) return PropertyList(marker == 0x09);
                return std::nullopt;
            case 0x1: {
                if (low > 4) return std::nullopt;
                const std::uint64_t bytes = 1ull << low;
                if (!inside(pos, bytes)) return std::nullopt;
                // One, two and four bytes are unsigned; eight bytes are signed; sixteen bytes
                // are a signed 128-bit integer, which writers use for the unsigned values
                // above 2^63-1. What does not fit from -2^63 to 2^64-1 is refused.
                if (bytes < 8) return PropertyList(be(_p + pos, bytes));
                if (bytes == 8) return PropertyList(static_cast<std::int64_t>(be(_p + pos, 8)));
                const std::uint64_t high = be(_p + pos, 8), low = be(_p + pos + 8, 8);
                if (high == 0) return PropertyList(low);
                if (high == ~std::uint64_t{0} && (low >> 63) != 0)
                    return PropertyList(static_cast<std::int64_t>(low));
                return std::nullopt;
            }
            case 0x2:
            case 0x3: {
                if ((marker >> 4) == 0x3 && marker != 0x33) return std::nullopt;
                if (low != 2 && low != 3) return std::nullopt;
                const std::uint64_t bytes = 1ull << low;
                if (!inside(pos, bytes)) return std::nullopt;
                const std::uint64_t bits = be(_p + pos, bytes);
                double v;
                if (bytes == 4) {
                    float f;
                    const auto b32 = static_cast<std::uint32_t>(bits);
                    std::memcpy(&f, &b32, 4);
                    v = f;
                } else {
                    std::memcpy(&v, &bits, 8);
                }
                if (marker == 0x33) return PropertyList(NSDate{v});
                return PropertyList(v);
            }
            case 0x4: {
                std::uint64_t len;
                if (!length(marker, pos, len) || !inside(pos, len) || !countAgainstBudget(len))
                    return std::nullopt;
                return PropertyList(NSData(_p + pos, _p + pos + len));
            }
            case 0x5: {
                std::uint64_t len;
                if (!length(marker, pos, len) || !inside(pos, len) || !countAgainstBudget(len))
                    return std::nullopt;
                std::string s;
                for (std::uint64_t i = 0; i < len; ++i) appendUtf8(s, _p[pos + i]);
                return PropertyList(std::move(s));
            }
            case 0x6: {
                std::uint64_t len;
                if (!length(marker, pos, len) || len > _n || !inside(pos, len * 2) ||
                    !countAgainstBudget(len * 2))
                    return std::nullopt;
                std::string s;
                s.reserve(len);
                // A lone surrogate becomes U+FFFD.
                appendUtf16(s, _p + pos, len, true, LoneSurrogate::Replace);
                return PropertyList(std::move(s));
            }
            case 0x8: {
                const std::uint64_t bytes = static_cast<std::uint64_t>(low) + 1;
                if (bytes > 8 || !inside(pos, bytes)) return std::nullopt;
                return PropertyList(be(_p + pos, bytes));
            }
            case 0xA: {
                std::uint64_t len;
                if (!length(marker, pos, len) || len > _count) return std::nullopt;
                NSArray a;
                for (std::uint64_t i = 0; i < len; ++i) {
                    auto r = ref(pos, i);
                    if (!r) return std::nullopt;
                    auto v = object(*r, depth + 1);
                    if (!v) return std::nullopt;
                    a.push_back(std::move(*v));
                }
                return PropertyList(std::move(a));
            }
            case 0xD: {
                std::uint64_t len;
                if (!length(marker, pos, len) || len > _count) return std::nullopt;
                std::vector<NSDictionary::value_type> members;
                for (std::uint64_t i = 0; i < len; ++i) {
                    auto kr = ref(pos, i);
                    auto vr = ref(pos, len + i);
                    if (!kr || !vr) return std::nullopt;
                    auto k = object(*kr, depth + 1);
                    if (!k || !k->isString()) return std::nullopt;
                    auto v = object(*vr, depth + 1);
                    if (!v) return std::nullopt;
                    members.emplace_back(std::move(*std::get_if<std::string>(&k->value())),
                                         std::move(*v));
                }
                return PropertyList(ReaderDictionaries::withMembersInFileOrder(members));
            }
            default: return std::nullopt;
        }
    }

    // Objects may be shared: a list that names one large string a million times would read
    // as far more text than the file holds. What is read is bounded in bytes as well.
    bool countAgainstBudget(std::uint64_t bytes) {
        if (bytes > kMaxBytes - _bytes) return false;
        _bytes += bytes;
        return true;
    }

    static constexpr std::uint64_t kMaxObjects = 1u << 20;
    static constexpr std::uint64_t kMaxBytes = std::uint64_t{64} << 20;
    const std::uint8_t* _p;
    std::size_t _n;
    std::uint64_t _offsetSize = 0, _refSize = 0, _count = 0, _tableOffset = 0;
    std::uint64_t _visited = 0;
    std::uint64_t _maxVisits = 0;
    std::uint64_t _bytes = 0;
};

}  // namespace

std::optional<PropertyList> binaryPropertyListRead(const void* bytes, std::size_t length) {
    return BinaryReader(static_cast<const std::uint8_t*>(bytes), length).read();
}

}  // namespace kit::detail
