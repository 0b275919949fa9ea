#include "plugin/substitution/SpotColorLibrary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kit/foundation/NSUserDefaults.h"
#include "tests/plugin/substitution/LibraryEncoder.h"

namespace {

using namespace ComNORVESTAX4MORAV1ProductionPress_Plugin;
using namespace library_encoder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// An item as the sink received it, with its own copy of the name.
struct KeptItem : LibraryItem {
    explicit KeptItem(const LibraryItem& item) : LibraryItem(item), ownName(item.name) {
        name = ownName;
    }
    KeptItem(const KeptItem& other) : KeptItem(static_cast<const LibraryItem&>(other)) {}
    KeptItem& operator=(const KeptItem&) = delete;
    std::string ownName;
};

// Records what the loader hands the editor's two combo boxes.
struct RecordingSink : LibraryItemSink {
    std::vector<KeptItem> source;
    std::vector<KeptItem> destination;
    void addSourceItem(const LibraryItem& item) override { source.emplace_back(item); }
    void addDestinationItem(const LibraryItem& item) override { destination.emplace_back(item); }
    std::vector<std::string> destinationNames() const {
        std::vector<std::string> names;
        for (const auto& i : destination) {
            names.push_back(i.ownName);
        }
        return names;
    }
};

Record named(std::string name, float cyan = 0) {
    Record r;
    r.name = std::move(name);
    r.cyan = cyan;
    return r;
}

// A temporary library folder and a fresh process-wide table for every test.
class LibraryFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        SpotColorTable::shared().resetForTesting();
        char tmpl[] = "/tmp/spotlibXXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        folder = tmpl;
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        SpotColorTable::shared().resetForTesting();
    }
    std::string write(const std::string& name, const Bytes& bytes) {
        const std::string path = folder + "/" + name;
        writeFile(path, bytes);
        return path;
    }
    std::int32_t load(const std::string& path, bool spotPlate = true) {
        const LibraryLoadTarget target{spotPlate ? kSpotPlateKey : "KW2CPressSimCSpot", &sink};
        return DeCompress(path, kSpotRecordWidth,
                          static_cast<std::uint32_t>(std::filesystem::file_size(path)), "", true,
                          target);
    }
    std::optional<std::string> value(const std::string& name) const {
        return SpotColorTable::shared().valueForName(name);
    }

    std::string folder;
    RecordingSink sink;
};

// --- DeCompressLine ---------------------------------------------------------------------------

struct LineCase {
    const char* what;
    Bytes unit;
    std::int32_t width;
    std::int32_t expected;
};

class DeCompressLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(DeCompressLineCases, MeasuresAndNeverWritesBeyondTheRecord) {
    const LineCase& c = GetParam();
    // The record sits between guard bytes; a decoder that writes past `width` changes them.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::max(c.width, 0)) + 32, 0x5A);
    std::uint8_t* record = buffer.data() + 16;
    // The unit is copied into an exactly sized heap block, so the sanitizer build catches reads
    // past its end.
    std::unique_ptr<std::uint8_t[]> unit(new std::uint8_t[c.unit.size() + 1]);
    std::copy(c.unit.begin(), c.unit.end(), unit.get());
    const auto available = static_cast<std::int32_t>(c.unit.size());

    EXPECT_EQ(DeCompressLine(record, unit.get(), c.width, available), c.expected) << c.what;
    EXPECT_EQ(DeCompressLine(nullptr, unit.get(), c.width, available), c.expected)
        << c.what << " (measuring only)";
    for (std::size_t i = 0; i < 16; ++i) {
        ASSERT_EQ(buffer[i], 0x5A) << c.what;
        ASSERT_EQ(buffer[buffer.size() - 1 - i], 0x5A) << c.what;
    }
}

Bytes recordOf(const char* name) { return recordBytes(named(name)); }

Bytes cut(Bytes b, std::size_t n) {
    b.resize(n);
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Units, DeCompressLineCases,
    ::testing::Values(
        LineCase{"nothing available", {}, 296, 0}, LineCase{"two bytes only", {16, 0}, 296, 0},
        LineCase{"raw unit with rounding", rawUnit(recordOf("A")), 296, 300},
        LineCase{"raw unit without its rounding bytes", cut(rawUnit(recordOf("A")), 298), 296, 0},
        LineCase{"raw unit cut inside the record", cut(rawUnit(recordOf("A")), 200), 296, 0},
        LineCase{"raw unit of a width needing no rounding", unitWithMode(16, Bytes(298, 1)), 298,
                 300},
        LineCase{"run pairs reaching the width in three", runPairUnit({{65, 1}, {0, 255}, {0, 40}}),
                 296, 8},
        LineCase{"run pairs reaching the width with the fourth",
                 runPairUnit({{1, 100}, {2, 100}, {0, 0}, {3, 96}}), 296, 12},
        LineCase{"rounding bytes of run pairs missing",
                 runPairUnit({{1, 100}, {2, 100}, {0, 0}, {3, 96}}, false), 296, 0},
        LineCase{"run pairs ending before the width", runPairUnit({{1, 255}, {2, 40}}, false), 296,
                 0},
        LineCase{"run pair cut in half", cut(runPairUnit({{1, 255}, {2, 41}}), 5), 296, 0},
        LineCase{"last pair overshooting the width", runPairUnit({{1, 255}, {2, 255}}), 296, 8},
        LineCase{"run pairs of width 0 take no pair", Bytes{32, 0, 9, 9}, 0, 4},
        LineCase{"fill unit", fillUnit(7), 296, 8},
        LineCase{"fill unit of seven bytes", cut(fillUnit(7), 7), 296, 0},
        LineCase{"unknown mode word", unitWithMode(17, Bytes(400, 0)), 296, -1},
        LineCase{"mode word read big-endian is unknown", Bytes{0, 16, 0, 0, 0, 0}, 296, -1},
        LineCase{"negative width", fillUnit(0), -1, -1}));

TEST(DeCompressLine, WritesTheDecodedRecord) {
    std::vector<std::uint8_t> record(296, 0xFF);
    ASSERT_EQ(
        DeCompressLine(record.data(), runPairUnit({{65, 1}, {0, 255}, {0, 40}}).data(), 296, 8), 8);
    EXPECT_EQ(readSpotRecord(record.data(), 296).name, "A");
    EXPECT_EQ(std::count(record.begin() + 1, record.end(), 0), 295);

    // What the last pair gives beyond the width is dropped, the rest is the pairs' bytes.
    const Bytes overshoot = runPairUnit({{1, 255}, {2, 255}});
    ASSERT_EQ(DeCompressLine(record.data(), overshoot.data(), 296, 8), 8);
    EXPECT_EQ(std::count(record.begin(), record.end(), 1), 255);
    EXPECT_EQ(std::count(record.begin(), record.end(), 2), 41);

    // Runs of every length from 1 to 255, up to the record's last byte, in records narrower and
    // wider than a run's longest store, come back byte for byte.
    for (std::int32_t width : {1, 15, 16, 17, 40, 296, 1000}) {
        Bytes original;
        for (std::uint8_t k = 1; original.size() < static_cast<std::size_t>(width); ++k) {
            const std::size_t run = k % 5 == 0 ? 200 : (k * 7u) % 23 + 1;
            original.resize(std::min(original.size() + run, static_cast<std::size_t>(width)), k);
        }
        const Bytes unit = runPairUnit(original);
        std::vector<std::uint8_t> decoded(static_cast<std::size_t>(width), 0xFF);
        ASSERT_EQ(DeCompressLine(decoded.data(), unit.data(), width,
                                 static_cast<std::int32_t>(unit.size())),
                  static_cast<std::int32_t>(unit.size()))
            << width;
        EXPECT_EQ(Bytes(decoded.begin(), decoded.end()), original) << width;
    }

    ASSERT_EQ(DeCompressLine(record.data(), fillUnit(0x41).data(), 296, 8), 8);
    EXPECT_EQ(std::count(record.begin(), record.end(), 0x41), 296);

    const Bytes raw = recordOf("DIC 1");
    ASSERT_EQ(DeCompressLine(record.data(), rawUnit(raw).data(), 296, 300), 300);
    EXPECT_EQ(record, raw);
}

TEST(DeCompressLine, BadArgumentsHaveDefinedAnswers) {
    const Bytes unit = fillUnit(0);
    EXPECT_EQ(DeCompressLine(nullptr, unit.data(), 296, -5), 0);
    EXPECT_EQ(DeCompressLine(nullptr, nullptr, 296, 8), -1);
    EXPECT_EQ(DeCompressLine(nullptr, nullptr, 296, 0), 0);
}

// --- Records and their strings ----------------------------------------------------------------

TEST(SpotRecordString, CarriesEveryFieldWithAFullStop) {
    Record r = named("DIC 1");
    r.further[0] = 1.5f;
    r.further[1] = 2;
    r.further[2] = 3;
    r.cyan = 10;
    r.magenta = 20;
    r.yellow = 30;
    r.black = 40;
    r.integers[0] = 7;
    r.integers[1] = 8;
    r.integers[2] = -9;
    const Bytes b = recordBytes(r);
    const SpotRecord read = readSpotRecord(b.data(), b.size());
    EXPECT_EQ(read.name, "DIC 1");
    EXPECT_EQ(spotRecordString(read, 0),
              "1.500000,2.000000,3.000000,10.000000,20.000000,30.000000,40.000000,7,8,-9,0");
    EXPECT_THAT(spotRecordString(read, 41), ::testing::EndsWith(",-9,41"));
}

TEST(SpotRecord, NamesAndNarrowRecords) {
    // The default 8-bit encoding is ISO 8859-1: every byte is one character.
    Bytes b = recordBytes(named("Caf\xE9"));
    EXPECT_EQ(readSpotRecord(b.data(), b.size()).name, "Caf\xC3\xA9");
    // A name that fills its whole field has no NUL; it ends with the field.
    b = recordBytes(named(std::string(300, 'x')));
    EXPECT_EQ(readSpotRecord(b.data(), b.size()).name, std::string(256, 'x'));
    // Runs of ASCII and of wide characters, of every length about a word's, widen byte by byte.
    auto widened = [](const std::string& latin1) {
        std::string utf8;
        for (unsigned char c : latin1) {
            if (c < 0x80) {
                utf8 += static_cast<char>(c);
            } else {
                utf8 += static_cast<char>(0xC0 | (c >> 6));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return utf8;
    };
    for (std::size_t ascii : {0, 1, 7, 8, 9, 17}) {
        for (std::size_t wide : {1, 7, 8, 9, 16, 23}) {
            const std::string name = std::string(ascii, 'a') + std::string(wide, '\xE9') + "Z" +
                                     std::string(wide, '\x80') + std::string(ascii, '~');
            b = recordBytes(named(name));
            EXPECT_EQ(readSpotRecord(b.data(), b.size()).name, widened(name))
                << ascii << " ASCII and " << wide << " wide";
        }
    }
    // A record narrower than the layout reads what it has and zeros for the rest.
    b = recordBytes(named("AB", 50));
    const SpotRecord narrow = readSpotRecord(b.data(), 270);
    EXPECT_EQ(narrow.name, "AB");
    EXPECT_EQ(narrow.cyan, 0);
    EXPECT_EQ(readSpotRecord(b.data(), 1).name, "A");
}

TEST(SpotRecordString, Readers) {
    const std::string loaded = "1.0,2.0,3.0,10.5,20,30,40,7,8,9,12";
    ASSERT_TRUE(cmykOfSpotRecordString(loaded));
    EXPECT_DOUBLE_EQ(cmykOfSpotRecordString(loaded)->cyan, 10.5);
    EXPECT_DOUBLE_EQ(cmykOfSpotRecordString(loaded)->black, 40);
    EXPECT_EQ(listIndexOfSpotRecordString(loaded), 12);
    // Fewer than two fields is no colour at all; a short value reads its missing fields as 0.
    EXPECT_FALSE(cmykOfSpotRecordString("12.5"));
    EXPECT_FALSE(listIndexOfSpotRecordString(""));
    ASSERT_TRUE(cmykOfSpotRecordString("1,2,3,4,5"));
    EXPECT_DOUBLE_EQ(cmykOfSpotRecordString("1,2,3,4,5")->cyan, 4);
    EXPECT_DOUBLE_EQ(cmykOfSpotRecordString("1,2,3,4,5")->yellow, 0);
    EXPECT_EQ(listIndexOfSpotRecordString("1,2,3,4,5"), 0);
}

// --- Loading one file -------------------------------------------------------------------------

TEST_F(LibraryFolder, FileSizesAndResults) {
    EXPECT_EQ(load(write("empty.dat", libraryFile({}))), 256);
    EXPECT_THAT(sink.destination, IsEmpty());

    const std::string one = write("one.dat", libraryFile({rawUnit(recordOf("RAW"))}));
    EXPECT_EQ(std::filesystem::file_size(one), 556u);
    EXPECT_EQ(load(one), 552);
    EXPECT_TRUE(value("RAW"));

    const LibraryLoadTarget target{kSpotPlateKey, &sink};
    EXPECT_EQ(DeCompress(folder + "/missing.dat", 296, 556, "", true, target), 0);
    EXPECT_EQ(DeCompress(folder, 296, 4096, "", true, target), 0)
        << "a directory cannot be read as a library";
}

TEST_F(LibraryFolder, FillUnitGivesTheEmptyNameAndZeros) {
    EXPECT_EQ(load(write("fill.dat", libraryFile({fillUnit(0)}))), 552);
    ASSERT_TRUE(value(""));
    EXPECT_THAT(*value(""), StartsWith("0.000000,"));
    EXPECT_EQ(*value(""), "0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,0,0,0,0");
}

TEST_F(LibraryFolder, AllThreeCodingsInOneFile) {
    Record r = named("DIC 1");
    r.further[0] = 1.5f;
    r.further[1] = 2;
    r.further[2] = 3;
    r.cyan = 10;
    r.magenta = 20;
    r.yellow = 30;
    r.black = 40;
    r.integers[0] = 7;
    r.integers[1] = 8;
    r.integers[2] = 9;
    const std::string path =
        write("mixed.dat",
              libraryFile({rawUnit(recordBytes(r)), runPairUnit(recordOf("RUN")), fillUnit(0)}));
    EXPECT_EQ(load(path), 3 * 296 + 256);
    EXPECT_EQ(value("DIC 1"),
              "1.500000,2.000000,3.000000,10.000000,20.000000,30.000000,40.000000,7,8,9,0");
    EXPECT_THAT(value("RUN"), ::testing::Optional(::testing::EndsWith(",1")));
    EXPECT_THAT(value(""), ::testing::Optional(::testing::EndsWith(",2")));
    EXPECT_EQ(SpotColorTable::shared().listIndex(), 3);
}

TEST_F(LibraryFolder, ADamagedUnitStopsTheFileButKeepsWhatCameBefore) {
    struct Case {
        const char* what;
        std::vector<Bytes> rest;  // the units after the first, good one
    };
    const Case cases[] = {
        {"unknown mode word before a good unit",
         {unitWithMode(99, Bytes(298, 0)), rawUnit(recordOf("AFTER"))}},
        {"run pairs ending with the data", {runPairUnit({{66, 1}, {0, 200}}, false)}},
        {"raw unit cut short", {cut(rawUnit(recordOf("CUT")), 100)}},
        {"fill unit cut short", {cut(fillUnit(1), 5)}},
        {"a lone byte", {Bytes{16}}},
    };
    for (const Case& c : cases) {
        SpotColorTable::shared().resetForTesting();
        sink = {};
        std::vector<Bytes> units = {rawUnit(recordOf("FIRST"))};
        units.insert(units.end(), c.rest.begin(), c.rest.end());
        EXPECT_EQ(load(write("bad.dat", libraryFile(units))), -1) << c.what;
        EXPECT_EQ(SpotColorTable::shared().dictionary().size(), 1u) << c.what;
        EXPECT_TRUE(value("FIRST")) << c.what;
        EXPECT_THAT(sink.destinationNames(), ElementsAre("FIRST")) << c.what;
    }
}

TEST_F(LibraryFolder, UncodedRecords) {
    const Bytes a = recordOf("A"), b = recordOf("B");
    const LibraryLoadTarget target{kSpotPlateKey, &sink};
    const std::string whole = write("plain.dat", libraryFile({a, b}));
    EXPECT_EQ(DeCompress(whole, 296, 848, "", false, target), 2 * 296 + 256);
    // A last record shorter than the width stops with -1; the records before it stay.
    const std::string shortTail = write("tail.dat", libraryFile({a, cut(b, 100)}));
    SpotColorTable::shared().resetForTesting();
    EXPECT_EQ(DeCompress(shortTail, 296, 652, "", false, target), -1);
    EXPECT_EQ(SpotColorTable::shared().dictionary().size(), 1u);
    // A width of 0 never advances, so it is refused rather than looping.
    EXPECT_EQ(DeCompress(whole, 0, 848, "", false, target), -1);
}

TEST_F(LibraryFolder, ReportedSizeAgainstTheBytesInTheFile) {
    const std::string path =
        write("two.dat", libraryFile({rawUnit(recordOf("A")), rawUnit(recordOf("B"))}));
    const LibraryLoadTarget target{kSpotPlateKey, &sink};
    // A file shorter than its reported size is decoded from what it holds.
    EXPECT_EQ(DeCompress(path, 296, 100000, "", true, target), 2 * 296 + 256);
    // Only dataSize bytes are processed: the second unit is then cut off.
    SpotColorTable::shared().resetForTesting();
    EXPECT_EQ(DeCompress(path, 296, 556 + 100, "", true, target), -1);
    EXPECT_EQ(SpotColorTable::shared().dictionary().size(), 1u);
    // A record width beyond any library is refused before a buffer is made for it.
    EXPECT_EQ(DeCompress(path, kMaxRecordWidth + 1, 100000, "", true, target), -1);
}

// A file read in pieces gives what decoding all its bytes at once gives, whatever the size of
// the pieces: units across the pieces' edges, a run-pair unit longer than a piece, the header
// split, a short reported size, a unit cut off at the end, uncoded records.
TEST_F(LibraryFolder, ReadingInPiecesGivesTheWholeFilesAnswer) {
    std::vector<Bytes> units;
    for (int i = 0; i < 40; ++i) {
        Record r = named("C" + std::to_string(i), static_cast<float>(i));
        switch (i % 3) {
            case 0: units.push_back(rawUnit(recordBytes(r))); break;
            case 1: units.push_back(runPairUnit(recordBytes(r))); break;
            default: units.push_back(fillUnit(static_cast<std::uint8_t>(0x41 + i))); break;
        }
    }
    // Pairs of count 0 add nothing: this unit is far longer than a small piece.
    std::vector<std::pair<std::uint8_t, std::uint8_t>> slow(600, {0x5A, 0});
    slow.push_back({0x4C, 255});
    slow.push_back({0, 41});
    units.push_back(runPairUnit(slow));
    const Bytes whole = libraryFile(units);
    Bytes cutOff = whole;
    cutOff.resize(whole.size() - 3);
    const Bytes plain = libraryFile({recordOf("P1"), recordOf("P2"), cut(recordOf("P3"), 10)});

    struct Case {
        const char* what;
        const Bytes* bytes;
        std::uint32_t dataSize;
        bool compressed;
    } cases[] = {
        {"whole", &whole, static_cast<std::uint32_t>(whole.size()), true},
        {"reported size cuts a unit", &whole, 256 + 3000, true},
        {"only the header", &whole, 200, true},
        {"last unit cut off", &cutOff, static_cast<std::uint32_t>(cutOff.size()), true},
        {"uncoded, the last record short", &plain, static_cast<std::uint32_t>(plain.size()), false},
    };
    for (const Case& c : cases) {
        SpotColorTable::shared().resetForTesting();
        RecordingSink once;
        const std::int32_t expected =
            DeCompressData(c.bytes->data(), std::min<std::size_t>(c.bytes->size(), c.dataSize), 296,
                           c.compressed, LibraryLoadTarget{kSpotPlateKey, &once});
        const auto table = SpotColorTable::shared().dictionary();
        const std::string path = write("pieces.dat", *c.bytes);
        for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{300},
                                  std::size_t{4096}, kLibraryReadSize}) {
            SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
            SpotColorTable::shared().resetForTesting();
            sink = {};
            EXPECT_EQ(DeCompress(path, 296, c.dataSize, c.compressed,
                                 LibraryLoadTarget{kSpotPlateKey, &sink}, piece),
                      expected);
            EXPECT_EQ(sink.destinationNames(), once.destinationNames());
            EXPECT_EQ(SpotColorTable::shared().dictionary(), table);
        }
    }
}

TEST_F(LibraryFolder, AResultBeyondTheLargestNumberStopsThere) {
    // 2,048 fill units of the widest record the loader takes hold 2 GiB of records: more than
    // the result can count, so it stays at the largest number instead of turning negative.
    std::vector<Bytes> units(2048, fillUnit(0));
    const Bytes file = libraryFile(units);
    const LibraryLoadTarget target{kSpotPlateKey, nullptr};
    EXPECT_EQ(DeCompressData(file.data(), file.size(), kMaxRecordWidth, true, target),
              std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(SpotColorTable::shared().listIndex(), 2048);
    // One record short of it still counts exactly.
    units.pop_back();
    const Bytes smaller = libraryFile(units);
    EXPECT_EQ(DeCompressData(smaller.data(), smaller.size(), kMaxRecordWidth, true, target),
              2047 * static_cast<std::int64_t>(kMaxRecordWidth) + 256);
}

TEST_F(LibraryFolder, LibraryItemsGoToTheCombosOfThePlate) {
    Record r = named("DIC 7");
    r.cyan = 50;
    r.magenta = 25;
    r.yellow = 100;
    r.black = 0;
    const std::string path = write("items.dat", libraryFile({rawUnit(recordBytes(r))}));

    load(path, true);
    ASSERT_EQ(sink.destination.size(), 1u);
    ASSERT_EQ(sink.source.size(), 1u);
    const LibraryItem& item = sink.destination[0];
    EXPECT_EQ(item.plainText(), "     DIC 7");
    EXPECT_DOUBLE_EQ(item.cyanFraction(), 0.5);
    EXPECT_DOUBLE_EQ(item.magentaFraction(), 0.25);
    EXPECT_DOUBLE_EQ(item.yellowFraction(), 1.0);
    EXPECT_DOUBLE_EQ(item.blackFraction(), 0.0);

    sink = {};
    load(path, false);
    EXPECT_EQ(sink.destination.size(), 1u);
    EXPECT_THAT(sink.source, IsEmpty()) << "only the spot plate has a source combo box";

    // Without a sink only the table is filled.
    SpotColorTable::shared().resetForTesting();
    EXPECT_EQ(DeCompress(path, 296, 556, "", true, LibraryLoadTarget{kSpotPlateKey, nullptr}), 552);
    EXPECT_TRUE(value("DIC 7"));
}

// --- The loading pass -------------------------------------------------------------------------

TEST(LibraryLoadOrder, StandardLibrariesFirstThenTheList) {
    EXPECT_THAT(libraryLoadOrder("TOYO.dat\r\nDIC.dat\r\nmine.dat"),
                ElementsAre("DIC.dat", "TOYO.dat", "mine.dat"));
    EXPECT_THAT(libraryLoadOrder("b.dat\r\nPantone.dat\r\nb.dat\r\nTOYO.dat\r\nPantone.dat"),
                ElementsAre("TOYO.dat", "Pantone.dat", "b.dat", "b.dat"));
    // Exact names only, and "\n" alone separates nothing.
    EXPECT_THAT(libraryLoadOrder("dic.dat\r\nDIC.dat \r\nA.dat\nB.dat"),
                ElementsAre("dic.dat", "DIC.dat ", "A.dat\nB.dat"));
    // A name is a file of the folder, never a path out of it.
    EXPECT_THAT(libraryLoadOrder("../x.dat\r\nsub/y.dat\r\n.\r\n..\r\n.hidden.dat"),
                ElementsAre(".hidden.dat"));
    EXPECT_THAT(libraryLoadOrder(""), ElementsAre(""));
}

TEST_F(LibraryFolder, PassLoadsInOrderAndTheLaterValueWins) {
    Record dic = named("SAME", 10), toyo = named("SAME", 90);
    write("DIC.dat", libraryFile({rawUnit(recordBytes(dic)), rawUnit(recordOf("D2"))}));
    write("TOYO.dat", libraryFile({runPairUnit(recordBytes(toyo))}));
    write("mine.dat", libraryFile({fillUnit(0x4D)}));
    const std::map<std::string, std::string> options = {
        {std::string(kSpotColorDataFolderPathKey), folder},
        {std::string(kSpotColorDataFileListKey), "mine.dat\r\nTOYO.dat\r\nDIC.dat\r\nnone.dat"}};

    const auto results = loadSpotColorLibraries(options, LibraryLoadTarget{kSpotPlateKey, &sink});
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0].name, "DIC.dat");
    EXPECT_EQ(results[0].path, folder + "/DIC.dat");
    EXPECT_EQ(results[0].result, 2 * 296 + 256);
    EXPECT_EQ(results[2].name, "mine.dat");
    EXPECT_EQ(results[3].result, std::nullopt) << "a missing file is skipped";

    EXPECT_THAT(sink.destinationNames(), ElementsAre("SAME", "D2", "SAME", std::string(256, 'M')));
    EXPECT_EQ(sink.source.size(), 4u);
    // TOYO.dat came later: its value, and its list index (the position of its combo box item).
    EXPECT_EQ(cmykOfSpotRecordString(*value("SAME"))->cyan, 90);
    EXPECT_EQ(listIndexOfSpotRecordString(*value("SAME")), 2);
    EXPECT_EQ(listIndexOfSpotRecordString(*value(std::string(256, 'M'))), 3);
}

// Every name of a pass is read in one encoding, so two different byte strings are two colours:
// "Caf\xC3\xA9" and "Caf\xE9" once both read as "Café", and one of them could not be reached.
TEST_F(LibraryFolder, EveryNameOfAPassInOneEncoding) {
    write("DIC.dat", libraryFile({rawUnit(recordBytes(named("Caf\xC3\xA9", 10)))}));
    write("mine.dat", libraryFile({rawUnit(recordBytes(named("Caf\xE9", 20))),
                                   rawUnit(recordBytes(named("\x82\xA0", 30)))}));
    const std::string list = "DIC.dat\r\nmine.dat";
    struct Case {
        const char* encoding;  // the user default; null: not set
        std::vector<std::string> names;
    } cases[] = {
        {nullptr, {"Caf\xC3\x83\xC2\xA9", "Caf\xC3\xA9", "\xC2\x82\xC2\xA0"}},
        {"no such encoding", {"Caf\xC3\x83\xC2\xA9", "Caf\xC3\xA9", "\xC2\x82\xC2\xA0"}},
        {"UTF-8", {"Caf\xC3\xA9", "Caf\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD"}},
        {"SHIFT_JIS", {"Caf\xEF\xBE\x83\xEF\xBD\xA9", "Caf\xEF\xBF\xBD", "\xE3\x81\x82"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding ? c.encoding : "default");
        auto& defaults = kit::NSUserDefaults::standardUserDefaults();
        if (c.encoding) {
            defaults.setObject(kit::PropertyList(std::string(c.encoding)),
                               std::string(kit::kDefaultCStringEncodingKey));
        } else {
            defaults.removeObjectForKey(std::string(kit::kDefaultCStringEncodingKey));
        }
        SpotColorTable::shared().resetForTesting();
        sink = {};
        loadSpotColorLibraries(folder, list, LibraryLoadTarget{kSpotPlateKey, &sink});
        EXPECT_EQ(sink.destinationNames(), c.names);
        EXPECT_EQ(SpotColorTable::shared().dictionary().size(), 3u);
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(cmykOfSpotRecordString(value(c.names[i]).value_or(""))->cyan,
                      10.0 * static_cast<double>(i + 1))
                << "every colour is reached by its own name";
        }
    }
    kit::NSUserDefaults::standardUserDefaults().resetForTesting();
}

TEST_F(LibraryFolder, EachPassCountsFromZeroAndKeepsEarlierEntries) {
    write("a.dat", libraryFile({rawUnit(recordOf("A1")), rawUnit(recordOf("A2"))}));
    write("b.dat", libraryFile({rawUnit(recordOf("B1"))}));
    const LibraryLoadTarget target{"KW2CPressSimKSpot", &sink};
    loadSpotColorLibraries(folder, std::string("a.dat"), target);
    loadSpotColorLibraries(folder, std::string("b.dat"), target);
    EXPECT_EQ(listIndexOfSpotRecordString(*value("B1")), 0);
    EXPECT_EQ(listIndexOfSpotRecordString(*value("A2")), 1);
    EXPECT_EQ(SpotColorTable::shared().dictionary().size(), 3u);
    EXPECT_THAT(sink.source, IsEmpty());
}

TEST_F(LibraryFolder, PassesThatLoadNothing) {
    write("DIC.dat", libraryFile({rawUnit(recordOf("D"))}));
    const LibraryLoadTarget target{kSpotPlateKey, &sink};
    // No folder entry: nothing, not even the file list is looked at.
    EXPECT_THAT(loadSpotColorLibraries(std::nullopt, std::string("DIC.dat"), target), IsEmpty());
    // Folder and list both "" (as the pane sends them): the only path is "/", a directory.
    const auto results = loadSpotColorLibraries(std::string(), std::string(), target);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].path, "/");
    EXPECT_EQ(results[0].result, std::nullopt);
    // A folder without a file list: the list counts as empty, so only the folder itself is tried.
    const auto folderOnly = loadSpotColorLibraries(
        std::map<std::string, std::string>{{std::string(kSpotColorDataFolderPathKey), folder}},
        target);
    ASSERT_EQ(folderOnly.size(), 1u);
    EXPECT_EQ(folderOnly[0].path, folder + "/");
    EXPECT_EQ(folderOnly[0].result, std::nullopt);
    // A name that would lead out of the folder is never loaded.
    const std::string sub = folder + "/sub";
    std::filesystem::create_directory(sub);
    EXPECT_THAT(loadSpotColorLibraries(sub, std::string("../DIC.dat"), target), IsEmpty());
    EXPECT_THAT(sink.destination, IsEmpty());
    EXPECT_FALSE(SpotColorTable::shared().exists());
}

TEST_F(LibraryFolder, FilesThatAreSkipped) {
    const LibraryLoadTarget target{kSpotPlateKey, &sink};
    EXPECT_EQ(getSpotColorDataFromFile(std::nullopt, true, target), std::nullopt);
    EXPECT_EQ(getSpotColorDataFromFile(folder, true, target), std::nullopt);
    // A FIFO would block a reader; only regular files are libraries.
    const std::string fifo = folder + "/fifo.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(getSpotColorDataFromFile(fifo, true, target), std::nullopt);
    EXPECT_EQ(DeCompress(fifo, 296, 1000, "", true, target), 0);
    // A file of 2 GiB or more is skipped (a sparse file: nothing is written or read).
    const std::string huge = write("huge.dat", libraryFile({rawUnit(recordOf("H"))}));
    ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(kMaxLibraryFileSize)), 0);
    EXPECT_EQ(getSpotColorDataFromFile(huge, true, target), std::nullopt);
    EXPECT_THAT(sink.destination, IsEmpty());
}

// The table answers as a plain map would: names written again in their order, backwards and at
// random, within one pass and across passes; values that grow and shrink and change between text
// and loaded numbers, often enough that the room they give up is written afresh; an empty name
// and a name longer than a record's field.
TEST(SpotColorTable, AnswersAsAPlainMapWhateverTheOrderOfWrites) {
    SpotColorTable& t = SpotColorTable::shared();
    t.resetForTesting();
    std::map<std::string, std::string> model;
    std::uint32_t seed = 1;
    auto random = [&] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    constexpr int kNames = 3000;
    for (int round = 0; round < 6; ++round) {
        for (int k = 0; k < kNames; ++k) {
            const int i = round % 3 == 0   ? k
                          : round % 3 == 1 ? kNames - 1 - k
                                           : static_cast<int>(random() % kNames);
            const std::string name = i == 0   ? std::string()
                                     : i == 1 ? std::string(700, 'L')
                                              : "N" + std::to_string(i);
            if (random() % 2 == 0) {
                SpotRecordNumbers numbers;
                numbers.floats[3] = static_cast<float>(i) * 0.5f;
                numbers.integers[2] = -i;
                numbers.listIndex = round * kNames + k;
                t.setRecord(name, numbers);
                char buf[kSpotRecordStringBuffer];
                model[name].assign(buf, writeSpotRecordString(buf, numbers));
            } else {
                // Mostly longer each round than any before, so that room is given up.
                const std::size_t length =
                    random() % 4 == 0 ? random() % 20 : 30 * (round + 1) + random() % 30;
                const std::string value(length, static_cast<char>('a' + round));
                t.setValue(name, value);
                model[name] = value;
            }
        }
        ASSERT_EQ(t.count(), model.size()) << "round " << round;
    }
    EXPECT_EQ(t.dictionary(), model);
    for (const auto& [name, value] : model) {
        EXPECT_EQ(t.valueForName(name), value) << name;
    }
    EXPECT_FALSE(t.containsName("N" + std::to_string(kNames)));
    t.resetForTesting();
}

TEST(SpotColorTable, LifecycleOfTheProcessWideTable) {
    SpotColorTable& t = SpotColorTable::shared();
    t.resetForTesting();
    EXPECT_FALSE(t.exists());
    EXPECT_FALSE(t.valueForName("A"));
    EXPECT_TRUE(t.dictionary().empty());
    t.createIfNeeded();
    EXPECT_TRUE(t.exists());
    t.setValue("A", "1");
    t.createIfNeeded();
    EXPECT_EQ(t.valueForName("A"), "1") << "creating again keeps the table";
    t.replaceWith({{"B", "2"}});
    EXPECT_FALSE(t.containsName("A"));
    EXPECT_TRUE(t.containsName("B"));
    t.setListIndex(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(t.takeListIndex(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(t.listIndex(), std::numeric_limits<std::int32_t>::min());
    t.resetForTesting();
    EXPECT_FALSE(t.exists());
    EXPECT_EQ(t.listIndex(), 0);
}

}  // namespace
