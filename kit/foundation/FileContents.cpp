/*
 * Reads a regular file into a string in one pass: open, check the opened descriptor, then read up
 * to the size found. Every failure leaves through refuse, and the descriptor closes itself on each
 * way out. On success the error text is left untouched.
 */
#include "kit/foundation/FileContents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kit::detail {

namespace {

// Callers build the reason from errno before the descriptor's destructor runs, so close() cannot
// change the code being reported.
std::optional<std::string> refuse(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    // A copy would close the same descriptor twice.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return _fd; }

  private:
    int _fd;
};

}  // namespace

std::optional<std::string> contentsOfRegularFile(const std::string& path, std::size_t maxSize,
                                                 std::string* error) {
    if (path.empty()) return refuse(error, std::strerror(ENOENT));
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == EISDIR) return refuse(error, "is a folder");
        return refuse(error, std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return refuse(error, std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return refuse(error, "is a folder");
    if (!S_ISREG(st.st_mode)) return refuse(error, "is not a regular file");
    // The sign is tested before the cast, which would turn -1 into the largest unsigned value. A
    // file of exactly maxSize bytes is accepted.
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxSize)
        return refuse(error, "is too large (" + std::to_string(st.st_size) + " bytes, at most " +
                                 std::to_string(maxSize) + ")");
    // The size is what fstat saw; a file that grows meanwhile is read to that size, one that
    // shrinks to its new end.
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // One read may bring fewer bytes than asked: for 10 bytes, a first read of 6 leaves got at 6
    // and the next asks for 4. An empty file skips the loop and gives an empty string, not
    // nothing.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        // A signal interrupted the call before any byte came, so it is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(error, std::strerror(errno));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // Cuts off the zero bytes left over when the file ended early.
    bytes.resize(got);
    return bytes;
}

}  // namespace kit::detail
