#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kit {

// The user default that names the kit's default 8-bit encoding: a string with any encoding
// name the system's converter knows ("ISO-8859-1", "WINDOWS-1252", "SHIFT_JIS", "UTF-8", ...).
inline constexpr std::string_view kDefaultCStringEncodingKey = "NSDefaultCStringEncoding";
// The encoding when the user default names none, or one the converter does not know. In it every
// byte is a character of its own, so every byte string is text and no two are the same text.
inline constexpr std::string_view kFallbackCStringEncoding = "ISO-8859-1";

// The default 8-bit encoding now in effect, as the user default names it.
std::string defaultCStringEncoding();

// Whether the converter knows the encoding by this name (ISO 8859-1 by any of its names).
bool isKnownCStringEncoding(std::string_view name);

// Empty when the user default names no encoding or one the converter knows; else what is
// wrong, naming the default and the name, for a program to refuse the run with: the kit itself
// reads such strings in the fallback encoding.
std::string defaultCStringEncodingProblem();

// Turns 8-bit strings of one encoding into UTF-8. Made once for a run of strings (all the
// names of a library pass, say), so that every string of the run is read alike. One decoder
// serves one thread at a time: the converter keeps its state between calls.
class NSStringDecoder {
  public:
    // The default 8-bit encoding now in effect.
    NSStringDecoder();
    // The named encoding; a name the converter does not know gives the fallback encoding.
    explicit NSStringDecoder(std::string_view encoding);
    ~NSStringDecoder();
    NSStringDecoder(const NSStringDecoder&) = delete;
    NSStringDecoder& operator=(const NSStringDecoder&) = delete;

    // The encoding the strings are read in.
    const std::string& encoding() const { return _encoding; }

    // Replaces `out` with the UTF-8 text of the bytes. A byte that does not begin a character of
    // the encoding reads as U+FFFD and reading goes on after it.
    void decode(const std::uint8_t* bytes, std::size_t length, std::string& out) const;
    std::string decode(std::string_view bytes) const;

  private:
    void open(std::string_view encoding);

    std::string _encoding;
    bool _latin1 = false;                // converted here: every byte is its own code point
    mutable void* _converter = nullptr;  // the system converter (iconv) for any other encoding
};

}  // namespace kit
