/*
 * Tests reading and writing property lists as XML and as binary data, from memory and from files.
 * The inputs are XML texts or small binary lists put together byte by byte; they go through
 * propertyListWithData or the file functions, and the results are compared as PropertyList values.
 * A refusal shows as an empty optional or a false return, and several tests check the error text
 * as well. The last test holds the two XML readers against each other: the direct one may decline
 * a text, but what it does read must equal the tree's result. Tests that touch files work in a
 * TempDir of their own.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "kit/foundation/PropertyList.h"
#include "kit/foundation/PropertyListReaders.h"
#include "tests/kit/foundation/TempDir.h"

using namespace kit;

namespace {

// Holds a value of each kind. Other tests reuse it: cut at 200 bytes it ends inside the first
// string, and the direct reader must manage the whole of it, DOCTYPE included.
const char* const kXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>name</key><string>a &amp; b</string>
	<key>count</key><integer>-3</integer>
	<key>ratio</key><real>0.25</real>
	<key>on</key><true/>
	<key>when</key><date>2001-01-02T00:00:00Z</date>
	<key>bytes</key><data>AAEC</data>
	<key>list</key><array><string>x</string><dict/></array>
</dict>
</plist>
)";

TEST(PropertyList, ReadsEveryKindFromXml) {
    auto p = propertyListWithData(kXml, std::strlen(kXml));
    ASSERT_TRUE(p && p->isDictionary());
    EXPECT_EQ(*p->objectForKey("name")->string(), "a & b");
    EXPECT_EQ(*p->objectForKey("count")->integer(), -3);
    EXPECT_DOUBLE_EQ(*p->objectForKey("ratio")->real(), 0.25);
    EXPECT_TRUE(*p->objectForKey("on")->boolean());
    // Dates count seconds from the start of 2001 in UTC, so one day later is 86400.
    EXPECT_DOUBLE_EQ(p->objectForKey("when")->date()->secondsSinceReferenceDate, 86400.0);
    EXPECT_EQ(*p->objectForKey("bytes")->data(), (NSData{0, 1, 2}));
    const NSArray& list = *p->objectForKey("list")->array();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[1].isDictionary());
    EXPECT_EQ(p->objectForKey("missing"), nullptr);
}

TEST(PropertyList, WrittenTextReadsBackEqual) {
    // To come back equal, the text must escape "<&>", give 1.0 / 3 enough digits to restore the
    // same double, pad the base64 of four bytes, and keep empty containers.
    NSDictionary d{{"s", PropertyList("<&>")},
                   {"i", PropertyList(std::int64_t{-9})},
                   {"r", PropertyList(1.0 / 3)},
                   {"b", PropertyList(false)},
                   {"t", PropertyList(NSDate{3600})},
                   {"d", PropertyList(NSData{255, 0, 7, 9})},
                   {"a", PropertyList(NSArray{PropertyList("x"), PropertyList(NSArray{})})},
                   {"e", PropertyList(NSDictionary{})}};
    const PropertyList original(d);
    const std::string text = xmlPropertyList(original).value();
    auto back = propertyListWithData(text.data(), text.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, original);
}

TEST(PropertyList, RealsIgnoreTheProcessLocale) {
    // The call both asks for the locale and switches the whole process to it; on failure it
    // returns null and leaves the locale as it was.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no decimal-comma locale";
    const PropertyList original(NSDictionary{{"r", PropertyList(2.5)}});
    const std::string text = xmlPropertyList(original).value();
    auto back = propertyListWithData(text.data(), text.size());
    // The locale goes back before the checks, since a failed ASSERT returns from the test and
    // would leave the decimal comma to later tests.
    std::setlocale(LC_ALL, "C");
    EXPECT_NE(text.find("<real>2.5</real>"), std::string::npos);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, original);
}

TEST(PropertyList, ReadsBinaryPropertyLists) {
    // bplist00 holding the dictionary { "k" = 5 }.
    const unsigned char bin[] = {'b',  'p',  'l', 'i',  's',  't',  '0',  '0',  0xD1, 0x01,
                                 0x02, 0x51, 'k', 0x10, 0x05, 0x08, 0x0B, 0x0D, 0,    0,
                                 0,    0,    0,   0,    1,    1,    0,    0,    0,    0,
                                 0,    0,    0,   3,    0,    0,    0,    0,    0,    0,
                                 0,    0,    0,   0,    0,    0,    0,    0,    0,    0x0F};
    // The root at offset 8 is 0xD1, a dictionary of one pair, followed by key reference 1 and
    // value reference 2. Object 1 at 11 is 0x51 'k', a string of one byte; object 2 at 13 is 0x10
    // 0x05, a one-byte integer. The offsets 8, 11 and 13 form the table at 15 (0x0F), and the
    // 32-byte trailer gives the widths, the object count 3, the root 0 and the table's position.
    auto p = propertyListWithData(bin, sizeof bin);
    ASSERT_TRUE(p && p->isDictionary());
    EXPECT_EQ(*p->objectForKey("k")->integer(), 5);
}

// A binary list of arrays, object i naming object i + 1 twice (or, with a cycle, object 0);
// the last object is the integer 0.
std::string sharedArrays(int levels, bool cycle) {
    std::string b = "bplist00";
    // An offset is one byte here, so the list must stay short: with 30 levels the integer lies at
    // 8 + 30 * 3 = 98 and the table at 100.
    std::vector<unsigned char> offsets;
    for (int i = 0; i < levels; ++i) {
        offsets.push_back(static_cast<unsigned char>(b.size()));
        const char next = static_cast<char>(cycle ? 0 : i + 1);
        // 0xA2 marks an array of two; both entries name the same object, so each level doubles the
        // size of the expanded value.
        b += {'\xA2', next, next};
    }
    offsets.push_back(static_cast<unsigned char>(b.size()));
    b += {'\x10', '\x00'};
    const auto table = static_cast<unsigned char>(b.size());
    b.append(offsets.begin(), offsets.end());
    // The trailer's numbers are big-endian, so a small count or position sits in the last of its
    // eight bytes. Bytes 16 to 23 stay zero and so name object 0 as the root.
    std::string trailer(32, '\0');
    trailer[6] = 1;                                   // offset size
    trailer[7] = 1;                                   // reference size
    trailer[15] = static_cast<char>(offsets.size());  // object count
    trailer[31] = static_cast<char>(table);           // offset table position
    return b + trailer;
}

TEST(PropertyList, SharedOrCyclicBinaryObjectsAreBounded) {
    // Sharing alone is allowed: three levels expand to 2^3 = 8 integers and must still read.
    const std::string small = sharedArrays(3, false);
    auto p = propertyListWithData(small.data(), small.size());
    ASSERT_TRUE(p && p->isArray());
    EXPECT_EQ(p->array()->size(), 2u);
    // Thirty levels of sharing would read as 2^30 objects; a cycle never ends.
    for (bool cycle : {false, true}) {
        // Either list is only 163 bytes long, so the size of the input gives no hint of the work;
        // the reader needs a bound of its own on what it expands.
        const std::string big = sharedArrays(30, cycle);
        EXPECT_FALSE(propertyListWithData(big.data(), big.size())) << (cycle ? "cycle" : "shared");
    }
}

// A binary list of the given objects (object 0 is the root), with one-byte offsets and
// references.
std::string binaryList(const std::vector<std::string>& objects) {
    std::string b = "bplist00";
    std::string offsets;
    for (const auto& o : objects) {
        // Recorded before the object is added, so that it names the object's first byte. One byte
        // holds positions up to 255, so the objects together must stay small.
        offsets += static_cast<char>(b.size());
        b += o;
    }
    const auto table = static_cast<char>(b.size());
    std::string trailer(32, '\0');
    trailer[6] = 1;
    trailer[7] = 1;
    trailer[15] = static_cast<char>(objects.size());
    trailer[31] = table;
    return b + offsets + trailer;
}

TEST(PropertyList, DamagedBinaryListsGiveNothing) {
    using namespace std::string_literals;
    // The well-formed list these are damaged from: { "k" = "v" }.
    const std::string good = binaryList({"\xD1\x01\x02"s, "\x51k"s, "\x51v"s});
    // With the undamaged list known to read, each refusal below comes from what its row changes.
    ASSERT_TRUE(propertyListWithData(good.data(), good.size()));

    // In the row for the long string, 0x5F says that the length follows as an integer, and 0x10
    // 0x7F makes it 127, more than the bytes left in the file; in the next row 'k' stands where
    // that integer should be. Reference 7 names no object, as there are only three.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a key that is no string", binaryList({"\xD1\x01\x02"s, "\x10\x05"s, "\x51v"s})},
        {"a key that is a dictionary", binaryList({"\xD1\x01\x02"s, "\xD0"s, "\x51v"s})},
        {"a reference past the objects", binaryList({"\xD1\x01\x07"s, "\x51k"s, "\x51v"s})},
        {"a string longer than the file",
         binaryList({"\xD1\x01\x02"s, "\x5F\x10\x7Fk"s, "\x51v"s})},
        {"a length that is no integer", binaryList({"\xD1\x01\x02"s, "\x5Fk"s, "\x51v"s})},
        {"an unknown marker", binaryList({"\xD1\x01\x02"s, "\x51k"s, "\x70"s})},
        {"the trailer cut off", good.substr(0, good.size() - 1)},
        {"only the header", "bplist00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(propertyListWithData(c.bytes.data(), c.bytes.size()));
    }

    // A string holding a NUL byte is no damage: it reads whole.
    const std::string nul = binaryList({"\xD1\x01\x02"s, "\x51k"s,
                                        "\x53"
                                        "a\0b"s});
    auto p = propertyListWithData(nul.data(), nul.size());
    ASSERT_TRUE(p);
    EXPECT_EQ(*p->objectForKey("k")->string(), "a\0b"s);
}

TEST(PropertyList, DamagedOrWrongFilesGiveNothing) {
    TempDir dir;
    // The rows are of two sorts. Some are damaged; others, such as the array and the string, are
    // sound lists whose root is no dictionary, which this function refuses as well.
    const struct {
        const char* file;
        std::string content;
    } cases[] = {
        {"empty.plist", ""},
        {"cut.plist", std::string(kXml).substr(0, 200)},
        {"garbage.plist", "\x01\x02 not a plist"},
        {"badbinary.plist", "bplist00\xff\xff\xff"},
        {"array.plist", "<plist><array><string>a</string></array></plist>"},
        {"string.plist", "<plist><string>a</string></plist>"},
        {"twovalues.plist", "<plist><dict/><dict/></plist>"},
        {"keyless.plist", "<plist><dict><string>a</string></dict></plist>"},
        {"badreal.plist", "<plist><dict><key>r</key><real>2,5</real></dict></plist>"},
        {"binaryarray.plist", binaryList({std::string("\xA1\x01", 2), "\x51x"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        dir.write(c.file, c.content);
        EXPECT_FALSE(dictionaryWithContentsOfFile(dir.path(c.file)));
    }
    EXPECT_FALSE(dictionaryWithContentsOfFile(dir.path("missing.plist")));
    EXPECT_FALSE(dictionaryWithContentsOfFile(dir.path("")));  // a folder, not a file
    // Read as arrays, these two files succeed, which shows that the loop refused them for the kind
    // of their root alone.
    EXPECT_TRUE(arrayWithContentsOfFile(dir.path("array.plist")));
    EXPECT_TRUE(arrayWithContentsOfFile(dir.path("binaryarray.plist")));

    // A file that cannot be read (the superuser reads every file, so only others can check).
    dir.write("locked.plist", "<plist><dict/></plist>");
    // Read once while it is allowed, so that the refusal below can only come from the permissions.
    ASSERT_TRUE(dictionaryWithContentsOfFile(dir.path("locked.plist")));
    if (::geteuid() != 0) {
        std::filesystem::permissions(dir.path("locked.plist"), std::filesystem::perms::none);
        EXPECT_FALSE(dictionaryWithContentsOfFile(dir.path("locked.plist")));
    }
}

TEST(PropertyList, AtomicWriteReplacesTheFileWhole) {
    TempDir dir;
    const std::string path = dir.path("out.plist");
    dir.write("out.plist", "old");
    const PropertyList v(NSDictionary{{"k", PropertyList("v")}});
    ASSERT_TRUE(writePropertyListToFile(v, path, true));
    auto back = dictionaryWithContentsOfFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back->at("k").string(), "v");
    // Nothing is left behind beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path("")),
                            std::filesystem::directory_iterator()),
              1);
    // Comes after the count of entries above, since it adds a second file to the folder.
    EXPECT_TRUE(writePropertyListToFile(v, dir.path("plain.plist"), false));
    EXPECT_FALSE(writePropertyListToFile(v, dir.path("no/such/folder.plist"), true));
    EXPECT_FALSE(writePropertyListToFile(v, dir.path("no/such/folder.plist"), false));
}

// The value of <key>v</key> in a dictionary of XML text.
std::optional<PropertyList> xmlValue(const std::string& inner) {
    const std::string text = "<plist><dict><key>v</key>" + inner + "</dict></plist>";
    auto p = propertyListWithData(text.data(), text.size());
    if (!p || !p->objectForKey("v")) return std::nullopt;
    // Returned as a copy, because the pointer leads into p, which ends with this call.
    return *p->objectForKey("v");
}

TEST(PropertyList, KeepsEveryCharacterOfStringsAndKeys) {
    for (const std::string text : {" ", "  ", "\n", "\t \n", " a ", "\r"}) {
        SCOPED_TRACE(text);
        // The text serves as both key and value. For "\r" the writer needs a character reference,
        // because an XML reader turns a bare carriage return into a line feed.
        NSDictionary d{{text, PropertyList(text)}, {"", PropertyList("empty key")}};
        const PropertyList original(d);
        const std::string xml = xmlPropertyList(original).value();
        auto back = propertyListWithData(xml.data(), xml.size());
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, original);
    }
    // As written by hand: keys of white space alone are keys of their own.
    const char* const hand =
        "<plist><dict><key> </key><string> </string><key>  </key><string>\t</string>"
        "<key>e</key><string></string></dict></plist>";
    auto p = propertyListWithData(hand, std::strlen(hand));
    ASSERT_TRUE(p);
    // A reader that trimmed its keys would merge the one of one space with the one of two and
    // leave two members.
    EXPECT_EQ(p->dictionary()->size(), 3u);
    EXPECT_EQ(*p->objectForKey(" ")->string(), " ");
    EXPECT_EQ(*p->objectForKey("  ")->string(), "\t");
    EXPECT_EQ(*p->objectForKey("e")->string(), "");
    // White space around elements is still no content.
    EXPECT_TRUE(xmlValue("<true> </true>"));
    EXPECT_FALSE(xmlValue("<true>x</true>"));
}

TEST(PropertyList, RefusesToWriteWhatXmlCannotCarry) {
    using namespace std::string_literals;
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"NUL", "a\0b"s},
        {"a control character", "a\x01"},
        {"escape", "\x1B[0m"},
        {"a byte that is no UTF-8", "caf\xE9"},
        {"a cut sequence", "\xE6\x97"},
        {"U+FFFF", "\xEF\xBF\xBF"},
        {"U+FFFE", "\xEF\xBF\xBE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // The same text is tried as a value, as a key and two arrays deep. The message must tell a
        // string from a key, and the last call shows that the error argument may be left out.
        EXPECT_FALSE(xmlPropertyList(PropertyList(c.text), &error));
        EXPECT_NE(error.find("the string \""), std::string::npos) << error;
        EXPECT_FALSE(
            xmlPropertyList(PropertyList(NSDictionary{{c.text, PropertyList(1)}}), &error));
        EXPECT_NE(error.find("the key \""), std::string::npos) << error;
        EXPECT_FALSE(xmlPropertyList(PropertyList(NSArray{PropertyList(NSArray{c.text})})));
    }
    // What XML can carry reads back exactly, DEL and characters past U+FFFF included.
    const std::string fine = "tab\t, line\n, return\r, del\x7F, \xEF\xBF\xBD, \xF0\x9F\x8E\xA8";
    const std::string xml = xmlPropertyList(PropertyList(NSArray{fine})).value();
    auto back = propertyListWithData(xml.data(), xml.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, PropertyList(NSArray{fine}));

    // A file is not written (nor an old one replaced) when the value cannot be.
    TempDir dir;
    dir.write("old.plist", "old");
    EXPECT_FALSE(
        writePropertyListToFile(PropertyList(NSArray{"\x02"}), dir.path("old.plist"), true));
    // Read as plain bytes, because "old" is no property list.
    std::ifstream in(dir.path("old.plist"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

TEST(PropertyList, IntegersSpanTheSignedAndUnsignedRanges) {
    // The rows stand on both sides of each limit: 2^63 - 1 is the last signed value, 2^63 to 2^64
    // - 1 are held as unsigned, and 2^64 and -2^63 - 1 are refused, not rounded or wrapped. An
    // empty value in a row means a refusal.
    const struct {
        const char* text;
        std::optional<PropertyList> value;
    } cases[] = {
        {"9223372036854775807", PropertyList(std::int64_t{9223372036854775807})},
        {"-9223372036854775808", PropertyList(std::numeric_limits<std::int64_t>::min())},
        {"9223372036854775808", PropertyList(std::uint64_t{9223372036854775808u})},
        {"18446744073709551615", PropertyList(std::uint64_t{18446744073709551615u})},
        {"0xFFFFFFFFFFFFFFFF", PropertyList(std::uint64_t{18446744073709551615u})},
        {" 12 ", PropertyList(12)},
        {"18446744073709551616", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = xmlValue(std::string("<integer>") + c.text + "</integer>");
        // A mismatch ends the test here, so further down either both sides hold a value or neither
        // does.
        ASSERT_EQ(v.has_value(), c.value.has_value());
        if (!v) continue;
        EXPECT_EQ(*v, *c.value);
        EXPECT_TRUE(v->isInteger());
    }
    // A large unsigned value is no signed one, and is written back as it was read.
    const PropertyList big(std::uint64_t{18446744073709551615u});
    // integer() answers null for a number above the signed range, so a caller that wants such
    // numbers must ask largeUnsignedInteger() as well.
    EXPECT_EQ(big.integer(), nullptr);
    EXPECT_EQ(*big.largeUnsignedInteger(), 18446744073709551615u);
    // Equality goes by the number and not by the type it was built from.
    EXPECT_EQ(PropertyList(std::uint64_t{5}), PropertyList(5));
    const std::string xml = xmlPropertyList(big).value();
    EXPECT_NE(xml.find("<integer>18446744073709551615</integer>"), std::string::npos);
}

TEST(PropertyList, BinaryIntegersOfEveryWidth) {
    using namespace std::string_literals;
    const std::string ones8(8, '\xFF');
    // The low half of the marker is a power of two: 0x10 is followed by 1 byte, 0x12 by 4, 0x13 by
    // 8 and 0x14 by 16. One and four bytes are unsigned, so 0xFF is 255, while eight bytes of 0xFF
    // are -1. Sixteen bytes are read only if the value fits 64 bits, signed or unsigned: a high
    // half of 1 over zeros is 2^64, and a high half of ones over 0x7F and seven 0xFF is -2^63 - 1,
    // both out of range.
    const struct {
        const char* what;
        std::string object;
        std::optional<PropertyList> value;
    } cases[] = {
        {"one byte", "\x10\xFF"s, PropertyList(255)},
        {"four bytes", "\x12\xFF\xFF\xFF\xFF"s, PropertyList(std::int64_t{4294967295})},
        {"eight bytes are signed", "\x13"s + ones8, PropertyList(-1)},
        {"sixteen bytes, 2^64-1", "\x14"s + std::string(8, '\0') + ones8,
         PropertyList(std::uint64_t{18446744073709551615u})},
        {"sixteen bytes, 2^63", "\x14"s + std::string(8, '\0') + "\x80" + std::string(7, '\0'),
         PropertyList(std::uint64_t{9223372036854775808u})},
        {"sixteen bytes, -1", "\x14"s + ones8 + ones8, PropertyList(-1)},
        {"sixteen bytes, 2^64", "\x14"s + std::string(7, '\0') + "\x01" + std::string(8, '\0'),
         std::nullopt},
        {"sixteen bytes, below -2^63", "\x14"s + ones8 + "\x7F" + std::string(7, '\xFF'),
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string list = binaryList({"\xA1\x01"s, c.object});
        const auto p = propertyListWithData(list.data(), list.size());
        ASSERT_EQ(p.has_value(), c.value.has_value());
        if (p) {
            EXPECT_EQ(p->array()->at(0), *c.value);
        }
    }
}

TEST(PropertyList, DatesInTheirShortForms) {
    const double day = 86400;
    // Parts left out count as their first value, so "2001Z" is 0 and "2001-02Z" is the 31 days of
    // January. The leap day of 2000 lies before the reference date: 31 + 28 days of that year
    // precede it, which leaves 366 - 59 = 307 days, counted as negative. Refused are, among
    // others, days that do not exist, a missing Z and a month of one digit.
    const struct {
        const char* text;
        std::optional<double> seconds;
    } cases[] = {
        {"2001-02-03T04:05:06Z", (31 + 2) * day + 4 * 3600 + 5 * 60 + 6},
        {"2001-02-03T04:05Z", (31 + 2) * day + 4 * 3600 + 5 * 60},
        {"2001-02-03T04Z", (31 + 2) * day + 4 * 3600},
        {"2001-02-03Z", (31 + 2) * day},
        {"2001-02Z", 31 * day},
        {"2001Z", 0},
        {"2000-02-29Z", -(366 - 31 - 28) * day},
        {"2001-02-29Z", std::nullopt},
        {"2001-04-31Z", std::nullopt},
        {"2001-02-03", std::nullopt},
        {"2001-2-03Z", std::nullopt},
        {"2001-02-03T04:Z", std::nullopt},
        {"2001-02-03 04:05:06Z", std::nullopt},
        {"Z", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = xmlValue(std::string("<date>") + c.text + "</date>");
        ASSERT_EQ(v.has_value(), c.seconds.has_value());
        if (v) {
            EXPECT_DOUBLE_EQ(v->date()->secondsSinceReferenceDate, *c.seconds);
        }
    }
}

TEST(PropertyList, FilesThatAreNoRegularFilesAreRefusedWithTheReason) {
    TempDir dir;
    dir.write("list.plist", "<plist><array/></plist>");
    dir.write("damaged.plist", "<plist><dict>");
    ASSERT_EQ(::mkfifo(dir.path("fifo.plist").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.path("folder.plist"));
    { std::ofstream big(dir.path("big.plist")); }
    // One byte more than 64 MiB, reached by resizing so that the test writes no content; the
    // stream in the block above is closed by then.
    std::filesystem::resize_file(dir.path("big.plist"), std::uintmax_t{64} * 1024 * 1024 + 1);
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"fifo.plist", "is not a regular file"},  // and at once: a FIFO must never hang the reader
        {"folder.plist", "is a folder"},
        {"big.plist", "is too large"},
        {"missing.plist", "No such file or directory"},
        {"damaged.plist", "not a property list"},
        {"list.plist", "the property list holds no dictionary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        EXPECT_FALSE(dictionaryWithContentsOfFile(dir.path(c.file), &error));
        // rfind from position 0 can match only at the start, so this asks whether the message
        // begins with the reason; more text may follow it.
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
    }
    std::string error;
    EXPECT_TRUE(arrayWithContentsOfFile(dir.path("list.plist"), &error));
    EXPECT_FALSE(arrayWithContentsOfFile(dir.path(""), &error));
    if (::geteuid() != 0) {
        std::filesystem::permissions(dir.path("list.plist"), std::filesystem::perms::none);
        EXPECT_FALSE(propertyListWithContentsOfFile(dir.path("list.plist"), &error));
        EXPECT_EQ(error, "Permission denied");
    }
}

// Plain lists are read straight from their bytes; everything else through the XML library's
// tree. Both must give the same values wherever the direct reader reads at all.
TEST(PropertyList, TheDirectReaderAgreesWithTheTreeOrDeclines) {
    // A false in the last field does not mean that the text is bad: comments and CDATA are
    // well-formed XML that the direct reader leaves to the tree.
    const struct {
        const char* what;
        std::string xml;
        bool direct;  // whether the direct reader reads it
    } cases[] = {
        {"every kind", kXml, true},
        {"a bare root", "<dict><key>a</key><string>b</string></dict>", true},
        {"entities and references",
         "<plist><string>&lt;&amp;&gt;&quot;&apos;&#233;&#x1F3A8;</string></plist>", true},
        {"line ends", "<plist><string>a\r\nb\rc&#13;</string></plist>", true},
        {"white space kept", "<plist><dict><key> </key><string>\t</string></dict></plist>", true},
        {"empty elements", "<plist><array><string/><dict/><array/><false/></array></plist>", true},
        {"a key in an array", "<plist><array><key/></array></plist>", false},
        {"a byte order mark", "\xEF\xBB\xBF<plist><true/></plist>", true},
        {"spaces in tags", "<plist version='1.0' ><array ><integer >1</integer ></array></plist >",
         true},
        {"a comment", "<plist><!-- c --><true/></plist>", false},
        {"CDATA", "<plist><string><![CDATA[<a>]]></string></plist>", false},
        {"another encoding",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><string>\xE9</string></plist>",
         false},
        {"a NUL reference", "<plist><string>a&#0;b</string></plist>", false},
        {"an unknown entity", "<plist><string>&nbsp;</string></plist>", false},
        {"an internal subset",
         "<!DOCTYPE plist [<!ENTITY e \"x\">]><plist><string>&e;</string></plist>", false},
        {"an attribute inside", "<plist><string a=\"1\">x</string></plist>", false},
        {"a mismatched end", "<plist><string>x</strin></plist>", false},
        {"text between elements", "<plist><array>x<true/></array></plist>", false},
        {"two roots", "<plist><true/></plist><plist/>", false},
        {"a NUL byte", std::string("<plist><string>a\0b</string></plist>", 34), false},
        {"a NUL byte in a DOCTYPE's quoted text",
         std::string("<!DOCTYPE plist PUBLIC \"-//E\0 \"x.dtd\"><plist><true/></plist>", 60),
         false},
        {"keys and strings decoded or not, keys given twice",
         "<plist><dict><key>a&amp;b</key><string>x</string><key>c</key><string>y&lt;z</string>"
         "<key>a&amp;b</key><string>w</string><key>d\r\n</key><string/><key>c</key>"
         "<dict><key>f</key><string>g\rh</string></dict><key>e</key><array><string>q</string>"
         "</array></dict></plist>",
         true},
        {"arrays in arrays",
         "<plist><array><array><integer>1</integer><array><true/></array>"
         "<integer>2</integer></array><string>x</string></array></plist>",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto direct = detail::xmlPropertyListReadDirectly(c.xml.data(), c.xml.size());
        const auto tree = detail::xmlPropertyListReadThroughTree(c.xml.data(), c.xml.size());
        EXPECT_EQ(direct.has_value(), c.direct);
        if (direct) {
            ASSERT_TRUE(tree);
            EXPECT_EQ(*direct, *tree);
        }
        // The public reader must give the tree's answer in each row, a refusal included, whether
        // the direct reader took the text or declined it.
        const auto read = propertyListWithData(c.xml.data(), c.xml.size());
        ASSERT_EQ(read.has_value(), tree.has_value());
        if (read) {
            EXPECT_EQ(*read, *tree);
        }
    }
    // The members of the dictionary above, as both readers must give them.
    const std::string xml = cases[std::size(cases) - 2].xml;
    const auto read = detail::xmlPropertyListReadDirectly(xml.data(), xml.size());
    ASSERT_TRUE(read && read->isDictionary());
    // The later value of a repeated key wins: "a&b" goes from "x" to "w", and "c" from a string to
    // a dictionary. Line ends are normalised in keys and strings alike, so "d\r\n" becomes "d\n"
    // and "g\rh" becomes "g\nh".
    const NSDictionary expected{
        {"a&b", "w"},
        {"c", NSDictionary{{"f", "g\nh"}}},
        {"d\n", ""},
        {"e", NSArray{"q"}},
    };
    EXPECT_EQ(*read->dictionary(), expected);
}

}  // namespace
