// End-to-end figures of a long account history: from showing the "Cari
// Ekstre" tab to its grid painting a statement of 10 000 and 100 000 lines,
// the running balance and the display formats set on the way, against
// zelvori-appserver on a loopback port whose database gives the dealer's
// account that many lines (--ledger-lines). In the same run: the bare HTTP
// call of the same request (the answer received, not decoded) as the floor,
// one repaint of the filled grid, and the longest gap between ticks of a
// 1 ms timer on the main thread while the tab loads.
//
//   bench_history [--appserver PATH] [--smoke]
//
// Each size has a database of its own, created once and reused by later
// runs. Prints FIGURE lines (bench/figure.h).
#include "bench/figure.h"
#include "bench/barecall.h"
#include "bench/serverprocess.h"
#include "bench/uiwatch.h"

#include "account/cariekstresekmesi.h"
#include "core/baglantiu.h"
#include "core/dialogrecorder.h"
#include "platform/dataset/memtable.h"
#include "platform/datasnap/connection.h"
#include "platform/grid/datagrid.h"
#include "server/proxim.h"
#include "wire/codec.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr int kAccount = 1002;  // a dealer of the demo set

struct HistoryFigures {
    std::vector<double> bare, endToEnd, gaps, repaint;
    int rows = 0;
    qint64 bytes = 0;
    bool ok = true;
};

HistoryFigures measureStatement(int port, int runs)
{
    HistoryFigures f;
    DialogRecorder dialogs; // any message would be recorded, not shown
    datasnap::Connection bagc;
    bagc.setParam(datasnap::param::HostName, u"127.0.0.1"_s);
    bagc.setParam(datasnap::param::Port, QString::number(port));
    TSonucBilgisi sbilgi;
    sbilgi.setCARINO(kAccount);
    MemTable EKSTRE;

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *tab = new TCariEkstreSekmesi(bagc, sbilgi, EKSTRE, nullptr, &window, &window);
    layout->addWidget(tab);
    window.resize(1400, 900);
    window.show();
    QCoreApplication::processEvents();

    // The same request as the tab sends.
    bench::BareCall bareCall(port, u"CariEkstreVer"_s, wire::encodeRequest({wire::Value(kAccount)}));

    QElapsedTimer clock;
    clock.start();
    QWidget *viewport = tab->cxGrid5->view()->viewport();
    bench::PaintWatcher paint(viewport, clock);
    bench::StallMeter stall(clock);

    for (int run = 0; run <= runs; ++run) { // run 0 warms caches and is not counted
        // 1. The bare HTTP call.
        const double bareMs = bareCall.run();
        if (bareMs < 0) {
            f.ok = false;
            return f;
        }
        f.bytes = bareCall.answerBytes();

        // 2. The tab shown until its grid has painted the statement.
        const bench::PaintedRun shown = bench::runUntilPainted(
            tab, &TCariEkstreSekmesi::YuklemeBitti, [tab] { tab->Gosterildi(); }, paint, stall, clock);
        f.rows = EKSTRE.RecordCount();
        if (!shown.succeeded || !dialogs.messages().isEmpty()) {
            std::fprintf(stderr, "bench_history: the statement did not load%s%s\n",
                         dialogs.messages().isEmpty() ? "" : ": ", qPrintable(dialogs.last().text));
            f.ok = false;
            return f;
        }

        // 3. One repaint of the filled grid.
        const qint64 t0 = clock.nsecsElapsed();
        viewport->repaint();
        const double repaintMs = (clock.nsecsElapsed() - t0) / 1e6;
        if (run > 0) {
            f.bare.push_back(bareMs);
            f.endToEnd.push_back(shown.ms);
            f.gaps.push_back(stall.longestMs());
            f.repaint.push_back(repaintMs);
        }
    }
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QString appserver = QStringLiteral(ZELVORI_APPSERVER_PATH);
    const bool smoke = bench::smokeRun(argc, argv);
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == u"--appserver")
            appserver = args[++i];
    TransferNesneleriniKaydet();

    struct Size {
        int lines;
        int runs;
        const char *stallTarget;
    };
    const std::vector<Size> sizes = smoke ? std::vector<Size>{{300, 2, "-"}}
                                          : std::vector<Size>{{10000, 11, "max<50"}, {100000, 5, "-"}};
    QTemporaryDir scratch;
    for (const Size &size : sizes) {
        const QString database = smoke ? scratch.filePath(u"history.sqlite"_s)
                                       : u"/tmp/zelvori-bench-history-%1.sqlite"_s.arg(size.lines);
        bench::ServerProcess server;
        if (!server.start(appserver, {u"--database"_s, database, u"--seed-items"_s, smoke ? u"100"_s : u"3000"_s,
                                      u"--ledger-lines"_s, QString::number(kAccount), QString::number(size.lines)}))
            return 1;
        const HistoryFigures f = measureStatement(server.port(), size.runs);
        if (!f.ok)
            return 1;
        // The demo set's own lines of the account come on top of the added ones.
        if (f.rows < size.lines) {
            std::fprintf(stderr, "bench_history: %d lines asked for, %d shown\n", size.lines, f.rows);
            return 1;
        }
        char note[96];
        std::snprintf(note, sizeof note, "%d lines shown, %.2f MB answer, %d runs", f.rows, f.bytes / 1e6, size.runs);
        bench::figure("history", bench::rowsName("statement tab shown to grid painted", size.lines), f.endToEnd, "ms",
                      "bare HTTP call", f.bare, "ratio<2", note);
        bench::figure("history", bench::rowsName("one repaint of the filled statement", size.lines), f.repaint, "ms",
                      {}, {}, "-", note);
        bench::figure("history", bench::rowsName("longest main-thread stall, statement", size.lines), f.gaps, "ms", {},
                      {}, size.stallTarget, note);
    }
    return 0;
}
