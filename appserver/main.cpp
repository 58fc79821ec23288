// zelvori-appserver: the substitute application server for development,
// the demo and the tests.
#include "appserver/appserver.h"
#include "appserver/database.h"
#include "core/utils.h"

#include <QGuiApplication>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

std::atomic<bool> g_stop{false};

void onSignal(int) { g_stop = true; }

const char kUsage[] =
    "usage: zelvori-appserver [--port N] [--host ADDRESS] [--database PATH|postgresql://user:pass@host:port/db]\n"
    "                         [--seed-items N] [--search-limit N] [--bind-machine ID USER]... [--bind-local USER]\n"
    "                         [--ledger-lines CARINO N]\n"
    "                         [--help]\n"
    "\n"
    "  --port N             listen on port N (default 9090; 0 picks a free port, printed on stdout)\n"
    "  --host ADDRESS       listen address (default 0.0.0.0)\n"
    "  --database PATH      SQLite file (default zelvori-appserver.db) or a PostgreSQL address\n"
    "  --seed-items N       an empty database gets N generated catalogue items (default 3000)\n"
    "  --search-limit N     a stock search answers with at most N rows (default 10000)\n"
    "  --bind-machine ID U  binds machine identifier ID to user U (repeatable)\n"
    "  --bind-local U       binds this computer's own machine identifier to user U\n"
    "  --ledger-lines C N   account C gets at least N statement lines, older ones added (a long history)\n"
    "\n"
    "Demo users (password 1234): DEMO BAYI3 BAYI4 TEMSILCI1 TEMSILCI2 PASIF ESKI\n";

int fail(const QString &message)
{
    std::fprintf(stderr, "zelvori-appserver: %s\n", message.toUtf8().constData());
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts for the demo pictures need a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    AppServer::Options options;
    QString database = QStringLiteral("zelvori-appserver.db");
    SeedOptions seed;
    QList<std::pair<QString, QString>> bindings;
    QStringList localUsers;
    int ledgerAccount = 0, ledgerLines = 0;

    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        auto value = [&](int n = 1) -> bool { return i + n < args.size(); };
        if (a == u"--help" || a == u"-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == u"--port" && value()) {
            bool ok = false;
            options.port = args.at(++i).toInt(&ok);
            if (!ok || options.port < 0 || options.port > 65535)
                return fail(QStringLiteral("bad port: %1").arg(args.at(i)));
        } else if (a == u"--host" && value()) {
            options.host = args.at(++i);
        } else if (a == u"--database" && value()) {
            database = args.at(++i);
        } else if (a == u"--seed-items" && value()) {
            bool ok = false;
            seed.items = args.at(++i).toInt(&ok);
            if (!ok || seed.items < 1)
                return fail(QStringLiteral("bad item count: %1").arg(args.at(i)));
        } else if (a == u"--search-limit" && value()) {
            bool ok = false;
            options.searchLimit = args.at(++i).toInt(&ok);
            if (!ok || options.searchLimit < 1)
                return fail(QStringLiteral("bad search limit: %1").arg(args.at(i)));
        } else if (a == u"--bind-machine" && value(2)) {
            bindings.append({args.at(i + 1), args.at(i + 2)});
            i += 2;
        } else if (a == u"--bind-local" && value()) {
            localUsers << args.at(++i);
        } else if (a == u"--ledger-lines" && value(2)) {
            bool accountOk = false, linesOk = false;
            ledgerAccount = args.at(i + 1).toInt(&accountOk);
            ledgerLines = args.at(i + 2).toInt(&linesOk);
            i += 2;
            if (!accountOk || !linesOk || ledgerLines < 0)
                return fail(QStringLiteral("bad ledger account or line count: %1 %2").arg(args.at(i - 1), args.at(i)));
        } else {
            std::fputs(kUsage, stderr);
            return fail(QStringLiteral("unknown or incomplete option: %1").arg(a));
        }
    }

    try {
        Database db(DatabaseConfig::fromArgument(database));
        const auto t0 = std::chrono::steady_clock::now();
        if (db.prepare(seed)) {
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            std::fprintf(stderr, "zelvori-appserver: created the demo database with %d items in %.0f ms\n", seed.items, ms);
        }
        if (ledgerLines > 0) {
            const auto l0 = std::chrono::steady_clock::now();
            const int added = db.extendLedger(ledgerAccount, ledgerLines, seed);
            if (added > 0)
                std::fprintf(stderr, "zelvori-appserver: added %d statement lines to account %d in %.0f ms\n", added,
                             ledgerAccount,
                             std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - l0).count());
        }
        for (const QString &user : std::as_const(localUsers)) {
            const QString id = BilgisayarIdAl();
            bindings.append({id, user});
        }
        for (const auto &[id, user] : std::as_const(bindings)) {
            db.bindMachine(id, user);
            std::fprintf(stderr, "zelvori-appserver: machine %s bound to %s\n", id.toUtf8().constData(),
                         user.toUtf8().constData());
        }

        AppServer server(db, options);
        const int port = server.start();
        if (port < 0)
            return fail(QStringLiteral("cannot listen on %1:%2").arg(options.host).arg(options.port));
        std::printf("%d\n", port);
        std::fflush(stdout);
        std::fprintf(stderr, "zelvori-appserver: listening on %s:%d, database %s\n", options.host.toUtf8().constData(), port,
                     database.toUtf8().constData());

        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        while (!g_stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        server.stop();
    } catch (const DatabaseError &e) {
        return fail(e.message());
    }
    return 0;
}
