#pragma once

// What the property-list readers and the writer share; not part of the kit's interface.
//
// propertyListWithData reads a binary list by the binary reader; an XML list it gives the direct
// reader first and, where that declines, reads through the XML library's tree. The readers are
// declared one by one so that the fuzz target and the tests hold the two XML readers to the same
// answers.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/PropertyList.h"

namespace kit::detail {

// Deeper nesting than this is treated as damage: no property list the system reads comes close,
// and it keeps the readers' recursion bounded.
inline constexpr int kMaxPropertyListDepth = 256;
// Files larger than this are not property lists we are meant to read.
inline constexpr std::size_t kMaxPropertyListSize = std::size_t{64} * 1024 * 1024;
// Seconds between 1970-01-01 and the property-list epoch 2001-01-01.
inline constexpr double kReferenceDateOffset = 978307200.0;

// ---- The readers ---------------------------------------------------------------------------

// Nothing when the text is not of the plain form the direct reader takes, or is damaged.
std::optional<PropertyList> xmlPropertyListReadDirectly(const void* bytes, std::size_t length);
// Nothing when the text is damaged.
std::optional<PropertyList> xmlPropertyListReadThroughTree(const void* bytes, std::size_t length);
// A "bplist0" list; nothing when it is damaged.
std::optional<PropertyList> binaryPropertyListRead(const void* bytes, std::size_t length);

// ---- The file's encoding (PropertyListEncoding.cpp) ------------------------------------------

// Makes the bytes of a property list file the text the readers take: an XML list declared in an
// 8-bit encoding other than UTF-8 is converted to UTF-8 through iconv (its declaration then
// names UTF-8); one declared in UTF-8, or in none, is checked as it stands. False, with the
// reason, when the bytes are not text of that encoding ("not Shift_JIS text: byte 0x82 at offset
// 120 begins no character"), hold a control character XML cannot carry, or name an encoding the
// system does not know. Binary, UTF-16 and UTF-32 lists are left as they are.
// `everyCharacterChecked` tells whether that check saw every character the list can hold: not
// for those lists, nor for text with a character reference ("&#1;"), whose values must then be
// checked once read.
bool propertyListTextInUtf8(std::string& bytes, bool& everyCharacterChecked, std::string* error);

// ---- Scalar texts (PropertyListScalarTexts.cpp) ---------------------------------------------

inline bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

inline std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Integers from -2^63 to 2^64-1, decimal or "0x" hexadecimal; anything outside is refused.
std::optional<PropertyList> parseInteger(std::string_view t);
// Decimal, "nan" and the infinities, whatever the process locale.
std::optional<double> parseReal(std::string_view t);
// "YYYY-MM-DDTHH:MM:SSZ", or that form cut short after any field.
std::optional<NSDate> parseDate(std::string_view t);
// Base64 with white space anywhere and padding only at the end.
std::optional<NSData> parseBase64(std::string_view t);

void appendBase64(std::string& out, const NSData& data);
// A date as "YYYY-MM-DDTHH:MM:SSZ", clamped to what a four-digit year holds.
void appendDateText(std::string& out, const NSDate& d);
// The shortest text that reads back as the value; "nan", "+infinity", "-infinity".
void appendRealText(std::string& out, double v);

// ---- Dictionaries as the readers make them (PropertyListDictionaries.cpp) --------------------

struct ReaderDictionaries {
    // The members of a dictionary in the order a file gives them, moved out of `members`:
    // sorted once, and of a key given more than once the last stays, as the platform's readers
    // have it.
    static NSDictionary withMembersInFileOrder(std::span<NSDictionary::value_type> members);
    // For a reader that makes the members itself: the places, in key order, of the members to
    // take of a dictionary whose keys are `keys` in the order the file gives them (of a key given
    // more than once, the last). Valid until the next call on the same thread.
    static std::span<const std::uint32_t> keyOrder(std::span<const std::string_view> keys);
    // Members already in key order, each key once, as keyOrder gives them: taken as they are.
    static NSDictionary withMembersInKeyOrder(std::vector<NSDictionary::value_type>&& members);
};

}  // namespace kit::detail
