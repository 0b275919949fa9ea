#pragma once

// Spot colour library files: the record decoder, the loading pass with its order of files, and
// the process-wide spot colour table with its list index. No window code lives here; the
// substitution editor hands the loader a sink that receives every library item and builds its
// combo box items from them.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/NSStringEncoding.h"
#include "plugin/substitution/SpotColorTable.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

// The plate key of the spot plate; every other unique name is a process plate.
inline constexpr std::string_view kSpotPlateKey = "KW2CPressSimSSpot";

// Editor option keys read by the loading pass.
inline constexpr std::string_view kSpotColorDataFolderPathKey = "KWSpotColorDataFolderPath";
inline constexpr std::string_view kSpotColorDataFileListKey = "KWSpotColorDataFileList";

// The three standard libraries, loaded first and in this order.
inline constexpr std::string_view kStandardLibraries[] = {"DIC.dat", "TOYO.dat", "Pantone.dat"};

// File layout: a 256-byte header that is not interpreted, then record units to the end.
inline constexpr std::uint32_t kLibraryHeaderSize = 256;
// Width of one decoded spot record, as the editor hands it to the loader.
inline constexpr std::uint32_t kSpotRecordWidth = 296;
// Files of this size or more are skipped (their size does not fit the loader's 32-bit sizes).
inline constexpr std::uint64_t kMaxLibraryFileSize = 0x80000000ull;  // 2 GiB
// DeCompress refuses record widths above this (the record buffer is allocated once per file,
// and a fill unit of 8 bytes could otherwise ask for gigabytes).
inline constexpr std::uint32_t kMaxRecordWidth = 1u << 20;

// Mode words of a record unit.
inline constexpr std::uint16_t kUnitModeRaw = 16;
inline constexpr std::uint16_t kUnitModeRunPairs = 32;
inline constexpr std::uint16_t kUnitModeFill = 64;

// Byte offsets inside a decoded record.
inline constexpr std::size_t kRecordNameSize = 256;
inline constexpr std::size_t kRecordFurtherFloatsOffset = 256;  // three floats
inline constexpr std::size_t kRecordCMYKOffset = 268;           // cyan, magenta, yellow, black
inline constexpr std::size_t kRecordIntegersOffset = 284;       // three signed 32-bit integers

// One decoded spot record (all numbers little-endian in the record).
struct SpotRecord {
    std::string name;                                    // UTF-8 (see readSpotRecord)
    float further[3] = {0, 0, 0};                        // carried into fields 1 to 3 unread
    float cyan = 0, magenta = 0, yellow = 0, black = 0;  // per cent, as stored (not limited)
    std::int32_t integers[3] = {0, 0, 0};                // carried into fields 8 to 10 unread
};

// Reads a record from `width` bytes. Bytes that a record narrower than 296 lacks read as 0, so
// any width is safe. The name is the bytes of the name field up to the first NUL (or all 256),
// read as text of the names' encoding (the kit's default 8-bit encoding when none is given).
SpotRecord readSpotRecord(const std::uint8_t* record, std::size_t width,
                          const kit::NSStringDecoder& names);
SpotRecord readSpotRecord(const std::uint8_t* record, std::size_t width);

// The spot record string of a loaded record: "%f,%f,%f,%f,%f,%f,%f,%d,%d,%d,%d" with the three
// further numbers, cyan, magenta, yellow, black, the three integers and the list index; floats
// are widened to double and written with six decimals and a full stop whatever the locale.
std::string spotRecordString(const SpotRecord& record, std::int32_t listIndex);

// Readers of a spot record string (or of any table value, such as one built from host data).
// A value that splits at "," into fewer than two fields is no colour at all: nothing. Otherwise
// fields 4 to 7 are cyan, magenta, yellow, black in per cent, read as leading numbers (a field
// the value lacks reads as 0).
struct SpotColorCMYK {
    double cyan = 0, magenta = 0, yellow = 0, black = 0;
};
std::optional<SpotColorCMYK> cmykOfSpotRecordString(std::string_view value);
// The same with each field read as a 32-bit float (as the cell texts' readers do).
std::optional<SpotColorCMYK> cmykOfSpotRecordStringAsFloat(std::string_view value);
// Field 11, the list index, as a signed integer (0 when the field is missing or no number);
// nothing when the value is no colour at all.
std::optional<std::int32_t> listIndexOfSpotRecordString(std::string_view value);

// The combo box item made for one loaded record. The editor builds the attributed string from
// it: a first run of `swatch` (four spaces) with the background colour in device CMYK
// (cyan, magenta, yellow, black each the per cent value times 0.01, alpha 1.0) and the system
// font at 14 points, then a second run of one space and the name, without attributes.
struct LibraryItem {
    static constexpr std::string_view swatch = "    ";
    // Picking an item gives this prefix before the name; the editor strips it again.
    static constexpr std::string_view prefix = "     ";

    // The loaded name, valid for the call that hands the item over: a sink that keeps the item
    // keeps its own copy of what it needs.
    std::string_view name;
    double cyan = 0, magenta = 0, yellow = 0, black = 0;  // per cent, as stored
    // The spot record string the table now holds under the name, valid as long as the name.
    std::string_view record;

    // Fractions for the swatch colour: per cent times 0.01.
    double cyanFraction() const { return cyan * 0.01; }
    double magentaFraction() const { return magenta * 0.01; }
    double yellowFraction() const { return yellow * 0.01; }
    double blackFraction() const { return black * 0.01; }

    // Five spaces followed by the name.
    std::string plainText() const {
        std::string text;
        text.reserve(prefix.size() + name.size());
        text.append(prefix).append(name);
        return text;
    }
};

// Receives the library items of a loading pass, in load order. The editor implements it on its
// two combo boxes (`addItemWithObjectValue`); the pass never empties them (the editor does that
// before the pass).
class LibraryItemSink {
  public:
    virtual ~LibraryItemSink() = default;
    // spotColorComboSrc: called only for the spot plate, before addDestinationItem of the same
    // item.
    virtual void addSourceItem(const LibraryItem& item) = 0;
    // spotColorCombo: called for every loaded record.
    virtual void addDestinationItem(const LibraryItem& item) = 0;
    // Told before each file of a loading pass is tried (whether or not it turns out loadable);
    // the editor need not care.
    virtual void willLoadFile(const std::string& name, const std::string& path) {}
    // Told after each file of a loading pass with what it gave (nothing: skipped).
    virtual void didLoadFile(const std::optional<std::int32_t>& result) {}
};

// Who a loading pass works for: the editor's unique name (the source combo box is filled only
// for the spot plate) and its sink (none: only the table is filled).
struct LibraryLoadTarget {
    std::string_view uniqueName;
    LibraryItemSink* sink = nullptr;
    // The encoding every name is read in; none: the kit's default 8-bit encoding, taken once for
    // the whole pass (or the one file outside a pass).
    const kit::NSStringDecoder* names = nullptr;
    // False: the records go to the sink only and the shared table is left as it was, so that a
    // pass that only reports what it reads (colorpane-tool) holds one record at a time however
    // large the libraries are.
    bool fillTable = true;
};

// Decodes one record unit starting at `source`, with `available` bytes from the unit's start to
// the end of the data, writing the record's `width` bytes into `destination` (null: measure
// only). Returns the unit's length (> 0); 0 when the unit is incomplete (2 or fewer bytes
// available, a raw record, a run pair or rounding bytes cut off, a fill unit under 8 bytes);
// -1 when the mode word is none of 16, 32, 64, or when width is negative. A negative `available`
// counts as 0; a null source with bytes available is -1. Never reads outside
// [source, source + available) nor writes outside [destination, destination + width); never
// allocates.
std::int32_t DeCompressLine(std::uint8_t* destination, const std::uint8_t* source,
                            std::int32_t width, std::int32_t available);

// Decodes the records of a library held in memory (header included) and loads each into the
// shared table and the target's sink, as DeCompress does after its read. `size` is the number
// of bytes to process. Results as DeCompress (never 0: the data is there).
std::int32_t DeCompressData(const std::uint8_t* data, std::size_t size, std::uint32_t width,
                            bool isCompressed, const LibraryLoadTarget& target);

// Loads one library file: reads up to `dataSize` bytes from its start (a file shorter than that
// is decoded from the bytes actually read) and decodes from offset 256 on. The file is read in
// pieces of kLibraryReadSize bytes as the decoding goes, so a pass over a large library never
// holds the whole file; the results are those of decoding all its bytes at once.
// With isCompressed every record is a record unit; without, records are stored raw, `width`
// bytes each. Returns count × width + 256 after the last record (saturating at INT32_MAX);
// -1 when a record fails to decode (the records before it stay loaded) or when width is above
// kMaxRecordWidth; 0 when the file cannot be opened or is not a regular file.
// pOutputFileName is not used.
std::int32_t DeCompress(const std::string& path, std::uint32_t width, std::uint32_t dataSize,
                        const std::string& pOutputFileName, bool isCompressed,
                        const LibraryLoadTarget& target);
// The same reading pieces of `readSize` bytes (tests choose small ones).
std::int32_t DeCompress(const std::string& path, std::uint32_t width, std::uint32_t dataSize,
                        bool isCompressed, const LibraryLoadTarget& target, std::size_t readSize);
inline constexpr std::size_t kLibraryReadSize = 1u << 20;

// Loads one library when the path names an existing regular file below 2 GiB: DeCompress with
// width 296, the file's size and an empty output name. A null path, a missing file, a directory
// (or any other non-regular file) or a file of 2 GiB or more is skipped silently. Returns
// DeCompress's result, or nothing when the file was skipped (the editor does not read it).
std::optional<std::int32_t> getSpotColorDataFromFile(const std::optional<std::string>& path,
                                                     bool isCompressed,
                                                     const LibraryLoadTarget& target);

// A library name in the options names a file inside the folder: a name that holds "/" or is
// "." or ".." is refused.
bool isSafeLibraryName(std::string_view name);

// The names of a file list ("\r\n"-separated) in load order: "DIC.dat", "TOYO.dat",
// "Pantone.dat" first, in this order and at most once each, when the list holds them; then
// every other name in list order (a name that stands twice comes twice). Unsafe names are left
// out. An empty list gives one empty name (whose path is the folder itself, a directory).
std::vector<std::string> libraryLoadOrder(std::string_view fileList);

// The path of a library: "%@/%@" from folder and name.
std::string libraryPath(std::string_view folder, std::string_view name);

// What one file of a pass gave, for the command-line tool and tests.
struct LibraryFileResult {
    std::string name;
    std::string path;
    std::optional<std::int32_t> result;  // DeCompress's result; nothing when skipped
};

// The loading pass: with no folder entry nothing is loaded (an empty folder is an entry); the
// file list (missing counts as empty) is put in load order and every file loaded with the flag
// true. Sets the list index counter to 0 first (the editor empties its combo boxes before).
// Returns what each file gave, in load order.
std::vector<LibraryFileResult> loadSpotColorLibraries(const std::optional<std::string>& folder,
                                                      const std::optional<std::string>& fileList,
                                                      const LibraryLoadTarget& target);
// The same, reading the folder and file list from editor options.
std::vector<LibraryFileResult> loadSpotColorLibraries(
    const std::map<std::string, std::string>& editorOptions, const LibraryLoadTarget& target);

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
