#pragma once
// How far a long command has got, told in the window's caption ("Quorvane — 1,234 of 20,430
// files") without changing the window's layout. The caption changes at most ten times a second,
// however often it is told; what it was last told is shown at the end of that tenth, also while a
// message box is up. over() puts the caption back at once.

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstddef>
#include <functional>

namespace quorvane::app {

// A count with a comma between each group of three digits: 20,430.
QString countText(std::size_t count);

class CaptionProgress {
  public:
    // caption gives the window's caption when no command is under way.
    CaptionProgress(QWidget& window, std::function<QString()> caption);

    // What the caption adds after the title, e.g. "1,234 of 20,430 files".
    void show(const QString& progress);
    void over();

    static constexpr int kIntervalMs = 100;

  private:
    void apply();

    QWidget& window_;
    std::function<QString()> caption_;
    QElapsedTimer sinceShown_;
    QTimer later_;
    QString pending_;
};

// Puts the caption back when the command leaves, however it leaves.
class CaptionProgressScope {
  public:
    explicit CaptionProgressScope(CaptionProgress& progress) : progress_(progress) {}
    CaptionProgressScope(const CaptionProgressScope&) = delete;
    CaptionProgressScope& operator=(const CaptionProgressScope&) = delete;
    ~CaptionProgressScope() { progress_.over(); }

  private:
    CaptionProgress& progress_;
};

}  // namespace quorvane::app
