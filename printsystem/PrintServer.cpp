/*
 * Turns a server name into an address, opens a connection to it and puts a time limit on the
 * exchanges made through it. Each open ServerConnection runs a watchman thread; the deadline and
 * the timed-out and ending flags are shared with it under one mutex, and a condition variable
 * wakes it when the deadline or the ending flag changes. An Exchange sets the deadline when made
 * and clears it when destroyed, and queueAttributes sends its request inside one. The timed-out
 * flag is not reset, so a connection that ran out of time once keeps reporting that.
 */
#include "printsystem/PrintServer.h"

#include <sys/socket.h>

#include <cstdlib>
#include <iterator>

#include "kit/foundation/NSString.h"

namespace host {

namespace {

constexpr int kDefaultTimeLimit = 30;
constexpr int kLongestTimeLimit = 300;

}  // namespace

// A socket path has no port to show. A colon inside the host can only come from an IPv6 address,
// so host "::1" with port 8631 gives "[::1]:8631".
std::string ServerAddress::where() const {
    if (!host.empty() && host[0] == '/') {
        return host;
    }
    std::string port_ = kit::formatInt(port);
    return host.find(':') != std::string::npos ? "[" + host + "]:" + port_ : host + ":" + port_;
}

// The port starts as the library's default and is replaced only when the text names one. For
// "[::1]:8631" the bracket closes at position 4, the host is "::1" and the port text starts at
// position 6. On failure error is set and the other fields are not to be used.
ServerAddress serverAddress(const std::optional<std::string>& server) {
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
        // Two colons without brackets are refused, because the last group of an IPv6 address could
        // not be told from a port.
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
        // At most five digits are taken, so the sum stays at or below 99999 and cannot overflow an
        // int. Signs and spaces fail the digit test.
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
    // Reached by names such as ":631" or "[]:631", whose port is fine but whose host is empty.
    if (a.host.empty()) {
        a.error = "the print server \"" + text + "\" names no host";
    }
    return a;
}

int serverTimeLimitSeconds() {
    const char* text = std::getenv("COLORPANE_SERVER_TIMEOUT");
    if (text == nullptr || *text == '\0') {
        return kDefaultTimeLimit;
    }
    char* end = nullptr;
    long seconds = std::strtol(text, &end, 10);
    // The whole text must be a number: "30s" stops at the 's' and gives the default. So do 0 and
    // 301, which are not moved to the nearest limit.
    return *end == '\0' && seconds >= 1 && seconds <= kLongestTimeLimit ? static_cast<int>(seconds)
                                                                        : kDefaultTimeLimit;
}

std::string printSystemError() {
    const char* text = cupsLastErrorString();
    return text != nullptr && *text != '\0' ? std::string(text)
                                            : std::string(ippErrorString(cupsLastError()));
}

// After a failure http() is null, error() holds the reason and no thread was started, so the
// destructor has nothing to join or close.
ServerConnection::ServerConnection(const std::optional<std::string>& server)
    : _address(serverAddress(server)) {
    if (!_address.ok()) {
        _error = _address.error;
        return;
    }
    if (server) {
        cupsSetServer(_address.host[0] == '/' ? _address.host.c_str() : _address.where().c_str());
    }
    const int limit = serverTimeLimitSeconds();
    // The limit is given in milliseconds, 30 s as 30000. Connecting needs this limit of its own
    // because the watchman does not run yet.
    _http = httpConnect2(_address.host.c_str(), _address.port, nullptr, AF_UNSPEC, cupsEncryption(),
                         1, limit * 1000, nullptr);
    if (_http == nullptr) {
        _error = "cannot reach the print server at " + _address.where() + ": " + printSystemError();
        return;
    }
    // A wait for the server's answer is given up as soon as the exchange ran out of time.
    httpSetTimeout(_http, 1.0, &ServerConnection::keepWaiting, this);
    // Started last, since watch() uses _http without testing it for null.
    _watchman = std::thread([this] { watch(); });
}

ServerConnection::~ServerConnection() {
    // The watchman is joined before the connection is closed, because it may be using the
    // connection's descriptor until then.
    if (_watchman.joinable()) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _ending = true;
        }
        _changed.notify_all();
        _watchman.join();
    }
    if (_http != nullptr) {
        httpClose(_http);
    }
}

// Exchanges must not be nested on one connection: the end of the inner one would clear the
// deadline the outer one still needs.
ServerConnection::Exchange::Exchange(ServerConnection& connection) : _connection(connection) {
    {
        std::lock_guard<std::mutex> lock(_connection._mutex);
        _connection._deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(serverTimeLimitSeconds());
    }
    _connection._changed.notify_all();
}

ServerConnection::Exchange::~Exchange() {
    {
        std::lock_guard<std::mutex> lock(_connection._mutex);
        _connection._deadline.reset();
    }
    _connection._changed.notify_all();
}

// Holds the mutex except while it waits. Every wake-up leads back to the top of the loop, so a
// false wake-up or a changed deadline is simply judged anew.
void ServerConnection::watch() {
    std::unique_lock<std::mutex> lock(_mutex);
    while (!_ending) {
        if (!_deadline) {
            _changed.wait(lock);
            continue;
        }
        if (std::chrono::steady_clock::now() < *_deadline) {
            _changed.wait_until(lock, *_deadline);
            continue;
        }
        // Out of time: the connection is closed under the library, and each one it opens
        // again, until the exchange ends.
        _timedOut = true;
        // The socket is shut down, not closed: a blocked read returns, while the descriptor stays
        // the library's to close. The descriptor is asked for each time round, as a reconnect may
        // change it.
        const int fd = httpGetFd(_http);
        if (fd >= 0) {
            ::shutdown(fd, SHUT_RDWR);
        }
        _changed.wait_for(lock, std::chrono::milliseconds(20));
    }
}

void ServerConnection::abandon() {
    if (_http != nullptr && httpGetFd(_http) >= 0) {
        ::shutdown(httpGetFd(_http), SHUT_RDWR);
    }
}

// The library calls this after each second without data; 0 makes it give up and 1 makes it wait
// on.
int ServerConnection::keepWaiting(http_t*, void* connection) {
    auto* self = static_cast<ServerConnection*>(connection);
    std::lock_guard<std::mutex> lock(self->_mutex);
    return self->_timedOut ? 0 : 1;
}

std::string ServerConnection::noAnswer() const {
    return "the print server at " + _address.where() + " did not answer within " +
           kit::formatInt(serverTimeLimitSeconds()) + " s";
}

// The time limit is looked at first, because after the watchman's shutdown the library would only
// tell of a broken connection.
std::string ServerConnection::lastError() const {
    return timedOut() ? noAnswer() : printSystemError();
}

QueueAttributes queueAttributes(ServerConnection& connection, const std::string& queue) {
    QueueAttributes out;
    char uri[1024];
    // Coding all parts escapes characters in the queue's name that a URI cannot hold.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", 0,
                     "/printers/%s", queue.c_str());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    static const char* const wanted[] = {"printer-uri-supported",     "printer-state",
                                         "printer-state-reasons",     "printer-state-message",
                                         "printer-is-accepting-jobs", "device-uri"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(wanted)), nullptr, wanted);
    // cupsDoRequest frees the request, so only the answer is deleted here.
    ipp_t* answer =
        connection.limited([&] { return cupsDoRequest(connection.http(), request, "/"); });
    const ipp_status_t status = cupsLastError();
    if (answer == nullptr || status > IPP_STATUS_OK_CONFLICTING) {
        if (answer != nullptr) {
            ippDelete(answer);
        }
        out.error = connection.timedOut() ? connection.noAnswer()
                    : status == IPP_STATUS_ERROR_NOT_FOUND
                        ? "the print server at " + connection.address().where() +
                              " has no queue \"" + queue + "\""
                        : "the print server at " + connection.address().where() +
                              " does not describe the queue \"" + queue +
                              "\": " + printSystemError();
        return out;
    }
    out.found = true;
    // Attributes without a name separate groups and are skipped. Several values are joined, so the
    // reasons "a" and "b" become "a,b", and numbers and enums become decimal text.
    for (ipp_attribute_t* a = ippFirstAttribute(answer); a != nullptr;
         a = ippNextAttribute(answer)) {
        const char* name = ippGetName(a);
        if (name == nullptr) {
            continue;
        }
        std::string value;
        for (int i = 0; i < ippGetCount(a); ++i) {
            value += i > 0 ? "," : "";
            switch (ippGetValueTag(a)) {
                case IPP_TAG_BOOLEAN: value += ippGetBoolean(a, i) ? "true" : "false"; break;
                case IPP_TAG_ENUM:
                case IPP_TAG_INTEGER: value += kit::formatInt(ippGetInteger(a, i)); break;
                default: {
                    const char* text = ippGetString(a, i, nullptr);
                    value += text != nullptr ? text : "";
                }
            }
        }
        out.values[name] = value;
    }
    ippDelete(answer);
    return out;
}

// Builds the destination in memory without asking the server. Both the count and the array go back
// into dests, since cupsAddOption may change both.
cups_dest_t* destinationFor(const std::string& queue, const QueueAttributes& attributes) {
    cups_dest_t* dests = nullptr;
    cupsAddDest(queue.c_str(), nullptr, 0, &dests);
    for (const auto& [name, value] : attributes.values) {
        dests->num_options =
            cupsAddOption(name.c_str(), value.c_str(), dests->num_options, &dests->options);
    }
    return dests;
}

}  // namespace host
