#pragma once

#include <optional>
#include <string>

#include <cups/cups.h>

namespace host {

// A print server as a person names it ("HOST", "HOST:PORT", "[v6 address]:PORT", a local
// socket path; nothing: the system's own, as `lp` would use), and a connection to it whose every
// exchange has a time limit. Used by the print system's calls of this library only.
struct ServerAddress {
    std::string host;  // a name, an address or a socket path
    int port = 0;
    std::string error;  // why the name is not a server; empty when it is
    bool ok() const { return error.empty(); }
    // "HOST:PORT", "[v6]:PORT" or the socket path: how messages name the server.
    std::string where() const;
};
ServerAddress serverAddress(const std::optional<std::string>& server);

// How long one exchange with a server may take before the program gives up: 30 s, or the
// whole seconds (1 to 300) that COLORPANE_SERVER_TIMEOUT names.
int serverTimeLimitSeconds();

// A connection to the server. The library asks a queue's own details only of the server the
// process names, so a named server becomes the process's print server (cupsSetServer).
class ServerConnection {
  public:
    explicit ServerConnection(const std::optional<std::string>& server);
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // Nothing when the server could not be reached; error() says why.
    http_t* http() const { return _http; }
    const std::string& error() const { return _error; }
    const ServerAddress& address() const { return _address; }
    // Whether an exchange ran out of time; then noAnswer() is the message.
    bool timedOut() const { return _timedOut; }
    std::string noAnswer() const;
    // The reason of the last failed exchange: the server's silence, else the library's words.
    std::string lastError() const;

  private:
    static int keepWaiting(http_t* http, void* connection);

    ServerAddress _address;
    http_t* _http = nullptr;
    std::string _error;
    bool _timedOut = false;
};

// The library's words for its last failure.
std::string printSystemError();

}  // namespace host
