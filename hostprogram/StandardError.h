#pragma once

// The program's messages on standard error. Header-only, beside StandardOutput.h.
//
// The standard streams cost every run their set-up (all of them, made before main when a file
// includes <iostream>), which a run that reports nothing never needs; this stream is made the
// first time a message is written. Like std::cerr it holds nothing back: each piece goes to
// the descriptor as it is written, so it keeps its place among other writers' messages.

#include <unistd.h>

#include <cerrno>
#include <locale>
#include <ostream>
#include <streambuf>

namespace host {

namespace detail {

class StandardErrorBuffer : public std::streambuf {
  protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        return writeAll(&byte, 1) ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* text, std::streamsize size) override {
        return writeAll(text, size) ? size : 0;
    }

  private:
    static bool writeAll(const char* text, std::streamsize size) {
        while (size > 0) {
            const ssize_t n = ::write(STDERR_FILENO, text, static_cast<std::size_t>(size));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            text += n;
            size -= n;
        }
        return true;
    }
};

}  // namespace detail

inline std::ostream& standardError() {
    // Numbers in messages are written as the standard streams write them (they are made before
    // main, in the "C" locale), whatever the process's global locale is by the time this is.
    struct ClassicStream : std::ostream {
        explicit ClassicStream(std::streambuf* buffer) : std::ostream(buffer) {
            imbue(std::locale::classic());
        }
    };
    static detail::StandardErrorBuffer buffer;
    static ClassicStream stream(&buffer);
    return stream;
}

}  // namespace host
