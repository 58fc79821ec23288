// The floor of the end-to-end figures: one server method called over a
// keep-alive loopback connection with the request body the program sends,
// the answer received and not decoded.
#pragma once

#include <httplib.h>

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdio>
#include <string>

namespace bench {

class BareCall
{
public:
    BareCall(int port, const QString &method, QByteArray body)
        : m_http("127.0.0.1", port)
        , m_path("/datasnap/rest/TServerMethods1/" + method.toStdString())
        , m_body(std::move(body))
    {
        m_http.set_keep_alive(true);
        m_http.set_tcp_nodelay(true);
        m_http.set_read_timeout(120, 0);
    }

    // Milliseconds of one call; negative (and a line on stderr) when it failed.
    double run()
    {
        const auto t0 = std::chrono::steady_clock::now();
        auto res = m_http.Post(m_path.c_str(), m_body.constData(), size_t(m_body.size()),
                               "application/json; charset=utf-8");
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (!res || res->status != 200) {
            std::fprintf(stderr, "bench: the bare call of %s failed\n", m_path.c_str());
            return -1;
        }
        m_answerBytes = qint64(res->body.size());
        return ms;
    }

    qint64 answerBytes() const { return m_answerBytes; }

private:
    httplib::Client m_http;
    std::string m_path;
    QByteArray m_body;
    qint64 m_answerBytes = 0;
};

} // namespace bench
