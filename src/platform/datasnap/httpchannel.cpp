#include "platform/datasnap/httpchannel.h"

#include "platform/datasnap/socketoptions.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <netdb.h>
#include <optional>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace datasnap {

namespace {

QString systemText(int err)
{
    char buf[256];
    // GNU strerror_r returns the text, which may or may not be buf.
    const char* text = ::strerror_r(err, buf, sizeof buf);
    return QString::fromLocal8Bit(text);
}

// Connects one resolved address; returns the socket, left non-blocking, or
// -1 with errno's value in *err.
int connectOne(const addrinfo& ai, int timeoutMs, int* err)
{
    const int fd = ::socket(ai.ai_family, ai.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai.ai_protocol);
    if (fd < 0) {
        *err = errno;
        return -1;
    }
    int rc = ::connect(fd, ai.ai_addr, ai.ai_addrlen);
    if (rc < 0 && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        do {
            rc = ::poll(&p, 1, timeoutMs);
        } while (rc < 0 && errno == EINTR);
        if (rc == 0) {
            *err = ETIMEDOUT;
            ::close(fd);
            return -1;
        }
        int soError = 0;
        socklen_t len = sizeof soError;
        if (rc < 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) < 0)
            soError = errno;
        if (soError != 0) {
            *err = soError;
            ::close(fd);
            return -1;
        }
    } else if (rc < 0) {
        *err = errno;
        ::close(fd);
        return -1;
    }
    return fd;
}

// The most a Content-Length may make us reserve up front; a larger body
// still arrives, growing as it comes, so a wrong announced size cannot make
// the client allocate far beyond what is really sent.
constexpr uint64_t kMaxReserve = uint64_t(256) << 20;
// The longest answer head (status line and headers) accepted.
constexpr size_t kMaxHead = 64 * 1024;
// How much is asked of the socket at a time for a head, a chunk's size line
// or a trailer: one read takes a small answer whole, and a body's bytes
// beyond it go straight into the body. (The buffer is zeroed as it grows.)
constexpr size_t kHeadRead = 4 * 1024;
// How much is asked of the socket at a time for a body that runs to the end
// of the connection.
constexpr size_t kReadChunk = 64 * 1024;

QString answerCutShort()
{
    return QStringLiteral("The server closed the connection before its answer was complete");
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(uchar(x)) == std::tolower(uchar(y));
    });
}

bool containsIgnoringCase(std::string_view text, std::string_view word)
{
    for (size_t i = 0; i + word.size() <= text.size(); ++i)
        if (equalsIgnoringCase(text.substr(i, word.size()), word))
            return true;
    return false;
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The path as it may stand in a request line: bytes that cannot appear there
// (blanks, controls, non-ASCII, delimiters) percent-encoded.
std::string requestTarget(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const char ch : path) {
        const auto c = uchar(ch);
        if (c <= 0x20 || c >= 0x7F || std::strchr("\"#<>\\^`{|}", ch)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

// What the head of an answer says about its body and the connection.
struct Head
{
    int status = 0;
    bool chunked = false;
    std::optional<uint64_t> contentLength;
    bool keepAlive = true;
};

// Parses a head (without its closing blank line). False when it is not an
// HTTP/1.x answer head.
bool parseHead(std::string_view text, Head& head)
{
    size_t lineEnd = text.find("\r\n");
    std::string_view line = text.substr(0, lineEnd);
    // "HTTP/1.1 200 OK"
    if (line.size() < 12 || line.substr(0, 7) != "HTTP/1." || line[8] != ' ')
        return false;
    const bool http10 = line[7] == '0';
    head.keepAlive = !http10;
    const auto [end, ec] = std::from_chars(line.data() + 9, line.data() + 12, head.status);
    if (ec != std::errc() || end != line.data() + 12 || head.status < 100 || (line.size() > 12 && line[12] != ' '))
        return false;
    while (lineEnd != std::string_view::npos) {
        const size_t start = lineEnd + 2;
        lineEnd = text.find("\r\n", start);
        line = text.substr(start, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - start);
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            return false;
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (equalsIgnoringCase(name, "Content-Length")) {
            uint64_t length = 0;
            const auto [p, err] = std::from_chars(value.data(), value.data() + value.size(), length);
            if (err != std::errc() || p != value.data() + value.size()
                || (head.contentLength && *head.contentLength != length))
                return false;
            head.contentLength = length;
        } else if (equalsIgnoringCase(name, "Transfer-Encoding")) {
            head.chunked = containsIgnoringCase(value, "chunked");
        } else if (equalsIgnoringCase(name, "Connection")) {
            if (containsIgnoringCase(value, "close"))
                head.keepAlive = false;
            else if (containsIgnoringCase(value, "keep-alive"))
                head.keepAlive = true;
        }
    }
    return true;
}

// Waits until the socket is ready for `events` or the deadline passes.
// Returns 0 (ready, or woken early: try again), ETIMEDOUT, or the errno of a
// failed poll.
int waitUntil(int fd, short events, HttpChannel::Clock::time_point deadline)
{
    const auto now = HttpChannel::Clock::now();
    if (now >= deadline)
        return ETIMEDOUT;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
    pollfd p{fd, events, 0};
    if (::poll(&p, 1, int(std::min<long long>(left, std::numeric_limits<int>::max()))) < 0 && errno != EINTR)
        return errno;
    return 0;
}

// Reads one answer from a socket, every wait bounded by the call's deadline.
class AnswerReader
{
public:
    AnswerReader(int fd, HttpChannel::Clock::time_point deadline)
        : m_fd(fd)
        , m_deadline(deadline)
    { }

    enum class Got { Bytes, Closed, TimedOut, Failed };

    // The head of the next final answer (1xx answers are passed over), its
    // closing blank line consumed.
    Got head(Head& head)
    {
        for (;;) {
            size_t end = 0;
            if (const Got got = until("\r\n\r\n", end); got != Got::Bytes)
                return got;
            head = Head{};
            if (!parseHead(std::string_view(m_buffer).substr(m_pos, end - m_pos), head))
                return malformed();
            m_pos = end + 4;
            if (head.status >= 200)
                return Got::Bytes;
        }
    }

    // Exactly `length` body bytes appended to `body`.
    Got exactly(uint64_t length, QByteArray& body)
    {
        body.reserve(body.size() + qsizetype(std::min(length, kMaxReserve)));
        const size_t buffered = std::min<uint64_t>(length, m_buffer.size() - m_pos);
        body.append(m_buffer.data() + m_pos, qsizetype(buffered));
        m_pos += buffered;
        uint64_t left = length - buffered;
        while (left > 0) {
            // Straight into the body's own memory, in pieces of at most the
            // reserve limit so that a lying length cannot allocate ahead.
            const qsizetype at = body.size();
            const size_t piece = size_t(std::min<uint64_t>(left, kMaxReserve));
            body.resize(at + qsizetype(piece));
            size_t got = 0;
            const Got g = read(body.data() + at, piece, got);
            body.resize(at + qsizetype(got));
            if (g != Got::Bytes)
                return g == Got::Closed ? cutShort() : g;
            left -= got;
        }
        return Got::Bytes;
    }

    // A chunked body, its trailer consumed.
    Got chunked(QByteArray& body)
    {
        for (;;) {
            std::string_view line;
            Got g = this->line(line);
            if (g != Got::Bytes)
                return g;
            line = trimmed(line.substr(0, line.find(';')));
            uint64_t size = 0;
            const auto [p, err] = std::from_chars(line.data(), line.data() + line.size(), size, 16);
            if (err != std::errc() || p != line.data() + line.size() || line.empty())
                return malformed();
            if (size == 0)
                break;
            if ((g = exactly(size, body)) != Got::Bytes || (g = this->line(line)) != Got::Bytes)
                return g;
            if (!line.empty())
                return malformed();
        }
        // The trailer: header lines up to a blank one.
        for (std::string_view line;;) {
            const Got g = this->line(line);
            if (g != Got::Bytes || line.empty())
                return g;
        }
    }

    // Everything up to the end of the connection.
    Got toEnd(QByteArray& body)
    {
        body.append(m_buffer.data() + m_pos, qsizetype(m_buffer.size() - m_pos));
        m_pos = m_buffer.size();
        for (;;) {
            const qsizetype at = body.size();
            body.resize(at + qsizetype(kReadChunk));
            size_t got = 0;
            const Got g = read(body.data() + at, kReadChunk, got);
            body.resize(at + qsizetype(got));
            if (g == Got::Closed)
                return Got::Bytes;
            if (g != Got::Bytes)
                return g;
        }
    }

    // Bytes after the answer: the server sent something nobody asked for.
    bool hasLeftover() const { return m_pos < m_buffer.size(); }
    bool readAnything() const { return m_readAnything; }
    QString failure() const { return m_failure; }

private:
    Got malformed()
    {
        m_failure = QStringLiteral("Invalid HTTP answer from the server");
        return Got::Failed;
    }
    Got cutShort()
    {
        m_failure = answerCutShort();
        return Got::Failed;
    }

    // Reads until the buffer holds `delimiter` after the current place;
    // `end` is where it starts. No more than kMaxHead bytes are searched.
    Got until(std::string_view delimiter, size_t& end)
    {
        while ((end = m_buffer.find(delimiter, m_pos)) == std::string::npos) {
            if (m_buffer.size() - m_pos > kMaxHead)
                return malformed();
            if (const Got got = more(); got != Got::Bytes)
                return got;
        }
        return Got::Bytes;
    }

    // One line without its CRLF.
    Got line(std::string_view& out)
    {
        size_t end = 0;
        if (const Got got = until("\r\n", end); got != Got::Bytes)
            return got == Got::Closed ? cutShort() : got;
        out = std::string_view(m_buffer).substr(m_pos, end - m_pos);
        m_pos = end + 2;
        return Got::Bytes;
    }

    // More bytes into the buffer, dropping what was consumed.
    Got more()
    {
        if (m_pos > 0) {
            m_buffer.erase(0, m_pos);
            m_pos = 0;
        }
        const size_t at = m_buffer.size();
        m_buffer.resize(at + kHeadRead);
        size_t got = 0;
        const Got g = read(m_buffer.data() + at, kHeadRead, got);
        m_buffer.resize(at + got);
        return g;
    }

    // One read of at most `capacity` bytes. Right after a request the answer
    // cannot be there yet, so the socket is waited for first; after bytes came
    // it is read at once, and waited for only when it has nothing.
    Got read(char* into, size_t capacity, size_t& got)
    {
        for (;;) {
            if (m_wait) {
                if (const int err = waitUntil(m_fd, POLLIN, m_deadline))
                    return err == ETIMEDOUT ? Got::TimedOut : failedWith(err);
            } else if (HttpChannel::Clock::now() >= m_deadline) {
                return Got::TimedOut;
            }
            const ssize_t n = ::recv(m_fd, into, capacity, 0);
            if (n > 0) {
                got = size_t(n);
                m_readAnything = true;
                m_wait = false;
                return Got::Bytes;
            }
            if (n == 0)
                return Got::Closed;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                m_wait = true;
            else if (errno != EINTR)
                return failedWith(errno);
        }
    }

    Got failedWith(int err)
    {
        m_failure = systemText(err);
        return Got::Failed;
    }

    int m_fd;
    HttpChannel::Clock::time_point m_deadline;
    std::string m_buffer;
    size_t m_pos = 0;
    bool m_wait = true;
    bool m_readAnything = false;
    QString m_failure;
};

// Sends every byte of the two pieces, waiting for room until the deadline.
// Returns 0, ETIMEDOUT or the errno of the failure.
int sendAll(int fd, std::string_view first, QByteArrayView second, HttpChannel::Clock::time_point deadline)
{
    iovec pieces[2]
        = {{const_cast<char*>(first.data()), first.size()}, {const_cast<char*>(second.data()), size_t(second.size())}};
    int index = 0;
    while (index < 2) {
        if (pieces[index].iov_len == 0) {
            ++index;
            continue;
        }
        msghdr message{};
        message.msg_iov = pieces + index;
        message.msg_iovlen = size_t(2 - index);
        const ssize_t n = ::sendmsg(fd, &message, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                return errno;
            if (const int err = waitUntil(fd, POLLOUT, deadline))
                return err;
            continue;
        }
        for (size_t sent = size_t(n); sent > 0 && index < 2;) {
            const size_t used = std::min(sent, pieces[index].iov_len);
            pieces[index].iov_base = static_cast<char*>(pieces[index].iov_base) + used;
            pieces[index].iov_len -= used;
            sent -= used;
            if (pieces[index].iov_len == 0)
                ++index;
        }
    }
    return 0;
}

// Whether a kept-alive socket went stale while it was idle: the server closed
// it (or reset it, or said something unasked, which only comes before a close).
bool wentStale(int fd)
{
    char c;
    const ssize_t n = ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
    return n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

} // namespace

int connectTcp(const std::string& host, int port, int timeoutMs, QString* errorText)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    const int gai = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (gai != 0) {
        *errorText = gai == EAI_SYSTEM ? systemText(errno) : QString::fromLocal8Bit(::gai_strerror(gai));
        return -1;
    }
    int err = 0;
    int fd = -1;
    for (const addrinfo* ai = found; ai && fd < 0; ai = ai->ai_next)
        fd = connectOne(*ai, timeoutMs, &err);
    ::freeaddrinfo(found);
    if (fd < 0)
        *errorText = systemText(err);
    return fd;
}

HttpChannel::HttpChannel(std::string host, int port, int connectTimeoutMs, bool noDelay)
    : m_host(std::move(host))
    , m_port(port)
    , m_connectTimeoutMs(connectTimeoutMs)
    , m_noDelay(noDelay)
{ }

HttpChannel::~HttpChannel()
{
    closeSocket();
}

void HttpChannel::closeSocket()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_used = false;
}

bool HttpChannel::connectNow()
{
    closeSocket();
    m_fd = connectTcp(m_host, m_port, m_connectTimeoutMs, &m_connectError);
    if (m_fd < 0)
        return false;
    applyClientSocketOptions(m_fd, m_noDelay);
    m_connectError.clear();
    return true;
}

HttpChannel::Exchange HttpChannel::post(const std::string& path, const QByteArray& body, Clock::time_point deadline)
{
    Exchange exchange;
    const auto fail = [&](QString why) {
        closeSocket();
        exchange.outcome = Exchange::Outcome::Failed;
        exchange.failure = std::move(why);
        return exchange;
    };
    const auto timedOut = [&] {
        closeSocket();
        exchange.outcome = Exchange::Outcome::TimedOut;
        return exchange;
    };

    if (m_fd >= 0 && m_used && wentStale(m_fd))
        closeSocket();
    if (m_fd < 0 && !connectNow())
        return fail(m_connectError);

    std::string head;
    head.reserve(256 + path.size());
    head += "POST ";
    head += requestTarget(path);
    head += " HTTP/1.1\r\nHost: ";
    head += m_host.find(':') == std::string::npos ? m_host : '[' + m_host + ']';
    head += ':';
    head += std::to_string(m_port);
    head += "\r\nContent-Type: application/json; charset=utf-8\r\nAccept: application/json\r\nContent-Length: ";
    head += std::to_string(body.size());
    head += "\r\n\r\n";
    m_used = true;
    if (const int err = sendAll(m_fd, head, body, deadline))
        return err == ETIMEDOUT ? timedOut() : fail(systemText(err));

    using Got = AnswerReader::Got;
    AnswerReader reader(m_fd, deadline);
    Head answer;
    Got got = reader.head(answer);
    if (got == Got::Bytes) {
        if (answer.status == 204 || answer.status == 304) {
            // No body, whatever the head says.
        } else if (answer.chunked) {
            got = reader.chunked(exchange.body);
        } else if (answer.contentLength) {
            got = reader.exactly(*answer.contentLength, exchange.body);
        } else {
            got = reader.toEnd(exchange.body);
            answer.keepAlive = false;
        }
    }
    switch (got) {
    case Got::Bytes: break;
    case Got::TimedOut: return timedOut();
    case Got::Closed:
        return fail(reader.readAnything() ? answerCutShort()
                                          : QStringLiteral("The server closed the connection without answering"));
    case Got::Failed: return fail(reader.failure());
    }
    if (!answer.keepAlive || reader.hasLeftover())
        closeSocket();
    exchange.outcome = Exchange::Outcome::Answered;
    exchange.status = answer.status;
    return exchange;
}

} // namespace datasnap
