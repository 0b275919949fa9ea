/*
 * Turns spot colour library files into records for the shared colour table and for a sink that
 * receives them as list items. A pass starts in loadSpotColorLibraries, which orders the file
 * names and takes each file through getSpotColorDataFromFile to DeCompress; that reads the file in
 * pieces and feeds them to a RecordLoader, which unpacks each unit with DeCompressLine. The pass
 * sets the shared table's list index to 0 first, and the files then draw their indexes from it one
 * after another. The remaining functions convert between a single record, its comma-separated
 * string and the CMYK values or list index in that string.
 */
#include "plugin/substitution/SpotColorLibrary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <memory>

#include "kit/foundation/NSString.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

namespace {

// Puts the bytes together lowest first, whatever the byte order of the machine. The bytes 00 00 80
// 3F give 0x3F800000, which readFloat returns as 1.0.
std::uint32_t readU32(const std::uint8_t* record, std::size_t width, std::size_t offset) {
    // A record narrower than the layout lacks its last fields; they read as 0.
    if (offset + 4 > width) {
        return 0;
    }
    const std::uint8_t* p = record + offset;
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

float readFloat(const std::uint8_t* record, std::size_t width, std::size_t offset) {
    // The bits are reinterpreted, not converted, so a stored NaN or infinity comes through as it
    // is.
    return std::bit_cast<float>(readU32(record, width, offset));
}

std::int32_t readInt(const std::uint8_t* record, std::size_t width, std::size_t offset) {
    return std::bit_cast<std::int32_t>(readU32(record, width, offset));
}

// The length of the name at the start of a record: up to the first NUL, or the whole field.
std::size_t nameLength(const std::uint8_t* record, std::size_t width) {
    const std::size_t field = std::min(width, kRecordNameSize);
    // With an empty field memchr is not called, which lets readSpotRecord pass a null record as
    // long as its width is 0.
    const void* nul = field > 0 ? std::memchr(record, 0, field) : nullptr;
    return nul != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - record)
                          : field;
}

// A run pair's bytes are written this many at once.
constexpr std::int64_t kStoreBytes = 16;

// Bytes of padding that bring a unit length to the next multiple of 4.
std::int64_t roundingBytes(std::int64_t length) { return (4 - length % 4) % 4; }

// Number 0 would wrap round to the largest size_t and so also gives an empty string.
std::string fieldOf(const std::vector<std::string>& fields, std::size_t number) {
    // Fields are numbered from 1; a position the value lacks gives nothing.
    return number - 1 < fields.size() ? fields[number - 1] : std::string();
}

}  // namespace

SpotRecord readSpotRecord(const std::uint8_t* record, std::size_t width,
                          const kit::NSStringDecoder& names) {
    SpotRecord r;
    // A null record is treated as one of width 0: the name length is 0 and every number reads as
    // 0, without the pointer being followed.
    if (record == nullptr) {
        width = 0;
    }
    names.decode(record, nameLength(record, width), r.name);
    for (std::size_t i = 0; i < 3; ++i) {
        r.further[i] = readFloat(record, width, kRecordFurtherFloatsOffset + 4 * i);
        r.integers[i] = readInt(record, width, kRecordIntegersOffset + 4 * i);
    }
    r.cyan = readFloat(record, width, kRecordCMYKOffset);
    r.magenta = readFloat(record, width, kRecordCMYKOffset + 4);
    r.yellow = readFloat(record, width, kRecordCMYKOffset + 8);
    r.black = readFloat(record, width, kRecordCMYKOffset + 12);
    return r;
}

SpotRecord readSpotRecord(const std::uint8_t* record, std::size_t width) {
    const kit::NSStringDecoder names;
    return readSpotRecord(record, width, names);
}

std::string spotRecordString(const SpotRecord& record, std::int32_t listIndex) {
    // The order of the floats is fixed: the three further values first, then cyan, magenta, yellow
    // and black. RecordLoader::loadRecord fills its numbers in the same order, and the two must
    // stay in step, because the readers below find the CMYK values by position.
    const SpotRecordNumbers numbers{{record.further[0], record.further[1], record.further[2],
                                     record.cyan, record.magenta, record.yellow, record.black},
                                    {record.integers[0], record.integers[1], record.integers[2]},
                                    listIndex};
    char buf[kSpotRecordStringBuffer];
    return std::string(buf, writeSpotRecordString(buf, numbers));
}

std::optional<SpotColorCMYK> cmykOfSpotRecordString(std::string_view value) {
    const auto fields = kit::componentsSeparatedByString(value, ",");
    // A string without a comma is no record string and gives no colour. From two fields on it is
    // accepted, even if it stops before the CMYK fields.
    if (fields.size() < 2) {
        return std::nullopt;
    }
    // Cyan, magenta, yellow and black are fields 4 to 7, counted from 1, since the three further
    // floats come before them.
    return SpotColorCMYK{kit::doubleValue(fieldOf(fields, 4)), kit::doubleValue(fieldOf(fields, 5)),
                         kit::doubleValue(fieldOf(fields, 6)),
                         kit::doubleValue(fieldOf(fields, 7))};
}

// Differs from cmykOfSpotRecordString only in precision: each field goes through a float before it
// is widened. A field of 0.1 comes back as about 0.10000000149, not as the double nearest to 0.1.
std::optional<SpotColorCMYK> cmykOfSpotRecordStringAsFloat(std::string_view value) {
    const auto fields = kit::componentsSeparatedByString(value, ",");
    if (fields.size() < 2) {
        return std::nullopt;
    }
    auto f = [&](std::size_t n) {
        return static_cast<double>(kit::floatValue(fieldOf(fields, n)));
    };
    return SpotColorCMYK{f(4), f(5), f(6), f(7)};
}

std::optional<std::int32_t> listIndexOfSpotRecordString(std::string_view value) {
    const auto fields = kit::componentsSeparatedByString(value, ",");
    if (fields.size() < 2) {
        return std::nullopt;
    }
    // The list index is field 11, after seven floats and three integers.
    return kit::intValue(fieldOf(fields, 11));
}

// --- The decoder ------------------------------------------------------------------------------

std::int32_t DeCompressLine(std::uint8_t* destination, const std::uint8_t* source,
                            std::int32_t width, std::int32_t available) {
    // The answer has three meanings. A positive number is the length of the unit in the source,
    // with mode and padding; 0 means the bytes end before the unit does; -1 means the unit cannot
    // be decoded. RecordLoader::load relies on telling 0 from -1, because only 0 can be cured by
    // more bytes. With a null destination the unit is only measured.
    if (width < 0) {
        return -1;
    }
    const std::int64_t avail = std::max<std::int32_t>(available, 0);
    // The two mode bytes alone are not enough for any unit, so this asks for more before the mode
    // is looked at.
    if (avail <= 2) {
        return 0;
    }
    if (source == nullptr) {
        return -1;
    }
    // The mode is stored low byte first.
    const std::uint16_t mode = static_cast<std::uint16_t>(source[0] | (source[1] << 8));
    const std::int64_t w = width;

    switch (mode) {
        case kUnitModeRaw: {
            const std::int64_t left = avail - 2;
            if (left < w) {
                return 0;
            }
            if (destination != nullptr && w > 0) {
                std::memcpy(destination, source + 2, static_cast<std::size_t>(w));
            }
            std::int64_t length = w + 2;
            const std::int64_t pad = roundingBytes(length);
            // The padding belongs to the unit, so a unit whose padding is missing counts as cut
            // off although all its data is there. With width 5 the mode and data take 7 bytes, one
            // byte of padding follows, and the answer is 8.
            if (left - w < pad) {
                return 0;
            }
            length += pad;
            return static_cast<std::int32_t>(length);
        }
        case kUnitModeRunPairs: {
            std::int64_t pos = 2;
            std::int64_t filled = 0;
            // Each pair is a value and a repeat count. For width 10, the pairs (A, 6) and (B, 6)
            // give six A and four B: the second run is clipped to the 4 bytes left. The position
            // is then 6, two bytes of padding follow, and the answer is 8. A cut-off unit may
            // leave the destination partly written, so its contents count only after a positive
            // answer.
            while (filled < w) {
                if (avail - pos < 2) {
                    return 0;
                }
                const std::uint8_t value = source[pos];
                const std::int64_t count = source[pos + 1];
                pos += 2;
                // What a last pair gives beyond the record is discarded.
                const std::int64_t n = std::min(count, w - filled);
                if (destination != nullptr && n > 0) {
                    // Runs are written kStoreBytes at a time, without telling lengths apart:
                    // the bytes past a run are the record's own, and the pairs after it write
                    // them again. Only near the record's end is a run written to its length.
                    std::uint8_t* d = destination + filled;
                    const std::int64_t room = w - filled;
                    std::int64_t done = 0;
                    // Testing room, not the run length, is what keeps the wide stores inside the
                    // record. A run of 20 with 40 bytes of room is written as 32 bytes, and the 12
                    // surplus ones are overwritten by later pairs. A run of 18 with 18 bytes of
                    // room gets one store of 16, and the tail below writes the last 2.
                    while (done < n && room - done >= kStoreBytes) {
                        std::memset(d + done, value, kStoreBytes);
                        done += kStoreBytes;
                    }
                    if (done < n) {
                        std::memset(d + done, value, static_cast<std::size_t>(n - done));
                    }
                }
                // The full count is added, not the clipped one, so filled may end above the width;
                // that only ends the loop.
                filled += count;
                if (avail - pos == 0 && filled < w) {
                    return 0;
                }
            }
            const std::int64_t pad = roundingBytes(pos);
            if (avail - pos < pad) {
                return 0;
            }
            return static_cast<std::int32_t>(pos + pad);
        }
        case kUnitModeFill: {
            // This unit has a fixed size of 8 bytes whatever the width. Byte 2 is the value for
            // the whole record, and the bytes after it are not read.
            if (avail < 8) {
                return 0;
            }
            if (destination != nullptr && w > 0) {
                std::memset(destination, source[2], static_cast<std::size_t>(w));
            }
            return 8;
        }
        default: return -1;
    }
}

namespace {

// Loads the records of one library as its bytes come in: every complete unit of what it is
// given, in order, into the shared table and the target's sink.
class RecordLoader {
  public:
    // The target is kept by reference, so it has to outlive the loader.
    RecordLoader(std::uint32_t width, bool isCompressed, const LibraryLoadTarget& target)
        : _width(width),
          _isCompressed(isCompressed),
          _target(target),
          // One record buffer serves every record of the file, and one name buffer every name;
          // both are written whole before they are read.
          _record(std::make_unique_for_overwrite<std::uint8_t[]>(std::max<std::size_t>(width, 1))),
          _table(SpotColorTable::shared()),
          _spotPlate(target.uniqueName == kSpotPlateKey) {
        _name.reserve(kRecordNameSize * 2);
        _names = target.names;
        // Without a decoder from the caller the loader makes its own, which then serves this one
        // file only.
        if (_names == nullptr) {
            _names = &_ownDecoder.emplace();
        }
    }

    // Loads the units that [data, data + size) holds whole and answers how many bytes they
    // took. A unit cut off by the end waits for more bytes, unless `final` says there are none:
    // then, as for a unit that cannot be decoded at all, the load has failed.
    std::size_t load(const std::uint8_t* data, std::size_t size, bool final) {
        std::size_t position = 0;
        // The position moves only past whole units. The caller must hand in the bytes from the
        // returned position again, followed by new ones, because a cut-off unit is decoded afresh
        // from its start.
        while (position < size && !_failed) {
            const std::size_t remaining = size - position;
            std::int64_t length = 0;
            const std::uint8_t* r = _record.get();
            if (_isCompressed) {
                // DeCompressLine takes a 32-bit size, so a larger remainder is clamped, not
                // allowed to wrap to a negative number.
                const auto available = static_cast<std::int32_t>(
                    std::min<std::size_t>(remaining, std::numeric_limits<std::int32_t>::max()));
                length = DeCompressLine(_record.get(), data + position,
                                        static_cast<std::int32_t>(_width), available);
                if (length == 0 && !final) {
                    break;
                }
            } else {
                if (remaining < _width) {
                    if (!final) {
                        break;
                    }
                    length = -1;
                } else {
                    r = data + position;  // a raw record is read where it lies
                    length = _width;
                }
            }
            // Catches a unit that cannot be decoded, one cut off at the final end, and an
            // uncompressed record of width 0. The last has length 0 and would otherwise keep the
            // loop at the same position for ever.
            if (length <= 0) {
                _failed = true;
                break;
            }
            loadRecord(r);
            position += static_cast<std::size_t>(length);
        }
        return position;
    }

    // count × width + 256, saturating; -1 after a failure.
    std::int32_t result() const {
        if (_failed) {
            return -1;
        }
        // The figure counts unpacked records, not the bytes read from the file: 3 records of width
        // 100 give 3 × 100 + 256 = 556. A file without records still gives 256.
        const std::int64_t result = _count * static_cast<std::int64_t>(_width) + kLibraryHeaderSize;
        return static_cast<std::int32_t>(
            std::min<std::int64_t>(result, std::numeric_limits<std::int32_t>::max()));
    }
    bool failed() const { return _failed; }

  private:
    void loadRecord(const std::uint8_t* r) {
        const std::size_t width = _width;
        _names->decode(r, nameLength(r, width), _name);
        SpotRecordNumbers numbers;
        for (std::size_t i = 0; i < 3; ++i) {
            numbers.floats[i] = readFloat(r, width, kRecordFurtherFloatsOffset + 4 * i);
            numbers.integers[i] = readInt(r, width, kRecordIntegersOffset + 4 * i);
        }
        for (std::size_t i = 0; i < 4; ++i) {
            numbers.floats[3 + i] = readFloat(r, width, kRecordCMYKOffset + 4 * i);
        }
        // An index is taken for every record, even when the table is not filled, so the numbers
        // seen by the sink do not depend on fillTable.
        numbers.listIndex = _table.takeListIndex();
        if (_target.fillTable) {
            _table.setRecord(_name, numbers);
        }
        if (_target.sink != nullptr) {
            // The value text lies in _value, which is reused like _name. Anything that still
            // points into either buffer once the sink has returned will see the next record's
            // text.
            const std::string_view value(
                _value, static_cast<std::size_t>(writeSpotRecordString(_value, numbers) - _value));
            const float* f = numbers.floats;
            const LibraryItem item{_name, f[3], f[4], f[5], f[6], value};
            // For the spot plate each record goes to the source list as well as the destination
            // list; the other plates get destination items only.
            if (_spotPlate) {
                _target.sink->addSourceItem(item);
            }
            _target.sink->addDestinationItem(item);
        }
        ++_count;
    }

    const std::uint32_t _width;
    const bool _isCompressed;
    const LibraryLoadTarget& _target;
    const std::unique_ptr<std::uint8_t[]> _record;
    SpotColorTable& _table;
    const bool _spotPlate;
    std::optional<kit::NSStringDecoder> _ownDecoder;
    const kit::NSStringDecoder* _names = nullptr;
    std::string _name;
    char _value[kSpotRecordStringBuffer];
    std::int64_t _count = 0;
    bool _failed = false;
};

}  // namespace

std::int32_t DeCompressData(const std::uint8_t* data, std::size_t size, std::uint32_t width,
                            bool isCompressed, const LibraryLoadTarget& target) {
    if (width > kMaxRecordWidth) {
        return -1;
    }
    if (data == nullptr) {
        size = 0;
    }
    RecordLoader loader(width, isCompressed, target);
    // Data no longer than the header holds no records and is not an error: the answer is then the
    // header size alone. All the bytes are present here, so the load is final and a cut-off last
    // unit fails it.
    if (size > kLibraryHeaderSize) {
        loader.load(data + kLibraryHeaderSize, size - kLibraryHeaderSize, true);
    }
    return loader.result();
}

std::int32_t DeCompress(const std::string& path, std::uint32_t width, std::uint32_t dataSize,
                        const std::string& /*pOutputFileName*/, bool isCompressed,
                        const LibraryLoadTarget& target) {
    // The output file name is ignored; nothing is written to disk.
    return DeCompress(path, width, dataSize, isCompressed, target, kLibraryReadSize);
}

std::int32_t DeCompress(const std::string& path, std::uint32_t width, std::uint32_t dataSize,
                        bool isCompressed, const LibraryLoadTarget& target, std::size_t readSize) {
    // Non-blocking, so that a FIFO named as a library cannot hang the dialog; only regular
    // files are read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A file that cannot be opened or is not a regular one gives 0, while -1 is kept for a width
    // over the limit and for data that fails to decode.
    if (fd < 0) {
        return 0;
    }
    struct stat st {};
    // The check is made on the open descriptor, so it holds for the file that is read even if the
    // path has come to name something else since getSpotColorDataFromFile looked at it.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return 0;
    }
    if (width > kMaxRecordWidth) {
        ::close(fd);
        return -1;
    }
    // A file shorter than the size handed in is decoded from what it holds.
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(
        dataSize, static_cast<std::uint64_t>(std::max<off_t>(st.st_size, 0))));

    // The file is read in pieces into one buffer that is not filled first (only the bytes read
    // are ever looked at); a unit that does not fit the buffer makes it grow.
    std::size_t capacity =
        std::max<std::size_t>(std::min(wanted, std::max<std::size_t>(readSize, 1)), 1);
    auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    // The bytes from start to filled are read but not yet used. readTotal counts everything read
    // from the file, and header is what remains of the header to skip.
    std::size_t start = 0, filled = 0, readTotal = 0, header = kLibraryHeaderSize;
    bool atEnd = wanted == 0;
    RecordLoader loader(width, isCompressed, target);
    for (;;) {
        if (!atEnd) {
            // Moves the unused rest, the beginning of a cut-off unit, to the front so that the
            // following bytes join on to it.
            if (start > 0) {
                std::memmove(buffer.get(), buffer.get() + start, filled - start);
                filled -= start;
                start = 0;
            }
            // The buffer is still full after the move, so it holds one unit that does not fit.
            // Here filled is at most readTotal, and readTotal is below wanted, so the new capacity
            // is larger than the old one and each round makes progress.
            if (filled == capacity) {
                const std::size_t grown = std::min(wanted, capacity * 2);
                auto bigger = std::make_unique_for_overwrite<std::uint8_t[]>(grown);
                std::memcpy(bigger.get(), buffer.get(), filled);
                buffer = std::move(bigger);
                capacity = grown;
            }
            while (filled < capacity && readTotal < wanted) {
                const ssize_t n = ::read(fd, buffer.get() + filled,
                                         std::min(capacity - filled, wanted - readTotal));
                if (n < 0 && errno == EINTR) {
                    continue;
                }
                // End of file and a read error are treated alike: what has arrived is decoded as
                // final. The load then fails only if the data stops inside a unit; if it stops
                // between two units, the records so far count as the result.
                if (n <= 0) {
                    atEnd = true;
                    break;
                }
                filled += static_cast<std::size_t>(n);
                readTotal += static_cast<std::size_t>(n);
            }
            if (readTotal >= wanted) {
                atEnd = true;
            }
        }
        // The header may span several reads when the read size is small. With pieces of 100 bytes,
        // the first two are skipped whole, then 56 bytes of the third, and the loader starts with
        // the 44 left.
        if (header > 0) {  // the header is not interpreted
            const std::size_t skipped = std::min(header, filled - start);
            start += skipped;
            header -= skipped;
        }
        if (header == 0) {
            start += loader.load(buffer.get() + start, filled - start, atEnd);
        }
        if (atEnd || loader.failed()) {
            break;
        }
    }
    ::close(fd);
    return loader.result();
}

std::optional<std::int32_t> getSpotColorDataFromFile(const std::optional<std::string>& path,
                                                     bool isCompressed,
                                                     const LibraryLoadTarget& target) {
    // No result at all means the file was not tried: no path, not a regular file, or too large.
    // That is distinct from the 0 and -1 of DeCompress.
    if (!path) {
        return std::nullopt;
    }
    struct stat st {};
    if (::stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    // The limit is checked before the size is narrowed to 32 bits for DeCompress.
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) >= kMaxLibraryFileSize) {
        return std::nullopt;
    }
    return DeCompress(*path, kSpotRecordWidth, static_cast<std::uint32_t>(st.st_size), "",
                      isCompressed, target);
}

// --- The loading pass -------------------------------------------------------------------------

bool isSafeLibraryName(std::string_view name) {
    // Keeps a name from the list to an entry directly in the library folder: a slash could lead to
    // another directory, and the two dot names are directories themselves.
    return name.find('/') == std::string_view::npos && name != "." && name != "..";
}

// Standard libraries come first, in the order of kStandardLibraries and once each, however the
// list places or repeats them. The other names follow in list order, with repeats kept. Since list
// indexes are handed out while loading, this order also decides the index each record gets.
std::vector<std::string> libraryLoadOrder(std::string_view fileList) {
    const auto names = kit::componentsSeparatedByString(fileList, "\r\n");
    std::vector<std::string> order;
    for (std::string_view standard : kStandardLibraries) {
        if (std::find(names.begin(), names.end(), standard) != names.end()) {
            order.emplace_back(standard);
        }
    }
    for (const std::string& name : names) {
        const bool standard =
            std::find(std::begin(kStandardLibraries), std::end(kStandardLibraries), name) !=
            std::end(kStandardLibraries);
        // Names that fail the check are dropped silently and get no entry in the results.
        if (!standard && isSafeLibraryName(name)) {
            order.push_back(name);
        }
    }
    return order;
}

std::string libraryPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    path += '/';
    path += name;
    return path;
}

std::vector<LibraryFileResult> loadSpotColorLibraries(const std::optional<std::string>& folder,
                                                      const std::optional<std::string>& fileList,
                                                      const LibraryLoadTarget& target) {
    std::vector<LibraryFileResult> results;
    // Without a folder nothing happens, and the shared list index keeps its value.
    if (!folder) {
        return results;
    }
    // Reset once per pass and not per file, so indexes run on: if the first file has 10 records,
    // the second continues after them.
    SpotColorTable::shared().setListIndex(0);
    // Every name of the pass is read in one encoding, whatever file it comes from.
    std::optional<kit::NSStringDecoder> ownDecoder;
    // A copy, so that the decoder can be filled in for the pass without changing the caller's
    // target.
    LibraryLoadTarget passTarget = target;
    if (passTarget.names == nullptr) {
        passTarget.names = &ownDecoder.emplace();
    }
    for (const std::string& name : libraryLoadOrder(fileList.value_or(std::string()))) {
        LibraryFileResult r;
        r.name = name;
        r.path = libraryPath(*folder, name);
        // The sink gets the two calls around each file, and the file's items arrive between them.
        // didLoadFile also comes for a file that was not tried, with an empty result, so every
        // start is matched by an end.
        if (target.sink != nullptr) {
            target.sink->willLoadFile(r.name, r.path);
        }
        // Files of a pass are always read as compressed.
        r.result = getSpotColorDataFromFile(r.path, true, passTarget);
        if (target.sink != nullptr) {
            target.sink->didLoadFile(r.result);
        }
        results.push_back(std::move(r));
    }
    return results;
}

std::vector<LibraryFileResult> loadSpotColorLibraries(
    const std::map<std::string, std::string>& editorOptions, const LibraryLoadTarget& target) {
    // Keeps an absent entry apart from an empty one: without a folder entry the pass is not run at
    // all, whereas an absent file list is treated as an empty list.
    auto entry = [&](std::string_view key) -> std::optional<std::string> {
        const auto it = editorOptions.find(std::string(key));
        if (it == editorOptions.end()) {
            return std::nullopt;
        }
        return it->second;
    };
    return loadSpotColorLibraries(entry(kSpotColorDataFolderPathKey),
                                  entry(kSpotColorDataFileListKey), target);
}

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
