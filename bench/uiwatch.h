// What the end-to-end benchmarks watch on the main thread: when a widget
// paints next, how long the event loop is kept from a 1 ms timer, and one
// run from a start to the paint that shows its result.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace bench {

// Records the time of the first paint of a widget after arm().
class PaintWatcher : public QObject
{
public:
    PaintWatcher(QWidget *w, const QElapsedTimer &clock) : m_clock(clock) { w->installEventFilter(this); }
    void arm()
    {
        m_armed = true;
        m_painted = false;
    }
    bool painted() const { return m_painted; }
    qint64 paintedAt() const { return m_at; }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (m_armed && e->type() == QEvent::Paint) {
            m_armed = false;
            m_painted = true;
            m_at = m_clock.nsecsElapsed();
        }
        return false;
    }

private:
    const QElapsedTimer &m_clock;
    bool m_armed = false;
    bool m_painted = false;
    qint64 m_at = 0;
};

// The longest gap between ticks of a 1 ms timer on the main thread from
// start() to stop(): the longest time the window could not react.
class StallMeter
{
public:
    explicit StallMeter(const QElapsedTimer &clock) : m_clock(clock)
    {
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_longest = 0;
        m_last = m_clock.nsecsElapsed();
        m_ticker.start();
    }
    void stop() { m_ticker.stop(); }
    double longestMs() const { return m_longest / 1e6; }

private:
    const QElapsedTimer &m_clock;
    QTimer m_ticker;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// One end-to-end run: start() is called, and the run ends at the watched
// widget's first paint after `sender` has emitted `finished` (whose flag
// says whether the work succeeded); the stall meter runs meanwhile.
struct PaintedRun {
    double ms = 0;           // from start() to that paint
    bool succeeded = false;  // the flag `finished` carried
};

template <typename Sender>
PaintedRun runUntilPainted(Sender *sender, void (Sender::*finished)(bool), const std::function<void()> &start,
                           PaintWatcher &paint, StallMeter &stall, const QElapsedTimer &clock)
{
    PaintedRun run;
    bool done = false;
    const auto connection = QObject::connect(sender, finished, [&](bool ok) {
        done = true;
        run.succeeded = ok;
        paint.arm();
    });
    stall.start();
    const qint64 t0 = clock.nsecsElapsed();
    start();
    while (!(done && paint.painted()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    run.ms = (paint.paintedAt() - t0) / 1e6;
    stall.stop();
    QObject::disconnect(connection);
    return run;
}

} // namespace bench
