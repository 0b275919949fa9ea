#pragma once

// Builds spot colour library files for tests and benchmarks: records, the three unit codings
// and whole files, so that every fixture is readable in the test that uses it.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace library_encoder {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kRecordWidth = 296;

struct Record {
    std::string name;
    float further[3] = {0, 0, 0};
    float cyan = 0, magenta = 0, yellow = 0, black = 0;
    std::int32_t integers[3] = {0, 0, 0};
};

inline void putU32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

// The 296 decoded bytes of a record (a name longer than 256 bytes is cut to the field).
inline Bytes recordBytes(const Record& r) {
    Bytes b(kRecordWidth, 0);
    std::memcpy(b.data(), r.name.data(), std::min<std::size_t>(r.name.size(), 256));
    for (int i = 0; i < 3; ++i) {
        putU32(b, 256 + 4 * i, std::bit_cast<std::uint32_t>(r.further[i]));
        putU32(b, 284 + 4 * i, std::bit_cast<std::uint32_t>(r.integers[i]));
    }
    putU32(b, 268, std::bit_cast<std::uint32_t>(r.cyan));
    putU32(b, 272, std::bit_cast<std::uint32_t>(r.magenta));
    putU32(b, 276, std::bit_cast<std::uint32_t>(r.yellow));
    putU32(b, 280, std::bit_cast<std::uint32_t>(r.black));
    return b;
}

inline void putMode(Bytes& unit, std::uint16_t mode) {
    unit.push_back(static_cast<std::uint8_t>(mode & 0xFF));
    unit.push_back(static_cast<std::uint8_t>(mode >> 8));
}

inline void padToFour(Bytes& unit, std::uint8_t padByte = 0xEE) {
    while (unit.size() % 4 != 0) {
        unit.push_back(padByte);
    }
}

// A unit with any mode word and body. Sized once and filled in place: g++ 12 at -O3 takes
// appending a range after two single bytes for an overflow.
inline Bytes unitWithMode(std::uint16_t mode, const Bytes& body) {
    Bytes unit(2 + body.size());
    unit[0] = static_cast<std::uint8_t>(mode & 0xFF);
    unit[1] = static_cast<std::uint8_t>(mode >> 8);
    std::copy(body.begin(), body.end(), unit.begin() + 2);
    return unit;
}

// Mode 16: the record as it is, then rounding bytes.
inline Bytes rawUnit(const Bytes& record) {
    Bytes unit = unitWithMode(16, record);
    padToFour(unit);
    return unit;
}

// Mode 32 from explicit pairs (value, count), with or without the rounding bytes.
inline Bytes runPairUnit(const std::vector<std::pair<std::uint8_t, std::uint8_t>>& pairs,
                         bool withRounding = true) {
    Bytes unit;
    putMode(unit, 32);
    for (const auto& [value, count] : pairs) {
        unit.push_back(value);
        unit.push_back(count);
    }
    if (withRounding) {
        padToFour(unit);
    }
    return unit;
}

// Mode 32 coding a record: runs of equal bytes, at most 255 a pair.
inline Bytes runPairUnit(const Bytes& record) {
    std::vector<std::pair<std::uint8_t, std::uint8_t>> pairs;
    std::size_t i = 0;
    while (i < record.size()) {
        std::size_t j = i;
        while (j < record.size() && record[j] == record[i] && j - i < 255) {
            ++j;
        }
        pairs.emplace_back(record[i], static_cast<std::uint8_t>(j - i));
        i = j;
    }
    return runPairUnit(pairs);
}

// Mode 64: every byte of the record is `value`.
inline Bytes fillUnit(std::uint8_t value) {
    return Bytes{64, 0, value, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
}

// A library: the 256-byte header, then the units (or raw records) as given.
inline Bytes libraryFile(const std::vector<Bytes>& units) {
    Bytes file(256, 0xAB);
    for (const Bytes& u : units) {
        file.insert(file.end(), u.begin(), u.end());
    }
    return file;
}

inline void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace library_encoder
