#include "printsystem/PrintServer.h"

#include <cstdlib>

#include "kit/foundation/NSString.h"

namespace host {

namespace {

constexpr int kDefaultTimeLimit = 30;
constexpr int kLongestTimeLimit = 300;

}  // namespace

std::string ServerAddress::where() const {
    if (!host.empty() && host[0] == '/') {
        return host;
    }
    std::string port_ = kit::formatInt(port);
    return host.find(':') != std::string::npos ? "[" + host + "]:" + port_ : host + ":" + port_;
}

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

int serverTimeLimitSeconds() {
    const char* text = std::getenv("COLORPANE_SERVER_TIMEOUT");
    if (text == nullptr || *text == '\0') {
        return kDefaultTimeLimit;
    }
    char* end = nullptr;
    long seconds = std::strtol(text, &end, 10);
    return *end == '\0' && seconds >= 1 && seconds <= kLongestTimeLimit ? static_cast<int>(seconds)
                                                                        : kDefaultTimeLimit;
}

std::string printSystemError() {
    const char* text = cupsLastErrorString();
    return text != nullptr && *text != '\0' ? std::string(text)
                                            : std::string(ippErrorString(cupsLastError()));
}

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
    _http = httpConnect2(_address.host.c_str(), _address.port, nullptr, AF_UNSPEC, cupsEncryption(),
                         1, limit * 1000, nullptr);
    if (_http == nullptr) {
        _error = "cannot reach the print server at " + _address.where() + ": " + printSystemError();
        return;
    }
    // Every wait for the server's answer gives up after the limit, so a server that takes the
    // connection and never answers cannot hold the program.
    httpSetTimeout(_http, limit, &ServerConnection::keepWaiting, this);
}

ServerConnection::~ServerConnection() {
    if (_http != nullptr) {
        httpClose(_http);
    }
}

int ServerConnection::keepWaiting(http_t*, void* connection) {
    static_cast<ServerConnection*>(connection)->_timedOut = true;
    return 0;
}

std::string ServerConnection::noAnswer() const {
    return "the print server at " + _address.where() + " did not answer within " +
           kit::formatInt(serverTimeLimitSeconds()) + " s";
}

std::string ServerConnection::lastError() const {
    return _timedOut ? noAnswer() : printSystemError();
}

}  // namespace host
