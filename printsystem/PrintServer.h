#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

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
//
// Every exchange (a call of the library on http(), within an Exchange) has the time limit: the
// library itself waits a minute at a time and tries again on a new connection, so a watchman
// closes the connection when the limit has passed, and every connection the library opens
// again, until the exchange ends.
class ServerConnection {
  public:
    // While it lives, the calls on the connection are one exchange under the time limit.
    class Exchange {
      public:
        explicit Exchange(ServerConnection& connection);
        ~Exchange();
        Exchange(const Exchange&) = delete;
        Exchange& operator=(const Exchange&) = delete;

      private:
        ServerConnection& _connection;
    };

    explicit ServerConnection(const std::optional<std::string>& server);
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // The call as one exchange under the time limit.
    template <typename Call>
    auto limited(Call&& call) {
        Exchange exchange(*this);
        return call();
    }
    // Breaks off what is under way (a document half sent): the server drops the request.
    void abandon();

    // Nothing when the server could not be reached; error() says why.
    http_t* http() const { return _http; }
    const std::string& error() const { return _error; }
    const ServerAddress& address() const { return _address; }
    // Whether an exchange ran out of time; then noAnswer() is the message.
    bool timedOut() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _timedOut;
    }
    std::string noAnswer() const;
    // The reason of the last failed exchange: the server's silence, else the library's words.
    std::string lastError() const;

  private:
    static int keepWaiting(http_t* http, void* connection);
    void watch();

    ServerAddress _address;
    http_t* _http = nullptr;
    std::string _error;
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::optional<std::chrono::steady_clock::time_point> _deadline;
    bool _timedOut = false;
    bool _ending = false;
    std::thread _watchman;
};

// What a server says of one of its queues (Get-Printer-Attributes, under the time limit):
// printer-uri-supported, printer-state, printer-state-reasons (joined by ','),
// printer-state-message, printer-is-accepting-jobs (true or false) and device-uri, by name.
// Asked directly rather than through the library's destination calls, which wait on a
// connection of their own without a time limit.
struct QueueAttributes {
    bool found = false;
    std::string error;  // when not found: no such queue (naming the server), or no answer
    std::map<std::string, std::string> values;
    std::string value(const std::string& name) const {
        auto it = values.find(name);
        return it == values.end() ? std::string() : it->second;
    }
};
QueueAttributes queueAttributes(ServerConnection& connection, const std::string& queue);

// The queue as the library's destination calls take it (free with cupsFreeDests(1, dest)).
cups_dest_t* destinationFor(const std::string& queue, const QueueAttributes& attributes);

// The library's words for its last failure.
std::string printSystemError();

}  // namespace host
