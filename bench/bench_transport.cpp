// Sequential small server-method calls on one keep-alive connection over
// loopback, against the floor of a raw TCP round trip of the same request and
// answer bytes. The calls are answered by the floor's own bare answerer, so
// the ratio is the client's transport (encode, HTTP, decode) over the round
// trip; then, for comparison, by the HTTP library's server that the
// application server uses, with and without TCP_NODELAY. (How many calls the
// application server itself answers per second is bench_appserver's figure.)
//
// The process keeps to one CPU: client and server threads then hand over on
// the same core, and the figures measure the work of the two ends. Spread
// over two cores of this kind of virtual machine, every hand-over waits for
// the other core to wake, which took from 20 to 160 us per round trip from
// one run to the next and drowned that work (the floor alone measured
// between 19 and 160 ms for the same 1 000 round trips).
//
//   bench_transport [--smoke]
//
// Prints FIGURE lines (bench/figure.h): milliseconds per 1 000 calls.
#include "bench/figure.h"

#include "platform/datasnap/connection.h"
#include "platform/datasnap/servermethodcommand.h"
#include "platform/datasnap/socketoptions.h"
#include "wire/codec.h"

#include <httplib.h>

#include <sched.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

const std::string kAnswer = R"({"result": [6]})";

// An httplib server answering every POST with kAnswer.
class BenchServer
{
public:
    explicit BenchServer(bool noDelay)
    {
        if (noDelay)
            m_server.set_socket_options(datasnap::applyServerSocketOptions);
        else
            m_server.set_socket_options([](int fd) {
                int yes = 1;
                ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            });
        m_server.set_keep_alive_max_count(1000000);
        m_server.Post(R"(/.*)", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kAnswer, "application/json");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Requests may arrive before the accept loop runs (the socket is bound and
        // listening); stop() needs the loop running to end it.
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ~BenchServer()
    {
        m_server.stop();
        m_thread.join();
    }
    int port() const { return m_port; }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

// The request our connection sends for EnVer(1000..1999) on `port`, and the
// canned answer: the bytes both the floor and the bare answerer exchange.
struct Exchange
{
    std::string request;
    std::string answer;
};

Exchange exchangeBytes(int port)
{
    QList<wire::Value> parameters;
    parameters.append(wire::Value(1000));
    const QByteArray body = wire::encodeRequest(parameters);
    Exchange e;
    e.request = "POST /datasnap/rest/TServerMethods1/EnVer HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port)
              + "\r\nContent-Type: application/json; charset=utf-8\r\nAccept: application/json\r\nContent-Length: "
              + std::to_string(body.size()) + "\r\n\r\n" + body.toStdString();
    e.answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(kAnswer.size())
             + "\r\nKeep-Alive: timeout=5, max=5\r\n\r\n" + kAnswer;
    return e;
}

// A listening loopback socket with TCP_NODELAY on an ephemeral port.
int listenOnLoopback(int& port)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    datasnap::applyServerSocketOptions(listener);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    ::listen(listener, 1);
    port = ntohs(addr.sin_port);
    return listener;
}

bool readExactly(int fd, std::string& buf)
{
    size_t got = 0;
    while (got < buf.size()) {
        const ssize_t r = ::recv(fd, buf.data() + got, buf.size() - got, 0);
        if (r <= 0)
            return false;
        got += size_t(r);
    }
    return true;
}

// The bare answerer: takes one connection, reads requests of exactly the
// expected size and answers each with the canned bytes in one send. The floor
// and the connection's figure both talk to it, so their difference is the
// client's own work. Counts requests whose bytes differ from the expected
// ones (the floor would then not be sending the same bytes).
class BareAnswerer
{
public:
    BareAnswerer()
    {
        m_listener = listenOnLoopback(m_port);
        m_bytes = exchangeBytes(m_port);
        m_thread = std::thread([this] {
            const int fd = ::accept(m_listener, nullptr, nullptr);
            std::string got(m_bytes.request.size(), '\0');
            while (readExactly(fd, got)) {
                // The request differs from call to call only in EnVer's parameter.
                if (got.compare(0, got.size() - 6, m_bytes.request, 0, got.size() - 6) != 0)
                    ++m_strange;
                ::send(fd, m_bytes.answer.data(), m_bytes.answer.size(), MSG_NOSIGNAL);
            }
            ::close(fd);
        });
    }
    ~BareAnswerer()
    {
        m_thread.join();
        ::close(m_listener);
    }
    int port() const { return m_port; }
    const Exchange& bytes() const { return m_bytes; }
    int strangeRequests() const { return m_strange; }

private:
    int m_listener = -1;
    int m_port = 0;
    Exchange m_bytes;
    std::thread m_thread;
    std::atomic<int> m_strange{0};
};

// `calls` sequential calls of one command on one keep-alive connection, per run.
std::vector<double> runCalls(int port, int calls, int runs, bool noDelay)
{
    datasnap::Connection connection;
    connection.setParam(u"HostName", QStringLiteral("127.0.0.1"));
    connection.setParam(u"Port", QString::number(port));
    connection.setNoDelayForTesting(noDelay);
    connection.Open();
    datasnap::ServerMethodCommand command(connection, QStringLiteral("TServerMethods1.EnVer"));
    volatile qsizetype sink = 0;
    return bench::timeRuns(runs, [&] {
        for (int i = 0; i < calls; ++i) {
            QList<wire::Value> parameters;
            parameters.append(wire::Value(1000 + i % 1000));
            command.setParameters(std::move(parameters));
            command.Execute();
            sink = command.results().size();
        }
    });
}

// The floor: the same request and answer bytes over a raw loopback TCP
// connection with TCP_NODELAY, no HTTP code on either side.
std::vector<double> rawRoundTrips(int calls, int runs, bool& ok)
{
    BareAnswerer answerer;
    const Exchange& bytes = answerer.bytes();
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(quint16(answerer.port()));
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    datasnap::applyClientSocketOptions(fd);
    ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    std::string answer(bytes.answer.size(), '\0');
    const std::vector<double> ms = bench::timeRuns(runs, [&] {
        for (int i = 0; i < calls && ok; ++i) {
            ::send(fd, bytes.request.data(), bytes.request.size(), MSG_NOSIGNAL);
            if (!readExactly(fd, answer))
                ok = false;
        }
    });
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    return ms;
}

// Keeps this process (and the threads it starts) on the first CPU it may use.
void keepToOneCpu()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            ::sched_setaffinity(0, sizeof one, &one);
            return;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    keepToOneCpu();
    const bool smoke = bench::smokeRun(argc, argv);
    const int calls = smoke ? 20 : 1000;
    const int runs = smoke ? 2 : 15;
    bool ok = true;
    const std::vector<double> floor = rawRoundTrips(calls, runs, ok);
    if (!ok) {
        std::fprintf(stderr, "bench_transport: the raw echo side closed the connection\n");
        return 1;
    }
    const std::string what = std::to_string(calls) + " sequential small calls, one keep-alive connection";
    const std::string note = std::to_string(runs) + " runs, one CPU";
    std::vector<double> ours;
    {
        BareAnswerer answerer;
        ours = runCalls(answerer.port(), calls, runs, true);
        if (answerer.strangeRequests() != 0) {
            std::fprintf(stderr, "bench_transport: %d requests differ from the floor's bytes\n",
                         answerer.strangeRequests());
            return 1;
        }
    }
    bench::figure("transport", what + ", bare answerer", ours, "ms", "raw loopback round trips", floor, "ratio<2",
                  note);
    {
        // The same calls answered by the HTTP library the application server
        // is built on: the client's work plus that server's.
        BenchServer server(true);
        bench::figure("transport", what + ", HTTP library's server", runCalls(server.port(), calls, runs, true), "ms",
                      "raw loopback round trips", floor, "-", note);
    }
    if (!smoke) {
        // Without TCP_NODELAY on either end each call stalls on the delayed
        // acknowledgement, so only a few calls are made.
        const int few = 10;
        BenchServer server(false);
        bench::figure("transport", std::to_string(few) + " calls without TCP_NODELAY (why it is on)",
                      runCalls(server.port(), few, 3, false), "ms", {}, {}, "-", "3 runs");
    }
    return 0;
}
