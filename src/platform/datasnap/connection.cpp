/*
 * Keeps a connection's named parameters, opens an HTTP channel to the host and port they name, and
 * posts requests through it, turning each failed outcome into a ServerError. Parameters form an
 * ordered list of name/value pairs matched without regard to case; the constructor seeds the
 * defaults, and setParam overwrites a match or appends a new pair. Open must succeed before post,
 * which otherwise throws NotOpen; Close drops the channel, and Connected only reports whether one
 * is held. Timeouts are read from the parameters on each call, so a change takes effect at the
 * next Open or post.
 */
#include "platform/datasnap/connection.h"

#include "platform/datasnap/httpchannel.h"
#include "platform/datasnap/servererror.h"

#include <chrono>
#include <mutex>
#include <signal.h>

namespace datasnap {

namespace {
// In milliseconds; the constructor also stores these as the text of the default parameters.
constexpr int kDefaultCallTimeoutMs = 30000;
constexpr int kDefaultConnectTimeoutMs = 5000;

// The HTTP library behind the program's web downloads writes to sockets
// without MSG_NOSIGNAL: a server that resets the connection while a request is
// written would end the process with SIGPIPE. The write then fails with EPIPE
// instead, and the download reports it. (The channel of the server-method
// calls sends with MSG_NOSIGNAL itself.) A handler the program installed
// itself is left alone.
void ignoreBrokenPipes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            ::signal(SIGPIPE, SIG_IGN);
    });
}

using Clock = std::chrono::steady_clock;

// Anything that does not parse, or is zero or negative, gives the fallback: " 1500 " gives 1500,
// while "0" or "abc" gives the fallback.
int positiveOr(const QString& text, int fallback)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok && v > 0 ? v : fallback;
}
} // namespace

Connection::Connection()
{
    m_params = {
        {QStringLiteral("ConnectionName"), QStringLiteral("DataSnapCONNECTION")},
        {QStringLiteral("DriverName"), QStringLiteral("DataSnap")},
        {QStringLiteral("LoginPrompt"), QStringLiteral("False")},
        {QStringLiteral("CommunicationProtocol"), QStringLiteral("tcp/ip")},
        {QStringLiteral("HostName"), QStringLiteral("localhost")},
        {QStringLiteral("Port"), QStringLiteral("9090")},
        {QStringLiteral("DatasnapContext"), QStringLiteral("datasnap/")},
        {QStringLiteral("DSProxyPort"), QStringLiteral("8090")},
        {QStringLiteral("Filters"), QStringLiteral("{}")},
        {QStringLiteral("CallTimeout"), QString::number(kDefaultCallTimeoutMs)},
        {QStringLiteral("ConnectTimeout"), QString::number(kDefaultConnectTimeoutMs)},
    };
}

Connection::~Connection() = default;

// A linear search in which the first match wins; an absent name gives an empty string, which
// positiveOr turns into the default and Open rejects as a host or port.
QString Connection::param(QStringView name) const
{
    for (const auto& p : m_params)
        if (name.compare(p.first, Qt::CaseInsensitive) == 0)
            return p.second;
    return {};
}

void Connection::setParam(QStringView name, const QString& value)
{
    for (auto& p : m_params)
        if (name.compare(p.first, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    // A new name keeps the caller's casing, which paramNames then reports; an existing name keeps
    // its seeded casing.
    m_params.append({name.toString(), value});
}

QStringList Connection::paramNames() const
{
    QStringList names;
    for (const auto& p : m_params)
        names << p.first;
    return names;
}

int Connection::callTimeoutMs() const
{
    return positiveOr(param(param::CallTimeout), kDefaultCallTimeoutMs);
}

int Connection::connectTimeoutMs() const
{
    return positiveOr(param(param::ConnectTimeout), kDefaultConnectTimeoutMs);
}

// Leading slashes are stripped and one trailing slash is ensured, so "/datasnap" gives
// "/datasnap/rest/Cls/M" and an empty context gives "/rest/Cls/M".
QString Connection::methodPath(const QString& className, const QString& method) const
{
    QString context = param(param::DatasnapContext);
    while (context.startsWith(u'/'))
        context.remove(0, 1);
    if (!context.isEmpty() && !context.endsWith(u'/'))
        context += u'/';
    return u'/' + context + u"rest/" + className + u'/' + method;
}

void Connection::Open()
{
    ignoreBrokenPipes();
    // Closing first means a failed Open leaves the connection closed instead of still holding the
    // old channel.
    Close();
    bool portOk = false;
    const int port = param(param::Port).trimmed().toInt(&portOk);
    if (!portOk || port <= 0 || port > 65535)
        throw ServerError(ServerError::Kind::Connect,
                          QStringLiteral("Invalid port \"%1\"").arg(param(param::Port)));
    const QString host = param(param::HostName).trimmed();
    if (host.isEmpty())
        throw ServerError(ServerError::Kind::Connect, QStringLiteral("No host name given"));

    // Connecting here makes a bad host or refused port fail in Open rather than at the first post.
    auto channel = std::make_unique<HttpChannel>(host.toStdString(), port, connectTimeoutMs(), m_noDelay);
    if (!channel->connectNow())
        throw ServerError(ServerError::Kind::Connect, channel->lastConnectError());
    // The channel is stored only after it has connected, so Connected stays false after any throw
    // above.
    m_channel = std::move(channel);
}

void Connection::Close()
{
    m_channel.reset();
}

bool Connection::Connected() const
{
    return m_channel != nullptr;
}

// Only the parameters and the no-delay setting are copied, not the channel, so the clone starts
// closed and must be opened.
std::unique_ptr<Connection> Connection::CloneConnection() const
{
    auto clone = std::make_unique<Connection>();
    clone->m_params = m_params;
    clone->m_noDelay = m_noDelay;
    return clone;
}

HttpAnswer Connection::post(const QString& path, const QByteArray& body, const QString& method)
{
    if (!m_channel)
        throw ServerError(ServerError::Kind::NotOpen, QString::fromLatin1(kConnectionNotOpenText), 0, method);

    const int timeoutMs = callTimeoutMs();
    // One deadline bounds the sending and the whole answer together, not each read separately.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    HttpChannel::Exchange exchange = m_channel->post(path.toStdString(), body, deadline);
    switch (exchange.outcome) {
    case HttpChannel::Exchange::Outcome::Answered:
        break;
    case HttpChannel::Exchange::Outcome::TimedOut:
        throw ServerError(ServerError::Kind::Timeout,
                          QStringLiteral("No complete answer from the server to %1 within %2 ms")
                              .arg(method)
                              .arg(timeoutMs),
                          0, method);
    case HttpChannel::Exchange::Outcome::Failed:
        throw ServerError(ServerError::Kind::Transport, exchange.failure, 0, method);
    }
    // Any HTTP status, error codes included, counts as answered here; only transport failures and
    // timeouts throw.
    return {exchange.status, std::move(exchange.body)};
}

} // namespace datasnap
