// quorvane: the window that collects the e-mail addresses of many presentation files.

#include <QApplication>
#include <QGuiApplication>

#include "app/form1.h"
#include "app/startup.h"
#include "host/automation/reader_automation.h"
#include "services/program_folder.h"
#include "services/qt_desktop.h"
#include "services/splash.h"
#include "services/x11_window.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quorvane.Quorvane"));

    using namespace quorvane;
    services::QtDesktop desktop;
    app::Form1 window(desktop, services::programFolder());
    desktop.setMainWindow(&window);
    // A close asked for while a message box blocks the window is not lost.
    services::BlockedCloseWatch closeWatch(window, [&window] { window.closeWhileBlocked(); });
    application.installNativeEventFilter(&closeWatch);
    services::Splash splash(desktop, services::programFolder());
    host::ReaderAutomation automation;
    app::Form1_Load({window, desktop, automation, splash, services::programFolder()});
    window.show();
    return QApplication::exec();
}
