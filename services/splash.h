#pragma once
// The splash window shown while the program starts: the first picture of the "Splash" folder
// beside the executable, framed, with a "Hide this at next startup" box whose tick is stored in
// the settings at once.

#include <QCheckBox>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <memory>

#include "services/desktop.h"

namespace quorvane::services {

class Splash : public QWidget {
  public:
    Splash(Desktop& desktop, QString programFolder);

    // SplashShow: shows the splash for `seconds` (0.4 s in a development run, 4 s otherwise,
    // when < 0), then hides it; returns at once when none is due.
    void SplashShow(double seconds = -1);

    QLabel* Image1 = nullptr;
    QCheckBox* Check1 = nullptr;

  private:
    Desktop& desktop_;
    QString programFolder_;
};

// How long the splash stays: 0.4 s in a development run, 4 s otherwise.
double SplashSeconds(bool developmentRun);

// WaitWithEvents: waits the given seconds on a monotonic clock, handling events as they come
// and sleeping in between.
void WaitWithEvents(double seconds);

}  // namespace quorvane::services
