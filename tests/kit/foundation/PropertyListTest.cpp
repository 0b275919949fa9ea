#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "kit/foundation/PropertyList.h"
#include "tests/kit/foundation/TempDir.h"

using namespace kit;

namespace {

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
    EXPECT_DOUBLE_EQ(p->objectForKey("when")->date()->secondsSinceReferenceDate, 86400.0);
    EXPECT_EQ(*p->objectForKey("bytes")->data(), (NSData{0, 1, 2}));
    const NSArray& list = *p->objectForKey("list")->array();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[1].isDictionary());
    EXPECT_EQ(p->objectForKey("missing"), nullptr);
}

TEST(PropertyList, WrittenTextReadsBackEqual) {
    NSDictionary d{{"s", PropertyList("<&>")},
                   {"i", PropertyList(std::int64_t{-9})},
                   {"r", PropertyList(1.0 / 3)},
                   {"b", PropertyList(false)},
                   {"t", PropertyList(NSDate{3600})},
                   {"d", PropertyList(NSData{255, 0, 7, 9})},
                   {"a", PropertyList(NSArray{PropertyList("x"), PropertyList(NSArray{})})},
                   {"e", PropertyList(NSDictionary{})}};
    const PropertyList original(d);
    const std::string text = xmlPropertyList(original);
    auto back = propertyListWithData(text.data(), text.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, original);
}

TEST(PropertyList, RealsIgnoreTheProcessLocale) {
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no decimal-comma locale";
    const PropertyList original(NSDictionary{{"r", PropertyList(2.5)}});
    const std::string text = xmlPropertyList(original);
    auto back = propertyListWithData(text.data(), text.size());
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
    auto p = propertyListWithData(bin, sizeof bin);
    ASSERT_TRUE(p && p->isDictionary());
    EXPECT_EQ(*p->objectForKey("k")->integer(), 5);
}

// A binary list of arrays, object i naming object i + 1 twice (or, with a cycle, object 0);
// the last object is the integer 0.
std::string sharedArrays(int levels, bool cycle) {
    std::string b = "bplist00";
    std::vector<unsigned char> offsets;
    for (int i = 0; i < levels; ++i) {
        offsets.push_back(static_cast<unsigned char>(b.size()));
        const char next = static_cast<char>(cycle ? 0 : i + 1);
        b += {'\xA2', next, next};
    }
    offsets.push_back(static_cast<unsigned char>(b.size()));
    b += {'\x10', '\x00'};
    const auto table = static_cast<unsigned char>(b.size());
    b.append(offsets.begin(), offsets.end());
    std::string trailer(32, '\0');
    trailer[6] = 1;                                   // offset size
    trailer[7] = 1;                                   // reference size
    trailer[15] = static_cast<char>(offsets.size());  // object count
    trailer[31] = static_cast<char>(table);           // offset table position
    return b + trailer;
}

TEST(PropertyList, SharedOrCyclicBinaryObjectsAreBounded) {
    const std::string small = sharedArrays(3, false);
    auto p = propertyListWithData(small.data(), small.size());
    ASSERT_TRUE(p && p->isArray());
    EXPECT_EQ(p->array()->size(), 2u);
    // Thirty levels of sharing would read as 2^30 objects; a cycle never ends.
    for (bool cycle : {false, true}) {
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
    ASSERT_TRUE(propertyListWithData(good.data(), good.size()));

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
    EXPECT_TRUE(arrayWithContentsOfFile(dir.path("array.plist")));
    EXPECT_TRUE(arrayWithContentsOfFile(dir.path("binaryarray.plist")));

    // A file that cannot be read (the superuser reads every file, so only others can check).
    dir.write("locked.plist", "<plist><dict/></plist>");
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
    EXPECT_TRUE(writePropertyListToFile(v, dir.path("plain.plist"), false));
    EXPECT_FALSE(writePropertyListToFile(v, dir.path("no/such/folder.plist"), true));
    EXPECT_FALSE(writePropertyListToFile(v, dir.path("no/such/folder.plist"), false));
}

}  // namespace
