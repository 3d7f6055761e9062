#pragma once
// The main window's load handler: the start-up in its fixed order, before the window is first
// shown. Skin, centring, the hand pointer, the occasional home page, the splash, the window's
// set-up, the check that the presentation host can be created, and the kinds of text the runs
// read besides the text frames, as last chosen.

#include <QString>

#include "app/form1.h"
#include "host/automation/automation.h"
#include "services/splash.h"
#include "services/window_helpers.h"

namespace quorvane::app {

struct StartUp {
    Form1& window;
    services::Desktop& desktop;
    host::Automation& automation;
    services::Splash& splash;
    QString programFolder;
    services::HomePageDraw homePageDraw = services::drawOneToHundred;
    std::string_view homePage = extract::kHomePageAddress;
    double splashSeconds = -1;  // < 0: as the build decides (4 s, 0.4 s in a development run)
};

void Form1_Load(const StartUp& startUp);

}  // namespace quorvane::app
