#pragma once
// Internal to the connection: one keep-alive HTTP/1.1 channel to one host.
//
// The client side of HTTP that a server-method call needs, written for its
// round trip: the request head and body leave in one send, the answer is read
// with as few system calls as it arrives in, and every wait is bounded by the
// call's deadline (a server that trickles its answer a byte at a time still
// ends the call on time). Answers may carry Content-Length, be chunked or run
// to the end of the connection. A keep-alive socket that the server closed
// between calls is noticed before the next request and replaced.

#include <QByteArray>
#include <QString>

#include <chrono>
#include <string>

namespace datasnap {

class HttpChannel
{
public:
    using Clock = std::chrono::steady_clock;

    HttpChannel(std::string host, int port, int connectTimeoutMs, bool noDelay);
    ~HttpChannel();
    HttpChannel(const HttpChannel&) = delete;
    HttpChannel& operator=(const HttpChannel&) = delete;

    // Establishes the TCP connection now, replacing one that is open. False
    // with lastConnectError() set when it cannot be made.
    bool connectNow();
    QString lastConnectError() const { return m_connectError; }

    struct Exchange
    {
        enum class Outcome { Answered, TimedOut, Failed };
        Outcome outcome = Outcome::Failed;
        int status = 0;  // Answered: the HTTP status
        QByteArray body; // Answered: the answer's body
        QString failure; // Failed: what went wrong, for the user
    };

    // One POST of `body` (sent as JSON) to `path`, complete by `deadline`.
    // A socket that is left in an unknown state (a failure, a timeout, an
    // answer that ends the connection) is closed; the next post reconnects.
    Exchange post(const std::string& path, const QByteArray& body, Clock::time_point deadline);

private:
    void closeSocket();

    std::string m_host;
    int m_port;
    int m_connectTimeoutMs;
    bool m_noDelay;
    int m_fd = -1;
    bool m_used = false; // a request went over m_fd, so the server may have closed it since
    QString m_connectError;
};

// Connects a TCP socket to host:port within timeoutMs. Returns the socket,
// non-blocking (every wait of the channel is a poll bounded by the call's
// deadline), or -1 with *errorText set to the system's description of the
// failure.
int connectTcp(const std::string& host, int port, int timeoutMs, QString* errorText);

} // namespace datasnap
