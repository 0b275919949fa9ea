// Property lists read from and written to files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "kit/foundation/FileContents.h"
#include "kit/foundation/FileReplacement.h"
#include "kit/foundation/PropertyList.h"
#include "kit/foundation/PropertyListReaders.h"

namespace kit {

std::optional<PropertyList> propertyListWithContentsOfFile(const std::string& path,
                                                           std::string* error) {
    auto bytes = detail::contentsOfRegularFile(path, detail::kMaxPropertyListSize, error);
    if (!bytes) return std::nullopt;
    // Text that is not what its encoding says is refused here, at once, naming the first bad
    // byte: read as it stands it would fail only later, when it is saved or sent.
    bool checked = false;
    if (!detail::propertyListTextInUtf8(*bytes, checked, error)) return std::nullopt;
    auto p = propertyListWithData(bytes->data(), bytes->size());
    if (!p) {
        if (error) *error = kNotAPropertyList;
        return p;
    }
    // What the bytes did not show (a character reference, a binary or UTF-16 list) is held to
    // what a property list file can carry once it is read, for the same reason.
    std::string unwritable;
    if (!checked && !xmlPropertyList(*p, &unwritable)) {
        if (error) *error = unwritable;
        return std::nullopt;
    }
    return p;
}

std::optional<NSDictionary> dictionaryWithContentsOfFile(const std::string& path,
                                                         std::string* error) {
    auto p = propertyListWithContentsOfFile(path, error);
    if (!p) return std::nullopt;
    if (!p->isDictionary()) {
        if (error) *error = "the property list holds no dictionary";
        return std::nullopt;
    }
    return std::move(*p->dictionary());
}

std::optional<NSArray> arrayWithContentsOfFile(const std::string& path, std::string* error) {
    auto p = propertyListWithContentsOfFile(path, error);
    if (!p) return std::nullopt;
    if (!p->isArray()) {
        if (error) *error = "the property list holds no array";
        return std::nullopt;
    }
    return std::move(*p->array());
}

bool writePropertyListToFile(const PropertyList& value, const std::string& path, bool atomically) {
    const std::optional<std::string> xml = xmlPropertyList(value);
    if (!xml) {
        // What callers report from errno: the value's text has no form in the file.
        errno = EILSEQ;
        return false;
    }
    const std::string& text = *xml;
    if (!atomically) {
        // Written in place, and likewise only into a regular file: opened without blocking and
        // checked before anything is cut, so a FIFO or a device named as the file never hangs
        // the writer or loses what it holds.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd < 0) return false;
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            const int why = ::fstat(fd, &info) != 0 ? errno : EINVAL;
            ::close(fd);
            errno = why;
            return false;
        }
        bool ok = ::ftruncate(fd, 0) == 0;
        std::size_t done = 0;
        while (ok && done < text.size()) {
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n == 0) errno = EIO;
                ok = false;
            } else {
                done += static_cast<std::size_t>(n);
            }
        }
        const int why = errno;
        if (::close(fd) != 0) return false;
        errno = why;
        return ok;
    }
    // errno tells callers why, as for the plain write.
    return replaceFileContents(path, text).empty();
}

}  // namespace kit
