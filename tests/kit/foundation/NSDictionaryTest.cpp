#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "kit/foundation/PropertyList.h"
#include "kit/foundation/PropertyListReaders.h"

using namespace kit;

namespace {

using Model = std::map<std::string, PropertyList>;

// Keys that order differently by bytes than by characters or case: an empty key, a NUL, upper
// before lower case, a prefix before its extension, a byte above 0x7F last.
const std::vector<std::string> kKeys = {"b",   "", std::string(1, '\0'), "B", "ab", "a", "\xC3\xA9",
                                        "abc", "Z"};

void expectSame(const NSDictionary& d, const Model& m) {
    ASSERT_EQ(d.size(), m.size());
    EXPECT_EQ(d.empty(), m.empty());
    auto it = d.begin();
    for (const auto& [key, value] : m) {
        EXPECT_EQ(it->first, key);
        EXPECT_EQ(it->second, value) << key;
        ++it;
    }
    for (const std::string& key : kKeys) {
        EXPECT_EQ(d.contains(key), m.count(key) == 1) << key;
        EXPECT_EQ(d.count(key), m.count(key)) << key;
        const auto found = d.find(key);
        ASSERT_EQ(found == d.end(), m.find(key) == m.end()) << key;
        if (found != d.end()) {
            EXPECT_EQ(found->second, m.at(key));
        }
    }
}

// Every change the dictionary takes, made to it and to a std::map side by side: the answers
// and the members, in their order, stay those of the map.
TEST(NSDictionary, AnswersAsAStdMapDoes) {
    NSDictionary d;
    Model m;
    int n = 0;
    for (const std::string& key : kKeys) {
        ++n;
        const auto [dAt, dAdded] = d.insert({key, PropertyList(n)});
        const auto [mAt, mAdded] = m.insert({key, PropertyList(n)});
        EXPECT_EQ(dAdded, mAdded);
        EXPECT_EQ(dAt->first, mAt->first);
        // A second insert of the key leaves the first value.
        EXPECT_FALSE(d.emplace(key, PropertyList("again")).second);
        EXPECT_FALSE(m.emplace(key, PropertyList("again")).second);
        expectSame(d, m);
    }
    for (const std::string& key : {std::string("a"), std::string("new"), std::string()}) {
        EXPECT_EQ(d.insert_or_assign(key, PropertyList(true)).second,
                  m.insert_or_assign(key, PropertyList(true)).second);
        d[key + "+"] = PropertyList(2.5);
        m[key + "+"] = PropertyList(2.5);
        EXPECT_EQ(d[key], m[key]);
        expectSame(d, m);
    }
    for (const std::string& key :
         {std::string("b"), std::string("missing"), std::string(1, '\0')}) {
        EXPECT_EQ(d.erase(key), m.erase(key));
        expectSame(d, m);
    }
    const auto next = d.erase(d.find("ab"));
    m.erase("ab");
    EXPECT_EQ(next->first, "abc");
    expectSame(d, m);

    EXPECT_EQ(d.at("a"), PropertyList(true));
    EXPECT_THROW(d.at("missing"), std::out_of_range);
    EXPECT_THROW(std::as_const(d).at("missing"), std::out_of_range);
}

TEST(NSDictionary, BuiltFromAListKeepsTheFirstOfAKeyAndComparesByMembers) {
    const NSDictionary d{{"k", PropertyList(1)}, {"a", PropertyList(2)}, {"k", PropertyList(3)}};
    const Model m{{"k", PropertyList(1)}, {"a", PropertyList(2)}, {"k", PropertyList(3)}};
    expectSame(d, m);
    EXPECT_EQ(d, (NSDictionary{{"a", PropertyList(2)}, {"k", PropertyList(1)}}));
    EXPECT_NE(d, (NSDictionary{{"a", PropertyList(2)}, {"k", PropertyList(3)}}));
    EXPECT_NE(d, (NSDictionary{{"a", PropertyList(2)}}));
    NSDictionary copy = d;
    copy.insert(d.begin(), d.end());
    EXPECT_EQ(copy, d);
    copy.clear();
    EXPECT_TRUE(copy.empty());
}

// A binary list of one dictionary of the given members, in their order: string keys, integer
// values from 0 to 255.
std::string binaryDictionary(const std::vector<std::pair<std::string, int>>& members) {
    std::string b = "bplist00";
    std::vector<std::uint32_t> offsets;
    auto size = [&b](char marker, std::size_t n) {
        if (n < 15) {
            b += static_cast<char>(marker | static_cast<char>(n));
        } else {
            b += static_cast<char>(marker | 0x0F);
            b += '\x11';
            b += static_cast<char>(n >> 8);
            b += static_cast<char>(n & 0xFF);
        }
    };
    auto ref = [&b](std::size_t r) {
        b += static_cast<char>(r >> 8);
        b += static_cast<char>(r & 0xFF);
    };
    offsets.push_back(static_cast<std::uint32_t>(b.size()));
    size('\xD0', members.size());
    for (std::size_t i = 0; i < members.size(); ++i) ref(1 + 2 * i);
    for (std::size_t i = 0; i < members.size(); ++i) ref(2 + 2 * i);
    for (const auto& [key, value] : members) {
        offsets.push_back(static_cast<std::uint32_t>(b.size()));
        size('\x50', key.size());
        b += key;
        offsets.push_back(static_cast<std::uint32_t>(b.size()));
        b += '\x10';
        b += static_cast<char>(value);
    }
    const auto table = static_cast<std::uint32_t>(b.size());
    for (std::uint32_t o : offsets)
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((o >> shift) & 0xFF);
    std::string trailer(32, '\0');
    trailer[6] = 4;  // offset size
    trailer[7] = 2;  // reference size
    for (int i = 0; i < 4; ++i) {
        trailer[12 + i] = static_cast<char>((offsets.size() >> (24 - 8 * i)) & 0xFF);
        trailer[28 + i] = static_cast<char>((table >> (24 - 8 * i)) & 0xFF);
    }
    return b + trailer;
}

std::string xmlDictionary(const std::vector<std::pair<std::string, int>>& members) {
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : members)
        x += "\t<key>" + key + "</key>\n\t<integer>" + std::to_string(value) + "</integer>\n";
    return x + "</dict>\n</plist>\n";
}

// Members in a file are in any order, and a key may come more than once: every reader gives
// them in key order, and of a key written twice the last value.
TEST(NSDictionary, ReadersSortMembersAndKeepTheLastOfAKey) {
    std::vector<std::pair<std::string, int>> many;  // more than a few, in falling order
    for (int i = 0; i < 40; ++i) many.emplace_back("key" + std::to_string(100 - i), i);
    many.emplace_back("key99", 200);
    many.emplace_back("key61", 201);
    const struct {
        const char* what;
        std::vector<std::pair<std::string, int>> members;
    } cases[] = {
        {"in order", {{"a", 1}, {"b", 2}, {"c", 3}}},
        {"out of order", {{"Label", 1}, {"Key", 2}, {"", 3}, {"Default", 4}}},
        {"a key twice", {{"k", 1}, {"a", 2}, {"k", 3}}},
        {"a key three times", {{"k", 1}, {"k", 2}, {"a", 3}, {"k", 4}}},
        {"many, out of order, keys twice", many},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Model expected;
        for (const auto& [key, value] : c.members)
            expected.insert_or_assign(key, PropertyList(value));
        const std::string xml = xmlDictionary(c.members);
        const std::string binary = binaryDictionary(c.members);
        const std::optional<PropertyList> read[] = {
            detail::xmlPropertyListReadDirectly(xml.data(), xml.size()),
            detail::xmlPropertyListReadThroughTree(xml.data(), xml.size()),
            propertyListWithData(binary.data(), binary.size()),
        };
        for (const auto& r : read) {
            ASSERT_TRUE(r && r->isDictionary());
            expectSame(*r->dictionary(), expected);
        }
    }
    // Keys that XML cannot carry, in a binary list: a NUL orders before every other byte.
    const auto binary = binaryDictionary({{"b", 1}, {std::string(1, '\0'), 2}, {"", 3}});
    const auto r = propertyListWithData(binary.data(), binary.size());
    ASSERT_TRUE(r && r->isDictionary());
    expectSame(*r->dictionary(), Model{{"b", PropertyList(1)},
                                       {std::string(1, '\0'), PropertyList(2)},
                                       {"", PropertyList(3)}});
}

}  // namespace
