#include "printsystem/SignalCleanup.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace host {

namespace {

constexpr std::size_t kFolders = 8;
constexpr std::size_t kFilesPerFolder = 4;

// A handler may only read what is ready: each slot's paths are written while it is free and
// become visible to the handler when `watched` is set.
struct Slot {
    std::atomic<bool> watched{false};
    char folder[PATH_MAX] = {};
    char files[kFilesPerFolder][PATH_MAX] = {};
    std::size_t fileCount = 0;
};

std::array<Slot, kFolders> gSlots;

extern "C" void removeWatchedFolders(int signal) {
    const int saved = errno;
    for (Slot& slot : gSlots) {
        if (!slot.watched.exchange(false)) {
            continue;
        }
        for (std::size_t i = 0; i < slot.fileCount; ++i) {
            ::unlink(slot.files[i]);
        }
        ::rmdir(slot.folder);
    }
    errno = saved;
    // The handler was installed with SA_RESETHAND and SA_NODEFER: the default action is back and
    // the signal is delivered at once, so the program ends as it would have.
    ::raise(signal);
}

void installHandlers() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) {
        return;
    }
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
            (current.sa_flags & SA_SIGINFO) != 0) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = removeWatchedFolders;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        ::sigaction(signal, &action, nullptr);
    }
}

bool copyPath(char (&into)[PATH_MAX], const std::string& path) {
    if (path.size() >= PATH_MAX) {
        return false;
    }
    std::memcpy(into, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

bool removeOnSignal(const std::string& folder, const std::vector<std::string>& files) {
    if (files.size() > kFilesPerFolder) {
        return false;
    }
    installHandlers();
    for (Slot& slot : gSlots) {
        // A slot is written only by the main thread, and only while it is not watched.
        if (slot.watched.load()) {
            continue;
        }
        bool fits = copyPath(slot.folder, folder);
        for (std::size_t i = 0; fits && i < files.size(); ++i) {
            fits = copyPath(slot.files[i], folder + "/" + files[i]);
        }
        if (!fits) {
            return false;
        }
        slot.fileCount = files.size();
        slot.watched.store(true);
        return true;
    }
    return false;
}

void keepOnSignal(const std::string& folder) {
    for (Slot& slot : gSlots) {
        if (slot.watched.load() && folder == slot.folder) {
            slot.watched.store(false);
        }
    }
}

}  // namespace host
