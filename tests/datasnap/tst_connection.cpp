// The connection component and its transport against a loopback server.
#include "platform/datasnap/connection.h"
#include "platform/datasnap/servererror.h"
#include "platform/datasnap/servermethodcommand.h"
#include "tests/datasnap/loopbackserver.h"
#include "wire/codec.h"

#include <QTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using datasnap::Connection;
using datasnap::ServerError;
using Kind = datasnap::ServerError::Kind;

namespace {

// Both tests and helpers call this before Open, because the defaults would aim at localhost on
// port 9090 rather than the port picked for this run.
void pointAt(Connection& c, int port)
{
    c.setParam(u"HostName", QStringLiteral("127.0.0.1"));
    c.setParam(u"Port", QString::number(port));
}

// Runs f, which must throw ServerError; returns it.
template <typename F>
ServerError thrown(F&& f)
{
    try {
        f();
    } catch (const ServerError& e) {
        return e;
    }
    // Reached only when f returned normally; the placeholder Protocol error makes the caller's
    // kind and message comparisons fail visibly instead of the test crashing on a missing
    // exception.
    return ServerError(Kind::Protocol, QStringLiteral("<nothing was thrown>"));
}

// A listening socket on 127.0.0.1 at a free port; -1 when it cannot be made.
int listenOnLoopback(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves sin_port at 0, so bind takes a free port from the kernel and
    // getsockname then reads back which one it chose.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The checks short-circuit left to right, so a failed socket call skips bind, and a failed
    // bind skips listen; the backlog of 4 is enough for the few reconnects a test makes.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || ::listen(fd, 4) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    // The port comes back in network byte order; ntohs turns it into the host number that pointAt
    // writes into the Port parameter.
    port = ntohs(addr.sin_port);
    return fd;
}

// A peer on 127.0.0.1 that answers each request with the next of its scripted
// raw answers, byte for byte, and closes the connection after the answers so
// marked. Counts the connections it accepted.
class ScriptedPeer
{
public:
    // An empty raw answer sends nothing, so the client sees the connection close without any
    // answer.
    struct Answer
    {
        QByteArray raw;
        // When false, the peer keeps the connection and waits for another request on it.
        bool closeAfter = false;
    };

    // The listener exists before the thread starts, so serve never sees an unset socket; if
    // listening failed, m_listener is -1, accept fails and serve returns at once.
    explicit ScriptedPeer(QList<Answer> answers) : m_answers(std::move(answers))
    {
        m_listener = listenOnLoopback(m_port);
        m_thread = std::thread([this] { serve(); });
    }
    // Shutting down the listening socket makes a blocked accept in serve return with an error, so
    // join cannot wait forever; the socket is closed only after join, once the thread can no
    // longer use it.
    ~ScriptedPeer()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }
    int port() const { return m_port; }
    // Read from the test thread while serve increments it on the peer thread, hence the atomic
    // field.
    int accepted() const { return m_accepted; }

private:
    // Reads one request: its head and the Content-Length bytes after it.
    static bool readRequest(int fd)
    {
        QByteArray got;
        char buf[4096];
        for (;;) {
            // Each call starts with an empty buffer, so any bytes read past one request are
            // dropped; the peer expects the client to wait for each answer before sending the next
            // request.
            const qsizetype end = got.indexOf("\r\n\r\n");
            if (end >= 0) {
                const qsizetype at = got.toLower().indexOf("content-length:");
                // "content-length:" has 15 characters, so the value starts at at + 15 and runs to
                // the next carriage return; for "Content-Length: 2" this trims " 2" to 2, and a
                // head without the header counts as a body of 0 bytes.
                const int length = at < 0 ? 0 : got.mid(at + 15, got.indexOf('\r', at) - at - 15).trimmed().toInt();
                // The request is complete once the head, its four-byte blank line and the body
                // have arrived; with the end marker at 40 and a length of 2, at least 46 bytes are
                // needed.
                if (got.size() >= end + 4 + length)
                    return true;
            }
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            // Zero means the client closed and a negative value means an error; both end the
            // requests on this connection, and serve then accepts the next one.
            if (n <= 0)
                return false;
            got.append(buf, n);
        }
    }

    void serve()
    {
        // The answer index spans connections, so after the client reconnects it gets the next
        // scripted answer rather than starting over.
        qsizetype next = 0;
        while (next < m_answers.size()) {
            const int fd = ::accept(m_listener, nullptr, nullptr);
            if (fd < 0)
                return;
            ++m_accepted;
            // next is tested before readRequest, so once every answer has been sent the peer stops
            // reading instead of blocking on a request it cannot answer.
            while (next < m_answers.size() && readRequest(fd)) {
                const Answer& a = m_answers[next++];
                ::send(fd, a.raw.constData(), size_t(a.raw.size()), MSG_NOSIGNAL);
                if (a.closeAfter)
                    break;
            }
            ::close(fd);
        }
    }

    QList<Answer> m_answers;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<int> m_accepted{0};
    std::thread m_thread;
};

} // namespace

// Slots run in declaration order; each test builds its own server or peer and connection, so no
// state carries from one to the next.
class tst_Connection : public QObject
{
    Q_OBJECT

private slots:
    void defaultParameters_data();
    void defaultParameters();
    void parametersByNameIgnoreCase();
    void cloneIsClosedCopyThatSharesNothing();

    void openFailsWithTheSystemText();
    void openConnectsWithoutSendingAndCloseCloses();
    void callOnClosedConnectionSendsNothing();
    void callsShareOneKeepAliveConnection();
    void callReconnectsWhenServerClosedTheConnection();
    void callAfterServerStoppedFails();
    void callTimesOut();
    void resetDuringTheRequestFailsTheCall();

    void answerFramings_data();
    void answerFramings();
    void keepAliveFollowsTheAnswer();

    void answerHandling_data();
    void answerHandling();
    void commandSendsPositionalParametersToItsPath();
};

void tst_Connection::defaultParameters_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    // Each row names one parameter that a freshly constructed Connection must already hold,
    // compared as the exact string.
    QTest::newRow("ConnectionName") << "ConnectionName" << "DataSnapCONNECTION";
    QTest::newRow("DriverName") << "DriverName" << "DataSnap";
    QTest::newRow("LoginPrompt") << "LoginPrompt" << "False";
    QTest::newRow("CommunicationProtocol") << "CommunicationProtocol" << "tcp/ip";
    QTest::newRow("Port") << "Port" << "9090";
    QTest::newRow("DatasnapContext") << "DatasnapContext" << "datasnap/";
    QTest::newRow("DSProxyPort") << "DSProxyPort" << "8090";
    QTest::newRow("Filters") << "Filters" << "{}";
    QTest::newRow("HostName") << "HostName" << "localhost";
    QTest::newRow("CallTimeout") << "CallTimeout" << "30000";
}

void tst_Connection::defaultParameters()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    Connection c;
    QCOMPARE(c.param(name), value);
    // A new connection holds these defaults but has not opened a socket.
    QVERIFY(!c.Connected());
}

void tst_Connection::parametersByNameIgnoreCase()
{
    Connection c;
    c.setParam(u"hostname", QStringLiteral("sunucu"));
    QCOMPARE(c.param(u"HostName"), QStringLiteral("sunucu"));
    QCOMPARE(c.paramNames().filter(QStringLiteral("hostname"), Qt::CaseInsensitive).size(), 1);
    // A name that was never set reads as a null QString rather than raising an error, and setting
    // it adds it under any case.
    QCOMPARE(c.param(u"YokBoyle"), QString());
    c.setParam(u"YokBoyle", QStringLiteral("1"));
    QCOMPARE(c.param(u"yokboyle"), QStringLiteral("1"));
    // The path joins the DatasnapContext default "datasnap/" with "rest", the class and the
    // method, giving a leading slash and no doubled ones.
    QCOMPARE(c.methodPath(QStringLiteral("TServerMethods1"), QStringLiteral("EnVer")),
             QStringLiteral("/datasnap/rest/TServerMethods1/EnVer"));
    c.setParam(u"CallTimeout", QStringLiteral("abc"));
    // A CallTimeout that is not a number falls back to the 30000 ms default.
    QCOMPARE(c.callTimeoutMs(), 30000);
}

void tst_Connection::cloneIsClosedCopyThatSharesNothing()
{
    LoopbackServer server;
    Connection c;
    pointAt(c, server.port());
    c.setParam(u"CallTimeout", QStringLiteral("1234"));
    c.Open();
    // The clone of an open connection starts closed but holds the same names and values.
    auto clone = c.CloneConnection();
    QVERIFY(!clone->Connected());
    QCOMPARE(clone->paramNames(), c.paramNames());
    for (const QString& name : c.paramNames())
        QCOMPARE(clone->param(name), c.param(name));
    clone->setParam(u"HostName", QStringLiteral("baska"));
    QCOMPARE(c.param(u"HostName"), QStringLiteral("127.0.0.1"));
    clone->Close();
    // Closing the clone leaves the original's socket open.
    QVERIFY(c.Connected());
}

void tst_Connection::openFailsWithTheSystemText()
{
    ClosedPort closed;
    Connection c;
    pointAt(c, closed.port());
    const ServerError e = thrown([&] { c.Open(); });
    QCOMPARE(e.kind(), Kind::Connect);
    // The message is the operating system's text for the refused connect, with nothing added
    // before or after it.
    QCOMPARE(e.message(), QStringLiteral("Connection refused"));
    QVERIFY(!c.Connected());
}

void tst_Connection::openConnectsWithoutSendingAndCloseCloses()
{
    LoopbackServer server;
    Connection c;
    pointAt(c, server.port());
    c.Open();
    QVERIFY(c.Connected());
    // Open only makes the TCP connection; the server has seen no HTTP request yet.
    QVERIFY(server.requests().isEmpty());
    c.Close();
    QVERIFY(!c.Connected());
    c.Close(); // closing twice is harmless
    QVERIFY(!c.Connected());
}

void tst_Connection::callOnClosedConnectionSendsNothing()
{
    LoopbackServer server;
    Connection c;
    pointAt(c, server.port());
    const ServerError e = thrown([&] { c.post(QStringLiteral("/x"), "{}", QStringLiteral("EnVer")); });
    // A post without Open fails before any connect, so the server records nothing.
    QCOMPARE(e.kind(), Kind::NotOpen);
    QCOMPARE(e.message(), QStringLiteral("Connection cannot be nil.  Make sure the connection has been opened."));
    QVERIFY(server.requests().isEmpty());
}

void tst_Connection::callsShareOneKeepAliveConnection()
{
    LoopbackServer server;
    Connection c;
    pointAt(c, server.port());
    c.Open();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(c.post(QStringLiteral("/p"), "{}", QStringLiteral("m")).status, 200);
    const auto requests = server.requests();
    QCOMPARE(requests.size(), 3);
    // The same client port on all three requests shows that they travelled over one TCP
    // connection.
    QCOMPARE(requests[1].remotePort, requests[0].remotePort);
    QCOMPARE(requests[2].remotePort, requests[0].remotePort);
    QCOMPARE(requests[0].contentType, QByteArray("application/json; charset=utf-8"));

    // A new open is a new TCP connection.
    c.Open();
    c.post(QStringLiteral("/p"), "{}", QStringLiteral("m"));
    QVERIFY(server.requests().last().remotePort != requests[0].remotePort);
}

void tst_Connection::callReconnectsWhenServerClosedTheConnection()
{
    LoopbackServer server;
    // The server closes after each request, so the second post finds a closed socket and has to
    // reconnect on its own to get its 200.
    server.setRequestsPerConnection(1);
    Connection c;
    pointAt(c, server.port());
    c.Open();
    QCOMPARE(c.post(QStringLiteral("/p"), "{}", QStringLiteral("m")).status, 200);
    QCOMPARE(c.post(QStringLiteral("/p"), "{}", QStringLiteral("m")).status, 200);
    QCOMPARE(server.requests().size(), 2);
    QVERIFY(c.Connected());
}

void tst_Connection::callAfterServerStoppedFails()
{
    auto server = std::make_unique<LoopbackServer>();
    Connection c;
    pointAt(c, server->port());
    c.Open();
    c.post(QStringLiteral("/p"), "{}", QStringLiteral("m"));
    // Destroying the server closes the connection and the listening port, so the next post can
    // neither reuse nor reconnect.
    server.reset();
    const ServerError e = thrown([&] { c.post(QStringLiteral("/p"), "{}", QStringLiteral("EnVer")); });
    QCOMPARE(e.kind(), Kind::Transport);
    QVERIFY2(!e.message().isEmpty(), qPrintable(e.message()));
    // The failure carries the method name that was passed to post.
    QCOMPARE(e.method(), QStringLiteral("EnVer"));
}

void tst_Connection::callTimesOut()
{
    LoopbackServer server;
    server.hold();
    Connection c;
    pointAt(c, server.port());
    // CallTimeout is in milliseconds; at 150 the held call fails quickly with a Timeout error
    // whose message names the method.
    c.setParam(u"CallTimeout", QStringLiteral("150"));
    c.Open();
    const ServerError e = thrown([&] { c.post(QStringLiteral("/p"), "{}", QStringLiteral("EnVer")); });
    server.release();
    QCOMPARE(e.kind(), Kind::Timeout);
    QVERIFY2(e.message().contains(QStringLiteral("EnVer")), qPrintable(e.message()));
}

void tst_Connection::resetDuringTheRequestFailsTheCall()
{
    // A peer that takes the connection, reads a little of a large request and
    // resets it: the call fails with a transport error instead of hanging or
    // ending the process.
    int port = 0;
    const int listener = listenOnLoopback(port);
    QVERIFY(listener >= 0);
    // MSG_WAITALL waits for a full 4096 bytes, so the client is surely mid-write; SO_LINGER on
    // with a zero timeout makes close send a reset rather than a normal close.
    std::thread peer([listener] {
        const int fd = ::accept(listener, nullptr, nullptr);
        char buf[4096];
        ::recv(fd, buf, sizeof buf, MSG_WAITALL);
        const linger reset{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        ::close(fd);
    });

    Connection c;
    pointAt(c, port);
    c.Open();
    // 8 MiB is far more than the socket buffers take, so the client is still sending when the
    // reset arrives.
    const QByteArray big(8 * 1024 * 1024, 'x');
    const ServerError e = thrown([&] { c.post(QStringLiteral("/p"), big, QStringLiteral("EnVer")); });
    peer.join();
    ::close(listener);
    QCOMPARE(e.kind(), Kind::Transport);
}

// The ways an HTTP/1.1 answer may mark its end, and answers that break off or
// are not HTTP. The peer closes the connection after each answer, so an
// answer that runs to the end of the connection ends there.
void tst_Connection::answerFramings_data()
{
    QTest::addColumn<QByteArray>("raw");
    // A status of 0 means the call must fail, and the body column then holds text that the error
    // message must contain.
    QTest::addColumn<int>("status");      // 0: the call fails as a transport error
    QTest::addColumn<QByteArray>("body"); // or a part of the failure's text

    QTest::newRow("content-length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello") << 200
                                    << QByteArray("hello");
    // The chunks of 5 and 6 bytes join into "hello world"; the ";x=1" extension, the mixed-case
    // header value and the trailer after the 0 chunk must all be accepted.
    QTest::newRow("chunked, extension and trailer")
        << QByteArray("HTTP/1.1 500 Internal\r\ntransfer-encoding: Chunked\r\n\r\n"
                      "5;x=1\r\nhello\r\n6\r\n world\r\n0\r\nX-Trailer: 1\r\n\r\n")
        << 500 << QByteArray("hello world");
    QTest::newRow("to the end of the connection") << QByteArray("HTTP/1.0 200 OK\r\n\r\nabc") << 200 << QByteArray("abc");
    // The 100 answer is skipped and the 404 that follows it on the same connection is the result.
    QTest::newRow("interim answer first")
        << QByteArray("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404 No\r\nContent-Length: 2\r\n\r\nno") << 404
        << QByteArray("no");
    // A 204 has no body whatever its Content-Length says, so nothing after the head is read.
    QTest::newRow("no body for 204") << QByteArray("HTTP/1.1 204 No Content\r\nContent-Length: 9\r\n\r\n") << 204
                                     << QByteArray();
    // Only 3 of the 10 announced bytes arrive before the peer closes.
    QTest::newRow("cut short") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc") << 0
                               << QByteArray("before its answer was complete");
    QTest::newRow("chunk cut short") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab")
                                     << 0 << QByteArray("before its answer was complete");
    QTest::newRow("closed without answering") << QByteArray() << 0 << QByteArray("without answering");
    QTest::newRow("not HTTP") << QByteArray("SSH-2.0-x\r\n\r\n") << 0 << QByteArray("Invalid HTTP answer");
    // The status must have exactly three digits; 2000 is rejected.
    QTest::newRow("four-digit status") << QByteArray("HTTP/1.1 2000 OK\r\nContent-Length: 0\r\n\r\n") << 0
                                       << QByteArray("Invalid HTTP answer");
    QTest::newRow("bad chunk size") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n")
                                    << 0 << QByteArray("Invalid HTTP answer");
    // Two Content-Length headers with different values make the body length unknowable, so the
    // answer is rejected.
    QTest::newRow("two lengths") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab")
                                 << 0 << QByteArray("Invalid HTTP answer");
}

void tst_Connection::answerFramings()
{
    QFETCH(QByteArray, raw);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    // One answer followed by a close, so the rows that end at the close of the connection have a
    // defined end.
    ScriptedPeer peer({{raw, true}});
    Connection c;
    pointAt(c, peer.port());
    c.Open();
    // Rows with a status take the success path; the rest must fail as Transport errors.
    if (status != 0) {
        const datasnap::HttpAnswer answer = c.post(QStringLiteral("/p"), "{}", QStringLiteral("EnVer"));
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.body, body);
        return;
    }
    const ServerError e = thrown([&] { c.post(QStringLiteral("/p"), "{}", QStringLiteral("EnVer")); });
    QCOMPARE(e.kind(), Kind::Transport);
    QVERIFY2(e.message().contains(QString::fromLatin1(body)), qPrintable(e.message()));
}

// The connection stays open after an answer unless the answer says it closes:
// three calls, the second answered with "Connection: close", take two
// connections; the third call reconnects on its own although this peer
// would have read on.
void tst_Connection::keepAliveFollowsTheAnswer()
{
    const QByteArray ok("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    const QByteArray closing("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 2\r\n\r\nok");
    ScriptedPeer peer({{ok}, {closing}, {ok, true}});
    Connection c;
    pointAt(c, peer.port());
    c.Open();
    for (int call = 0; call < 3; ++call)
        QCOMPARE(c.post(QStringLiteral("/p"), "{}", QStringLiteral("EnVer")).body, QByteArray("ok"));
    // Call 1 and call 2 share the first connection; after the close header the client opens a
    // second one for call 3, while the peer would have kept reading on the first, so 2 accepts
    // prove the client dropped it itself.
    QCOMPARE(peer.accepted(), 2);
}

void tst_Connection::answerHandling_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("kind"); // -1: success
    QTest::addColumn<QString>("message");

    // Only the "result" array counts as success; a single 6 is expected.
    QTest::newRow("success") << 200 << QByteArray(R"({"result": [6]})") << -1 << QString();
    QTest::newRow("400 with text") << 400 << QByteArray(R"({"error": "parametre 2 eksik"})") << int(Kind::Server)
                                   << "parametre 2 eksik";
    QTest::newRow("404 with text") << 404 << QByteArray(R"({"error": "Yok: EnVerX"})") << int(Kind::Server)
                                   << "Yok: EnVerX";
    QTest::newRow("500 with Turkish text") << 500 << QByteArray(R"({"error": "Stok bulunamadı"})")
                                           << int(Kind::Server) << QStringLiteral("Stok bulunamadı");
    // A body that is not JSON is appended after a colon to a message naming the status and method.
    QTest::newRow("502 plain text") << 502 << QByteArray("Bad Gateway") << int(Kind::Server)
                                    << "HTTP 502 from the server for EnVer: Bad Gateway";
    // An empty body leaves the message without the colon and suffix.
    QTest::newRow("500 empty body") << 500 << QByteArray() << int(Kind::Server) << "HTTP 500 from the server for EnVer";
    // An empty message column means only the "Invalid answer to EnVer: " prefix is checked, since
    // the text after it is not fixed.
    QTest::newRow("200 not JSON") << 200 << QByteArray("<html>") << int(Kind::Protocol) << QString();
    QTest::newRow("200 truncated") << 200 << QByteArray(R"({"result": [6)") << int(Kind::Protocol) << QString();
    QTest::newRow("200 without result") << 200 << QByteArray(R"({"error": "x"})") << int(Kind::Protocol) << QString();
}

void tst_Connection::answerHandling()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, kind);
    QFETCH(QString, message);
    // The answer is built in memory, so this test reaches resultsOf without any network.
    const datasnap::HttpAnswer answer{status, body};
    if (kind < 0) {
        const auto results = datasnap::ServerMethodCommand::resultsOf(answer, QStringLiteral("EnVer"));
        QCOMPARE(results.size(), 1);
        QCOMPARE(results[0].toInt32().value(), 6);
        return;
    }
    const ServerError e = thrown([&] { datasnap::ServerMethodCommand::resultsOf(answer, QStringLiteral("EnVer")); });
    QCOMPARE(int(e.kind()), kind);
    if (!message.isEmpty())
        QCOMPARE(e.message(), message);
    else
        QVERIFY2(e.message().startsWith(QStringLiteral("Invalid answer to EnVer: ")), qPrintable(e.message()));
    // The HTTP status is kept on the error for Protocol failures as well as Server ones.
    QCOMPARE(e.httpStatus(), status);
    // what() gives the same text as message(), encoded as UTF-8.
    QCOMPARE(QString::fromUtf8(e.what()), e.message());
}

void tst_Connection::commandSendsPositionalParametersToItsPath()
{
    LoopbackServer server;
    // The server answers this request with a canned status 200 and two results.
    server.answer(200, R"({"result": [42, "iki"]})");
    Connection c;
    pointAt(c, server.port());
    c.Open();
    // The dot between class and method becomes a path separator in the request URL.
    datasnap::ServerMethodCommand command(c, QStringLiteral("TServerMethods1.SepetEkle2"));
    // A command is not prepared until it is first executed.
    QVERIFY(!command.prepared());
    command.setParameters({wire::Value(7), wire::Value(QStringLiteral("ş")), wire::Value(2.5)});
    command.Execute();
    QVERIFY(command.prepared());
    const auto requests = server.requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].path, QStringLiteral("/datasnap/rest/TServerMethods1/SepetEkle2"));
    const auto sent = wire::decodeRequest(requests[0].body);
    QVERIFY2(sent.ok(), qPrintable(sent.errorText()));
    // Parameters go out in the order given, with the non-ASCII string and the double intact after
    // decoding.
    QCOMPARE(sent.value(), (QList<wire::Value>{7, QStringLiteral("ş"), 2.5}));
    QCOMPARE(command.results(), (QList<wire::Value>{42, QStringLiteral("iki")}));
    // takeResults hands back both results that results() showed.
    const auto taken = command.takeResults();
    QCOMPARE(taken.size(), 2);
}

// The test needs no GUI, so it runs with a core application only.
QTEST_GUILESS_MAIN(tst_Connection)
#include "tst_connection.moc"
