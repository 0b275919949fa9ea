#include "printsystem/CupsJob.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <cups/cups.h>
#include <utf8.h>

#include "kit/foundation/NSString.h"
#include "printsystem/JobOptions.h"
#include "printsystem/PrintServer.h"

namespace host {

namespace {

struct DestFreer {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct DinfoFreer {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
struct IppFreer {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// Set by SIGINT or SIGTERM while a job is on its way: the job is cancelled rather than left
// half-sent in the queue.
volatile std::sig_atomic_t gInterrupted = 0;

extern "C" void noteInterruption(int signal) { gInterrupted = signal; }

// Catches SIGINT and SIGTERM while it lives; the old handlers come back after.
class InterruptionGuard {
  public:
    InterruptionGuard() {
        gInterrupted = 0;
        struct sigaction action {};
        action.sa_handler = noteInterruption;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, &_oldInt);
        ::sigaction(SIGTERM, &action, &_oldTerm);
    }
    ~InterruptionGuard() {
        ::sigaction(SIGINT, &_oldInt, nullptr);
        ::sigaction(SIGTERM, &_oldTerm, nullptr);
    }
    bool interrupted() const { return gInterrupted != 0; }

  private:
    struct sigaction _oldInt {};
    struct sigaction _oldTerm {};
};

std::string baseName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// IPP names hold at most this many octets.
constexpr std::size_t kNameOctets = 255;

}  // namespace

std::string jobNameFor(const std::string& text) {
    // The print system takes a job's name as UTF-8 without control characters; a file name is
    // any bytes. A damaged byte and a control character become U+FFFD, so the name still shows
    // where they were, and the name stops at a character boundary within an IPP name.
    const std::string valid = utf8::replace_invalid(text);
    std::string out;
    for (auto it = valid.begin(); it != valid.end();) {
        const auto at = it;
        const std::uint32_t c = utf8::next(it, valid.end());
        std::string piece(at, it);
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) {
            piece = "\xEF\xBF\xBD";
        }
        if (out.size() + piece.size() > kNameOctets) {
            break;
        }
        out += piece;
    }
    return out.empty() ? std::string("document") : out;
}

namespace {

// Opens the file to print without blocking: its descriptor, or -1 with the reason.
int openPrintable(const std::string& path, struct stat& info, std::string& problem) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        problem = path + ": " + std::strerror(errno);
        return -1;
    }
    if (::fstat(fd, &info) != 0) {
        problem = path + ": " + std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        problem = path + ": " + (S_ISDIR(info.st_mode) ? "is a folder" : "is not a regular file");
    } else if (info.st_size == 0) {
        // The print system would make the job and only then refuse an empty document.
        problem = path + ": is empty";
    }
    if (!problem.empty()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string sizeText(long long octets) { return kit::formatInt(octets) + " octets"; }

}  // namespace

std::vector<std::string> forwardingLosses(const std::string& queue, const std::string& device,
                                          const std::map<std::string, std::string>& options) {
    std::vector<std::string> out;
    char scheme[32], user[256], host[256], resource[1024];
    int port = 0;
    if (httpSeparateURI(HTTP_URI_CODING_ALL, device.c_str(), scheme, sizeof(scheme), user,
                        sizeof(user), host, sizeof(host), &port, resource,
                        sizeof(resource)) < HTTP_URI_STATUS_OK) {
        return out;
    }
    const std::string kind = scheme;
    if (kind != "ipp" && kind != "ipps" && kind != "http" && kind != "https") {
        return out;
    }
    // The address is named without what it may hold of a login.
    const std::string to = "the queue \"" + queue + "\" forwards its jobs to " + kind + "://" +
                           host + ":" + kit::formatInt(port) + resource + ", which ";
    for (const auto& [key, value] : options) {
        if (value.size() > kNameOctets) {
            std::string warning = to;
            warning.append("hands on the value of ")
                .append(key)
                .append(" (")
                .append(sizeText(static_cast<long long>(value.size())))
                .append(
                    ") as an IPP name, which holds at most 255: the press may refuse or cut it");
            out.push_back(std::move(warning));
        } else if (!value.empty() && value[0] == '{') {
            std::string warning = to;
            warning.append("hands on the value of ")
                .append(key)
                .append(" as a collection, since it starts with '{': the option is lost");
            out.push_back(std::move(warning));
        }
    }
    return out;
}

std::string printableFileProblem(const std::string& path) {
    struct stat info {};
    std::string problem;
    const int fd = openPrintable(path, info, problem);
    if (fd >= 0) {
        ::close(fd);
    }
    return problem;
}

std::string queueProblem(const std::optional<std::string>& server, const std::string& queue) {
    ServerConnection connection(server);
    if (connection.http() == nullptr) {
        return connection.error();
    }
    if (!queue.empty()) {
        return queueAttributes(connection, queue).error;
    }
    // Whether the server answers at all: it is asked for its default queue.
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    std::unique_ptr<ipp_t, IppFreer> answer(
        connection.limited([&] { return cupsDoRequest(connection.http(), request, "/"); }));
    return connection.timedOut() ? connection.noAnswer() : std::string();
}

PrintJobResult submitPrintJob(const PrintJob& job) {
    PrintJobResult result;
    if (job.queue.empty()) {
        result.error = "no queue is named";
        return result;
    }
    result.error = optionsProblem(job.options);
    if (!result.ok()) {
        result.error += "; nothing was sent";
        return result;
    }
    // Only a regular file is printed: a FIFO with no writer would block before the server is
    // asked, and a device such as /dev/zero would stream into the spool without end. The file
    // is opened without blocking and looked at before anything is read; its size then is what
    // is sent, and a file cut short while it is sent fails the job.
    struct stat fileInfo {};
    std::string problem;
    const int fd = openPrintable(job.file, fileInfo, problem);
    if (fd < 0) {
        result.error = problem + "; nothing was sent";
        return result;
    }
    FdCloser closer{fd};
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const long long fileSize = static_cast<long long>(fileInfo.st_size);

    ServerConnection connection(job.server);
    if (connection.http() == nullptr) {
        result.error = connection.error() + "; nothing was sent";
        return result;
    }
    http_t* http = connection.http();
    const std::string where = connection.address().where();
    const QueueAttributes queue = queueAttributes(connection, job.queue);
    if (!queue.found) {
        result.error = queue.error + "; nothing was sent";
        return result;
    }
    std::unique_ptr<cups_dest_t, DestFreer> dest(destinationFor(job.queue, queue));
    if (job.warn) {
        for (const std::string& loss :
             forwardingLosses(job.queue, queue.value("device-uri"), job.options)) {
            job.warn(loss);
        }
    }
    // A stopped queue takes a job and keeps it without printing it; the user would be given a
    // job id for a print that does not come. A queue that rejects jobs would refuse it. Either
    // way the job is not sent, and the user is told why, with the administrator's words.
    const bool stopped = queue.value("printer-state") == "5";
    if (stopped || queue.value("printer-is-accepting-jobs") == "false") {
        std::string reasons = queue.value("printer-state-reasons");
        std::string why = reasons == "none" ? "" : reasons;
        if (std::string text = queue.value("printer-state-message"); !text.empty()) {
            why += (why.empty() ? "" : ": ") + text;
        }
        result.error = "the queue \"" + job.queue + "\" " +
                       (stopped ? "is stopped" : "does not accept jobs") +
                       (why.empty() ? std::string() : " (" + why + ")") + "; nothing was sent";
        return result;
    }
    std::unique_ptr<cups_dinfo_t, DinfoFreer> info(
        connection.limited([&] { return cupsCopyDestInfo(http, dest.get()); }));
    if (!info) {
        result.error = "the print server at " + where + " does not describe the queue \"" +
                       job.queue + "\": " + connection.lastError() + "; nothing was sent";
        return result;
    }

    // The job is created by hand rather than by cupsCreateDestJob: that call's option encoder
    // turns "True" and "False" into IPP booleans (the press would see "true") and sends every
    // other value as an IPP name, which stops at 255 octets. Text attributes carry the values
    // exactly, up to the 1,023 octets that optionProblem allows.
    const char* uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
    char assembled[1024];
    if (uri == nullptr) {
        httpAssembleURIf(HTTP_URI_CODING_ALL, assembled, sizeof(assembled), "ipp", nullptr,
                         "localhost", 0, "/printers/%s", job.queue.c_str());
        uri = assembled;
    }
    char scheme[32], user[256], host[256], resource[1024];
    int port = 0;
    if (httpSeparateURI(HTTP_URI_CODING_ALL, uri, scheme, sizeof(scheme), user, sizeof(user), host,
                        sizeof(host), &port, resource, sizeof(resource)) < HTTP_URI_STATUS_OK) {
        result.error = "the queue \"" + job.queue + "\" has a damaged address: " + uri;
        return result;
    }

    std::string title = jobNameFor(job.title.empty() ? baseName(job.file) : job.title);
    ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
    cups_option_t* system = nullptr;
    int systemCount = 0;
    for (const auto& [key, value] : job.systemOptions) {
        systemCount = cupsAddOption(key.c_str(), value.c_str(), systemCount, &system);
    }
    cupsEncodeOptions2(request, systemCount, system, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, systemCount, system, IPP_TAG_JOB);
    cupsFreeOptions(systemCount, system);
    for (const auto& [key, value] : job.options) {
        ippAddString(request, IPP_TAG_JOB, IPP_TAG_TEXT, key.c_str(), nullptr, value.c_str());
    }
    // A document broken off is dropped by the server; finishing it would print what came.
    // From here a job may exist: an interruption cancels it instead of ending the program.
    InterruptionGuard interruption;
    std::unique_ptr<ipp_t, IppFreer> response(
        connection.limited([&] { return cupsDoRequest(http, request, resource); }));
    ipp_attribute_t* id =
        response ? ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER) : nullptr;
    const int jobId = id != nullptr ? ippGetInteger(id, 0) : 0;
    auto fail = [&](const std::string& what) {
        result.error = what;
        if (jobId > 0) {
            // The connection may be the one that failed: the job is cancelled over a new one.
            ServerConnection canceller(job.server);
            if (canceller.http() == nullptr || canceller.limited([&] {
                    return cupsCancelDestJob(canceller.http(), dest.get(), jobId);
                }) > IPP_STATUS_OK_CONFLICTING) {
                result.error +=
                    "; the job " + job.queue + "-" + kit::formatInt(jobId) +
                    " could not be cancelled (" +
                    (canceller.http() == nullptr ? canceller.error() : canceller.lastError()) + ")";
            } else {
                result.error += "; the job was cancelled";
            }
        } else {
            result.error += "; nothing was sent";
        }
        return result;
    };
    if (cupsLastError() > IPP_STATUS_OK_CONFLICTING || !response) {
        return fail("the print system refused the job: " + connection.lastError());
    }
    if (jobId <= 0) {
        return fail("the print system answered without a job id");
    }
    if (interruption.interrupted()) {
        return fail("interrupted");
    }
    std::string documentName = jobNameFor(baseName(job.file));
    const char* format = job.format.empty() ? CUPS_FORMAT_AUTO : job.format.c_str();
    if (connection.limited([&] {
            return cupsStartDestDocument(http, dest.get(), info.get(), jobId, documentName.c_str(),
                                         format, 0, nullptr, 1);
        }) != HTTP_STATUS_CONTINUE) {
        return fail("the print system refused the document: " + connection.lastError());
    }
    std::vector<char> buffer(65536);
    long long sent = 0;
    while (sent < fileSize) {
        if (interruption.interrupted()) {
            connection.abandon();
            return fail("interrupted while " + job.file + " was sent");
        }
        const std::size_t want =
            static_cast<std::size_t>(std::min<long long>(fileSize - sent, buffer.size()));
        const ssize_t n = ::read(fd, buffer.data(), want);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            const std::string why = n < 0 ? std::string(std::strerror(errno))
                                          : "it was cut short while it was sent (" +
                                                sizeText(sent) + " of " + sizeText(fileSize) + ")";
            connection.abandon();
            return fail("reading " + job.file + " failed: " + why);
        }
        if (cupsWriteRequestData(http, buffer.data(), static_cast<std::size_t>(n)) !=
            HTTP_STATUS_CONTINUE) {
            connection.abandon();
            return fail("sending " + job.file + " failed: " + connection.lastError());
        }
        sent += n;
    }
    if (connection.limited([&] { return cupsFinishDestDocument(http, dest.get(), info.get()); }) >
        IPP_STATUS_OK_CONFLICTING) {
        return fail("the print system refused the document: " + connection.lastError());
    }
    if (interruption.interrupted()) {
        return fail("interrupted");
    }
    result.jobId = jobId;
    return result;
}

}  // namespace host
