// Property list files in the encodings their declarations name: converted when they are read,
// refused when their bytes are not text of that encoding, so that nothing read from them fails
// only later, when it is saved.

#include <gtest/gtest.h>

#include <string>

#include "kit/foundation/PropertyList.h"
#include "tests/kit/foundation/TempDir.h"

namespace kit {
namespace {

std::string listOf(const std::string& declaration, const std::string& value) {
    return "<?xml version=\"1.0\"" + declaration + "?>\n<plist version=\"1.0\"><dict><key>k</key>" +
           "<string>" + value + "</string></dict></plist>\n";
}

// Where the value starts in listOf's text.
std::size_t valueOffset(const std::string& declaration) {
    return listOf(declaration, "").find("</string>");
}

TEST(PropertyListEncoding, DeclaredEncodingsAreReadAsText) {
    const struct {
        const char* what;
        std::string bytes;
        const char* value;  // as UTF-8
    } cases[] = {
        {"Shift_JIS", listOf(" encoding=\"Shift_JIS\"", "\x93\xFA\x96{"), "日本"},
        {"EUC-JP", listOf(" encoding='euc-jp'", "\xC6\xFC\xCB\xDC"), "日本"},
        // A 7-bit encoding that shifts with escape sequences.
        {"ISO-2022-JP", listOf(" encoding=\"ISO-2022-JP\"", "\x1B$BF|K\\\x1B(B"), "日本"},
        {"windows-1252", listOf(" encoding=\"windows-1252\"", "caf\xE9 \x80"), "café €"},
        // Converted once: the declaration names UTF-8 once the text is.
        {"ISO-8859-1", listOf(" encoding=\"ISO-8859-1\" standalone=\"yes\"", "\xE9"), "é"},
        {"UTF-8", listOf(" encoding=\"UTF-8\"", "日本"), "日本"},
        {"none", listOf("", "日本"), "日本"},
        // The byte order mark says UTF-8, whatever the declaration says.
        {"a UTF-8 byte order mark", "\xEF\xBB\xBF" + listOf(" encoding=\"Shift_JIS\"", "日本"),
         "日本"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("l.plist", c.bytes);
        std::string error;
        const auto read = dictionaryWithContentsOfFile(dir.path("l.plist"), &error);
        ASSERT_TRUE(read) << error;
        ASSERT_NE(read->at("k").string(), nullptr);
        EXPECT_EQ(*read->at("k").string(), c.value);
        // What was read is written again as it stands.
        EXPECT_TRUE(xmlPropertyList(PropertyList(*read)));
    }
}

TEST(PropertyListEncoding, TextNotOfItsEncodingIsRefusedWithTheFirstBadByte) {
    const std::string utf8 = " encoding=\"UTF-8\"";
    const std::string sjis = " encoding=\"Shift_JIS\"";
    const struct {
        const char* what;
        std::string bytes;
        std::string error;
    } cases[] = {
        {"windows-1252 said to be UTF-8", listOf(utf8, "caf\xE9"),
         "not UTF-8 text: byte 0xE9 at offset " + std::to_string(valueOffset(utf8) + 3) +
             " begins no character"},
        {"Latin-1 undeclared", listOf("", "\xE9t\xE9"),
         "not UTF-8 text (no encoding declared): byte 0xE9 at offset " +
             std::to_string(valueOffset("")) + " begins no character"},
        {"a cut Shift_JIS character", listOf(sjis, "\x93\xFA\xFF"),
         "not Shift_JIS text: byte 0xFF at offset " + std::to_string(valueOffset(sjis) + 2) +
             " begins no character"},
        {"an unknown encoding", listOf(" encoding=\"NO-SUCH-9\"", "x"),
         "the encoding \"NO-SUCH-9\" is not one this system converts"},
        // No suffix of the converter's may make it pass over bad bytes.
        {"a converter's suffix", listOf(" encoding=\"SHIFT_JIS//IGNORE\"", "\xFF"),
         "the encoding \"SHIFT_JIS//IGNORE\" is no name"},
        {"a control character", listOf(utf8, "a\x01"),
         "byte 0x01 at offset " + std::to_string(valueOffset(utf8) + 1) +
             " is a control character, which XML text cannot hold"},
        {"a reference to one", listOf(utf8, "a&#1;"),
         "the string \"a\\x01\" holds a character that a property list cannot carry"},
        {"a reference to a surrogate", listOf(utf8, "&#xD800;"),
         "the string \"\\xED\\xA0\\x80\" holds a character that a property list cannot carry"},
        {"U+FFFF", listOf(utf8, "\xEF\xBF\xBF"),
         "not UTF-8 text: byte 0xEF at offset " + std::to_string(valueOffset(utf8)) +
             " begins no character"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("l.plist", c.bytes);
        std::string error;
        EXPECT_FALSE(propertyListWithContentsOfFile(dir.path("l.plist"), &error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace kit
