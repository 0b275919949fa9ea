/*
 * Fetches a queue's PPD file over a time-limited connection, reads it, and tells whether it offers
 * the options the pane needs. A QueuePpd owns one temporary file at a time: fetch drops the
 * earlier one, and the destructor removes the last. read() needs a successful fetch before it,
 * since that is what sets the path.
 */
#include "printsystem/QueuePpd.h"

#include <unistd.h>

#include <cups/cups.h>

// The PPD of a queue is fetched with the call that the library marks deprecated in favour of
// asking the queue's attributes: the press's options live only in its PPD file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

#include "kit/foundation/NSString.h"
#include "printsystem/PrintServer.h"

namespace host {

QueuePpd::~QueuePpd() {
    if (!_path.empty()) {
        ::unlink(_path.c_str());
    }
}

std::string QueuePpd::fetch(const std::optional<std::string>& server, const std::string& queue) {
    // The path is cleared at once, so a fetch that fails later does not leave the object pointing
    // at a deleted file.
    if (!_path.empty()) {
        ::unlink(_path.c_str());
        _path.clear();
    }
    _queue = queue;
    ServerConnection connection(server);
    if (connection.http() == nullptr) {
        return connection.error();
    }
    const std::string where = connection.address().where();
    if (queue.empty()) {
        return "the print server at " + where + " has no queues";
    }
    // Asked first, so that an unknown queue is told apart from a queue without a PPD file.
    if (QueueAttributes attributes = queueAttributes(connection, queue); !attributes.found) {
        return attributes.error;
    }
    char buffer[1024] = "";
    time_t modified = 0;
    http_status_t status = connection.limited([&] {
        return cupsGetPPD3(connection.http(), queue.c_str(), &modified, buffer, sizeof(buffer));
    });
    if (status == HTTP_STATUS_OK) {
        _path = buffer;
        return {};
    }
    // A failed fetch may still have made a file; _path does not name it, so the destructor would
    // not remove it.
    if (buffer[0] != '\0') {
        ::unlink(buffer);
    }
    if (connection.timedOut()) {
        return connection.noAnswer();
    }
    if (status == HTTP_STATUS_NOT_FOUND) {
        return "the printer \"" + queue +
               "\" has no PPD file, so none of the press's colour options";
    }
    return "the PPD file of \"" + queue + "\" could not be fetched from " + where + ": " +
           connection.lastError();
}

PpdReadResult QueuePpd::read() const {
    // Only an error that begins with the path is reworded: "PATH: why" becomes "the PPD file of
    // the queue "q": why".
    PpdReadResult read = readPpdFile(_path);
    // The file is ours, fetched for the while: the queue is what the person knows.
    if (!read.ok() && read.error.compare(0, _path.size(), _path) == 0) {
        read.error =
            "the PPD file of the queue \"" + _queue + "\"" + read.error.substr(_path.size());
    }
    return read;
}

std::string pressOptionsProblem(const std::string& printerName, const PpdPrinter& ppd,
                                const kit::NSDictionary& descriptions) {
    std::vector<std::string> missing;
    for (const auto& [keyword, description] : descriptions) {
        if (ppd.option(keyword) == nullptr) {
            missing.push_back(keyword);
        }
    }
    if (missing.empty()) {
        return {};
    }
    // With empty descriptions nothing is missing, so the test above has already returned.
    if (missing.size() == descriptions.size()) {
        return "the printer \"" + printerName + "\" has none of the press's colour options";
    }
    std::string some;
    // At most three keywords are named; with five missing the text gives the number 5, three names
    // and "...".
    for (std::size_t i = 0; i < missing.size() && i < 3; ++i) {
        some += (i ? ", " : "") + missing[i];
    }
    return "the printer \"" + printerName + "\" lacks " +
           kit::formatInt(static_cast<long long>(missing.size())) +
           " of the press's colour options (" + some + (missing.size() > 3 ? ", ..." : "") + ")";
}

}  // namespace host

#pragma GCC diagnostic pop
