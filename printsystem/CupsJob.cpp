#include "printsystem/CupsJob.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/stat.h>

#include <cups/cups.h>

#include "kit/foundation/NSString.h"
#include "printsystem/JobOptions.h"

namespace host {

namespace {

struct HttpCloser {
    void operator()(http_t* http) const { httpClose(http); }
};
struct DestFreer {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct DinfoFreer {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
struct IppFreer {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

struct ServerAddress {
    std::string host;
    int port = 0;
    std::string error;
};

ServerAddress parseServer(const std::optional<std::string>& server) {
    ServerAddress a;
    std::string text = server ? *server : std::string(cupsServer());
    a.port = ippPort();
    if (text.empty()) {
        a.error = "no print server is named";
        return a;
    }
    if (text[0] == '/') {  // a local socket
        a.host = text;
        return a;
    }
    std::optional<std::string> portText;
    if (text[0] == '[') {
        std::size_t close = text.find(']');
        if (close == std::string::npos || (close + 1 < text.size() && text[close + 1] != ':')) {
            a.error = "the print server \"" + text + "\" is not [ADDRESS]:PORT";
            return a;
        }
        a.host = text.substr(1, close - 1);
        if (close + 1 < text.size()) {
            portText = text.substr(close + 2);
        }
    } else {
        std::size_t colon = text.find(':');
        if (colon != std::string::npos && text.find(':', colon + 1) != std::string::npos) {
            a.error = "the print server \"" + text + "\": write an IPv6 address as [ADDRESS]:PORT";
            return a;
        }
        a.host = text.substr(0, colon);
        if (colon != std::string::npos) {
            portText = text.substr(colon + 1);
        }
    }
    if (portText) {
        int port = 0;
        bool ok = !portText->empty() && portText->size() <= 5;
        for (char c : *portText) {
            ok = ok && c >= '0' && c <= '9';
            port = ok ? port * 10 + (c - '0') : 0;
        }
        if (!ok || port < 1 || port > 65535) {
            a.error = "the print server \"" + text + "\" has no port number from 1 to 65535";
            return a;
        }
        a.port = port;
    }
    if (a.host.empty()) {
        a.error = "the print server \"" + text + "\" names no host";
    }
    return a;
}

std::string lastError() {
    const char* text = cupsLastErrorString();
    return text != nullptr && *text != '\0' ? std::string(text)
                                            : std::string(ippErrorString(cupsLastError()));
}

std::string baseName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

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
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(job.file.c_str(), "rb"));
    if (!file) {
        result.error = job.file + ": " + std::strerror(errno) + "; nothing was sent";
        return result;
    }
    // A folder opens like a file but reads as nothing, and an empty file is refused by the
    // print system only after it made the job: both are told before anything is sent.
    struct stat fileInfo {};
    if (::fstat(::fileno(file.get()), &fileInfo) == 0) {
        if (S_ISDIR(fileInfo.st_mode)) {
            result.error = job.file + ": is a folder; nothing was sent";
            return result;
        }
        if (S_ISREG(fileInfo.st_mode) && fileInfo.st_size == 0) {
            result.error = job.file + ": is empty; nothing was sent";
            return result;
        }
    }
    ServerAddress address = parseServer(job.server);
    if (!address.error.empty()) {
        result.error = address.error;
        return result;
    }
    std::string where = address.host[0] == '/' ? address.host
                        : address.host.find(':') != std::string::npos
                            ? "[" + address.host + "]:" + kit::formatInt(address.port)
                            : address.host + ":" + kit::formatInt(address.port);

    // The library asks a queue's own details of the server only when the connection goes to
    // the server the process names; with any other it takes the queue for a device and asks
    // the device's address. So the named server becomes the process's print server.
    if (job.server) {
        cupsSetServer(address.host[0] == '/' ? address.host.c_str() : where.c_str());
    }
    std::unique_ptr<http_t, HttpCloser> http(httpConnect2(
        cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr));
    if (!http) {
        result.error = "cannot reach the print system at " + where + ": " + lastError();
        return result;
    }
    std::unique_ptr<cups_dest_t, DestFreer> dest(
        cupsGetNamedDest(http.get(), job.queue.c_str(), nullptr));
    if (!dest) {
        result.error = "the print system at " + where + " has no queue \"" + job.queue + "\" (" +
                       lastError() + ")";
        return result;
    }
    // A stopped queue takes a job and keeps it without printing it; the user would be given a
    // job id for a print that does not come. A queue that rejects jobs would refuse it. Either
    // way the job is not sent, and the user is told why.
    auto destOption = [&dest](const char* name) {
        const char* value = cupsGetOption(name, dest->num_options, dest->options);
        return std::string(value != nullptr ? value : "");
    };
    const bool stopped = destOption("printer-state") == "5";
    if (stopped || destOption("printer-is-accepting-jobs") == "false") {
        std::string reasons = destOption("printer-state-reasons");
        std::string why = reasons == "none" ? "" : reasons;
        // The reason an administrator gave is only in the printer's own attributes, not among
        // the queue's details.
        if (std::string printerUri = destOption("printer-uri-supported"); !printerUri.empty()) {
            ipp_t* ask = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
            ippAddString(ask, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                         printerUri.c_str());
            ippAddString(ask, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                         "printer-state-message");
            std::unique_ptr<ipp_t, IppFreer> answer(cupsDoRequest(http.get(), ask, "/"));
            ipp_attribute_t* message =
                answer ? ippFindAttribute(answer.get(), "printer-state-message", IPP_TAG_TEXT)
                       : nullptr;
            const char* text = message != nullptr ? ippGetString(message, 0, nullptr) : nullptr;
            if (text != nullptr && *text != '\0') {
                why += (why.empty() ? "" : ": ") + std::string(text);
            }
        }
        result.error = "the queue \"" + job.queue + "\" " +
                       (stopped ? "is stopped" : "does not accept jobs") +
                       (why.empty() ? std::string() : " (" + why + ")") + "; nothing was sent";
        return result;
    }
    std::unique_ptr<cups_dinfo_t, DinfoFreer> info(cupsCopyDestInfo(http.get(), dest.get()));
    if (!info) {
        result.error = "the print system at " + where + " does not describe the queue \"" +
                       job.queue + "\": " + lastError();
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

    std::string title = job.title.empty() ? baseName(job.file) : job.title;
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
    std::unique_ptr<ipp_t, IppFreer> response(cupsDoRequest(http.get(), request, resource));
    if (cupsLastError() > IPP_STATUS_OK_CONFLICTING || !response) {
        result.error = "the print system refused the job: " + lastError();
        return result;
    }
    ipp_attribute_t* id = ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER);
    if (id == nullptr || ippGetInteger(id, 0) <= 0) {
        result.error = "the print system answered without a job id";
        return result;
    }
    int jobId = ippGetInteger(id, 0);

    auto fail = [&](const std::string& what) {
        result.error = what;
        cupsCancelDestJob(http.get(), dest.get(), jobId);
        return result;
    };
    std::string documentName = baseName(job.file);
    const char* format = job.format.empty() ? CUPS_FORMAT_AUTO : job.format.c_str();
    if (cupsStartDestDocument(http.get(), dest.get(), info.get(), jobId, documentName.c_str(),
                              format, 0, nullptr, 1) != HTTP_STATUS_CONTINUE) {
        return fail("the print system refused the document: " + lastError());
    }
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), file.get())) > 0) {
        if (cupsWriteRequestData(http.get(), buffer, n) != HTTP_STATUS_CONTINUE) {
            cupsFinishDestDocument(http.get(), dest.get(), info.get());
            return fail("sending " + job.file + " failed: " + lastError());
        }
    }
    if (std::ferror(file.get())) {
        cupsFinishDestDocument(http.get(), dest.get(), info.get());
        return fail("reading " + job.file + " failed: " + std::strerror(errno));
    }
    if (cupsFinishDestDocument(http.get(), dest.get(), info.get()) > IPP_STATUS_OK_CONFLICTING) {
        return fail("the print system refused the document: " + lastError());
    }
    result.jobId = jobId;
    return result;
}

}  // namespace host
