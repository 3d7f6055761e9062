#include "app/startup.h"

#include "services/host_check.h"

namespace quorvane::app {

void Form1_Load(const StartUp& startUp) {
    services::ApplySkin(startUp.window, startUp.programFolder);
    services::CenterWindow(startUp.window);
    // A pointer file that cannot be read leaves the arrow.
    const QString handPointer = startUp.programFolder + QStringLiteral("/HAND-M.CUR");
    if (services::FileExists(handPointer)) {
        startUp.desktop.loadCustomPointer(handPointer.toStdString());
    }
    services::MaybeOpenHomePage(startUp.desktop, startUp.homePageDraw, startUp.homePage);
    startUp.splash.SplashShow(startUp.splashSeconds);
    startUp.window.SetUpMainWindow();
    services::CheckHostInstalled(startUp.automation, startUp.desktop);
    // Last, so the steps before keep their order; the caption set up above then says what the
    // runs will read.
    startUp.window.LoadIncludeChoice();
}

}  // namespace quorvane::app
