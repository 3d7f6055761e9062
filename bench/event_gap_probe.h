#pragma once
// What a window's command costs its event loop, measured from outside the command's own pumping:
// GapProbe records the longest interval between two timeouts of a 1 ms precise QTimer on the
// window's thread. A timer is dispatched only by a pass of the event loop that finds it due, so
// that interval is the longest time a click, a repaint or a timer of the window would have waited
// (plus up to the timer's 1 ms). It also counts the passes (QAbstractEventDispatcher::awake,
// emitted once by every processEvents call, waiting or not). PaintCounter counts the paints of a
// widget: what each pass costs while rows arrive.

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>

namespace quorvane::bench {

class PaintCounter : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    long long paints = 0;
};

// The longest interval between consecutive timeouts of a 1 ms timer, with the number of
// intervals over a few thresholds and where in the run the longest one ended. One probe measures
// one command: start() before it, stop() after.
class GapProbe {
  public:
    void start() {
        clock_.start();
        last_ = 0;
        longestNs_ = 0;
        longestEndNs_ = 0;
        passes_ = 0;
        over16_ = 0;
        over100_ = 0;
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
        if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
            QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [this] { ++passes_; });
        }
    }
    // Also takes the interval from the last timeout to the run's end, which is just as long a
    // time without a pass.
    void stop() {
        tick();
        timer_.stop();
        QObject::disconnect(&timer_, nullptr, nullptr, nullptr);
        if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
            QObject::disconnect(dispatcher, &QAbstractEventDispatcher::awake, nullptr, nullptr);
        }
    }
    double longestMs() const { return static_cast<double>(longestNs_) / 1e6; }
    double longestEndedAtS() const { return static_cast<double>(longestEndNs_) / 1e9; }
    long long passes() const { return passes_; }
    long long over16() const { return over16_; }
    long long over100() const { return over100_; }

  private:
    void tick() {
        const qint64 now = clock_.nsecsElapsed();
        const qint64 gap = now - last_;
        last_ = now;
        if (gap > longestNs_) {
            longestNs_ = gap;
            longestEndNs_ = now;
        }
        over16_ += gap > 16'000'000 ? 1 : 0;
        over100_ += gap > 100'000'000 ? 1 : 0;
    }

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longestNs_ = 0;
    qint64 longestEndNs_ = 0;
    long long passes_ = 0;
    long long over16_ = 0;
    long long over100_ = 0;
};

}  // namespace quorvane::bench
