#include "host/OptionStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace host {

OptionStore::~OptionStore() {
    // Copy: an observer may remove itself while it is told.
    std::vector<Observer*> observers = _observers;
    _observers.clear();
    for (Observer* observer : observers) {
        if (observer != nullptr) {
            observer->optionStoreWillClose();
        }
    }
}

std::optional<std::string> OptionStore::value(const std::string& key) const {
    auto it = _values.find(key);
    if (it == _values.end()) {
        return std::nullopt;
    }
    return it->second;
}

void OptionStore::setValue(const std::string& key, const std::string& value) {
    auto it = _values.find(key);
    if (it != _values.end() && it->second == value) {
        return;
    }
    _values[key] = value;
    tell(key);
}

void OptionStore::removeValue(const std::string& key) {
    if (_values.erase(key) != 0) {
        tell(key);
    }
}

void OptionStore::setValues(const std::map<std::string, std::string>& values) {
    for (const auto& [key, value] : values) {
        setValue(key, value);
    }
}

void OptionStore::addObserver(Observer* observer) {
    if (observer == nullptr) {
        return;
    }
    if (std::find(_observers.begin(), _observers.end(), observer) == _observers.end()) {
        _observers.push_back(observer);
    }
}

void OptionStore::removeObserver(Observer* observer) {
    auto it = std::find(_observers.begin(), _observers.end(), observer);
    if (it == _observers.end()) {
        return;
    }
    if (_telling > 0) {
        *it = nullptr;
        _removedWhileTelling = true;
    } else {
        _observers.erase(it);
    }
}

void OptionStore::tell(const std::string& key) {
    ++_telling;
    // By index: observers added while telling are told too, which is harmless (they read the
    // value that is already in place).
    for (std::size_t i = 0; i < _observers.size(); ++i) {
        if (Observer* observer = _observers[i]) {
            observer->optionDidChange(key);
        }
    }
    if (--_telling == 0 && _removedWhileTelling) {
        _observers.erase(std::remove(_observers.begin(), _observers.end(), nullptr),
                         _observers.end());
        _removedWhileTelling = false;
    }
}

kit::NSDictionary OptionStore::toDictionary() const {
    kit::NSDictionary dictionary;
    for (const auto& [key, value] : _values) {
        dictionary[key] = kit::PropertyList(value);
    }
    return dictionary;
}

std::string stringsFromDictionary(const kit::NSDictionary& dictionary, const std::string& where,
                                  std::map<std::string, std::string>& out) {
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : dictionary) {
        if (key.empty()) {
            return where + ": an option with an empty main keyword";
        }
        const std::string* text = value.string();
        if (text == nullptr) {
            return where + ": the value of option \"" + key + "\" is not a string";
        }
        values[key] = *text;
    }
    out = std::move(values);
    return {};
}

OptionStore::ReadResult OptionStore::readFile(const std::string& path) {
    ReadResult result;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        result.error = path + ": cannot read the options file (" + std::strerror(errno) + ")";
        return result;
    }
    std::string why;
    std::optional<kit::PropertyList> plist = kit::propertyListWithContentsOfFile(path, &why);
    if (!plist) {
        result.error = why == kit::kNotAPropertyList
                           ? path + ": not a property list"
                           : path + ": cannot read the options file (" + why + ")";
        return result;
    }
    const kit::NSDictionary* dictionary = plist->dictionary();
    if (dictionary == nullptr) {
        result.error = path + ": the options file must hold a dictionary";
        return result;
    }
    result.error = stringsFromDictionary(*dictionary, path, result.values);
    return result;
}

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
// links lead to (a link stays a link; its target is what is saved). `exists` and `old` tell
// of that file. Empty on success, else what is wrong.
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
                return std::string("it is ") + kindOfFile(info.st_mode) +
                       "; only a regular file is saved over";
            }
            exists = true;
            old = info;
            return {};
        }
        if (links >= 40) {
            return std::strerror(ELOOP);
        }
        std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 256) + 1, '\0');
        ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0) {
            return std::strerror(errno);
        }
        link.resize(static_cast<std::size_t>(n));
        // A relative link is read from the folder that holds it.
        std::string::size_type slash = target.rfind('/');
        target = link.empty() || link[0] == '/' || slash == std::string::npos
                     ? link
                     : target.substr(0, slash + 1) + link;
    }
}

// The mode a new file gets: what the umask allows of read and write for everyone. The umask
// can only be read by setting it; the program reads it from one thread.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::string OptionStore::saveToFile(const std::string& path) const {
    auto failed = [&](const std::string& why) {
        return path + ": the options could not be saved (" + why + ")";
    };
    std::string target;
    bool exists = false;
    struct stat old {};
    if (std::string problem = saveTarget(path, target, exists, old); !problem.empty()) {
        return failed(problem);
    }
    std::string unwritable;
    const std::optional<std::string> xml =
        kit::xmlPropertyList(kit::PropertyList(toDictionary()), &unwritable);
    if (!xml) {
        return failed(unwritable);
    }
    const std::string& text = *xml;

    // A temporary file beside the target, renamed over it when it is complete and on disk: a
    // failed save leaves the old file as it was, and a reader never sees half a file.
    const std::string::size_type slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temporary = (slash == std::string::npos ? "" : folder) + "." + name + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return failed(std::strerror(errno));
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
    while (why == 0 && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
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
        return failed(std::strerror(why));
    }
    // The rename is on disk once the folder is.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

}  // namespace host
