// What the end-to-end benchmarks watch on the main thread: when a widget
// paints next, and how long the event loop is kept from a 1 ms timer.
#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <algorithm>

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

} // namespace bench
