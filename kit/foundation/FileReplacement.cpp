#include "kit/foundation/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kit {

namespace {

const char* kindOfFile(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// The file a save replaces: the path itself, or, through every symbolic link, the file the
// links lead to. `exists` and `old` tell of that file. Empty on success, else what is wrong
// (errno set).
std::string saveTarget(const std::string& path, std::string& target, bool& exists,
                       struct stat& old) {
    target = path;
    // As many links as the system follows itself before it gives up with ELOOP.
    for (int links = 0;; ++links) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0) {
            if (errno == ENOENT) {
                exists = false;  // a new file (or the missing target of a link)
                return {};
            }
            return std::strerror(errno);
        }
        if (!S_ISLNK(info.st_mode)) {
            if (!S_ISREG(info.st_mode)) {
                errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
                return std::string("it is ") + kindOfFile(info.st_mode) +
                       "; only a regular file is saved over";
            }
            exists = true;
            old = info;
            return {};
        }
        if (links >= 40) {
            errno = ELOOP;
            return std::strerror(ELOOP);
        }
        std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 256) + 1, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0) {
            return std::strerror(errno);
        }
        link.resize(static_cast<std::size_t>(n));
        // A relative link is read from the folder that holds it.
        const std::string::size_type slash = target.rfind('/');
        if (link.empty() || link[0] == '/' || slash == std::string::npos) {
            target = link;
        } else {
            target.resize(slash + 1);
            target += link;
        }
    }
}

// The mode a new file gets: what the umask allows of read and write for everyone. The umask
// can only be read by setting it; the programs read it from one thread.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::string replaceFileContents(const std::string& path, std::string_view bytes) {
    std::string target;
    bool exists = false;
    struct stat old {};
    if (std::string problem = saveTarget(path, target, exists, old); !problem.empty()) {
        return problem;
    }
    // Renaming over a file needs only the folder's permission, never the file's own: a file the
    // user may not write (read-only, or another user's) would be replaced, and someone else's
    // would then belong to the user. It is saved over only when it could be written in place,
    // with the program's effective ids, as the shell's ">" decides.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        return std::strerror(errno);
    }
    const std::string::size_type slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temporary = (slash == std::string::npos ? "" : folder) + "." + name + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return std::strerror(errno);
    }
    int why = 0;
    // mkstemp makes the file private: the old file's permissions carry over (its owner too,
    // where the system lets us), a new file gets what the umask allows.
    if (::fchmod(fd, exists ? (old.st_mode & 0777) : newFileMode()) != 0) {
        why = errno;
    }
    if (exists && why == 0 && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Not ours to give away: the file stays ours, with the old file's permissions.
    }
    std::size_t done = 0;
    while (why == 0 && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            why = n < 0 ? errno : EIO;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    if (why == 0 && ::fsync(fd) != 0) {
        why = errno;
    }
    if (::close(fd) != 0 && why == 0) {
        why = errno;
    }
    if (why == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) {
        why = errno;
    }
    if (why != 0) {
        ::unlink(temporary.c_str());
        errno = why;
        return std::strerror(why);
    }
    // The rename is on disk once the folder is.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

}  // namespace kit
