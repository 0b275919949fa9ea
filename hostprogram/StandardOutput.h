#pragma once

// What the programs write on standard output is what a print workflow or a person takes as the
// answer, so a write that fails (a full disk, a closed descriptor) must fail the program, with
// the system's reason, rather than leave cut output behind an exit status of 0. Header-only:
// both programs use it and the tool does not link the framework.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace host {

// Empty when standard output is open; else the reason. A program checks this first: with the
// descriptor closed, the next file it opens would take its number and receive its output.
inline std::string standardOutputClosed() {
    if (::fcntl(STDOUT_FILENO, F_GETFD) == -1) {
        return std::strerror(errno);
    }
    return {};
}

// Writes all of the text; empty on success, else the system's reason.
inline std::string writeStandardOutput(std::string_view text) {
    // Anything C's stdout still holds goes first, so the order stays as written; the standard
    // streams write through it (they are synchronised with it), so it holds what they were
    // given too, and its error flag tells of an earlier write of theirs that failed.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        return std::strerror(errno != 0 ? errno : EIO);
    }
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return std::strerror(n < 0 ? errno : EIO);
        }
        done += static_cast<std::size_t>(n);
    }
    return {};
}

}  // namespace host
