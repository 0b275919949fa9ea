#pragma once

// How the programs (colorpane-host, colorpane-print) read a session's script, so that both take
// and refuse the same files with the same reasons. Header-only.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

namespace host {

// Scripts longer than this are surely not scripts.
inline constexpr std::size_t kMaxScriptSize = 16u << 20;

// The script's text; empty with the system's reason when it cannot be read. A pipe (a script
// handed over by another program, /dev/stdin) is read to its end; a folder is refused.
inline std::string readScript(const std::string& path, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::strerror(errno);
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return std::strerror(errno);
    }
    if (S_ISDIR(info.st_mode)) {
        return std::strerror(EISDIR);
    }
    if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode) && !S_ISCHR(info.st_mode)) {
        return "not a file to read";
    }
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::strerror(errno);
        }
        if (n == 0) {
            return {};
        }
        if (text.size() + static_cast<std::size_t>(n) > kMaxScriptSize) {
            return "too large: a script holds at most 16 MiB";
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace host
