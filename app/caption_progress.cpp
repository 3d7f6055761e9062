/*
 * Throttles progress text in the caption: show() keeps the newest text and applies it now or arms
 * a one-shot timer, and over() cancels both and restores the idle caption.
 */
#include "app/caption_progress.h"

#include "extract/user_interface.h"

namespace quorvane::app {

QString countText(std::size_t count) {
    QString digits = QString::number(count);
    // Commas go in from the right, every three digits: 20430 has size 5, so a comma goes at 2,
    // giving 20,430.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) {
        digits.insert(at, QLatin1Char(','));
    }
    return digits;
}

CaptionProgress::CaptionProgress(QWidget& window, std::function<QString()> caption)
    : window_(window), caption_(std::move(caption)) {
    later_.setSingleShot(true);
    QObject::connect(&later_, &QTimer::timeout, &window_, [this] { apply(); });
}

void CaptionProgress::show(const QString& progress) {
    pending_ = progress;
    if (!sinceShown_.isValid() || sinceShown_.elapsed() >= kIntervalMs) {
        apply();
    } else if (!later_.isActive()) {
        // The timer waits only for the rest of the interval: shown 30 ms ago, it fires in 70 ms,
        // and an already armed timer is kept.
        later_.start(static_cast<int>(kIntervalMs - sinceShown_.elapsed()));
    }
}

void CaptionProgress::apply() {
    if (pending_.isEmpty()) {
        return;
    }
    window_.setWindowTitle(
        QString::fromUtf8(extract::kApplicationTitle.data(),
                          static_cast<qsizetype>(extract::kApplicationTitle.size())) +
        QStringLiteral(" \u2014 ") + pending_);
    sinceShown_.start();
}

void CaptionProgress::over() {
    later_.stop();
    pending_.clear();
    sinceShown_.invalidate();
    window_.setWindowTitle(caption_());
}

}  // namespace quorvane::app
