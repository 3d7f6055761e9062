// The start-up in its order, with and without each optional file of the program folder, and the
// start-up services: the splash, its wait, centring and the home page draw.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <ctime>

#include "app/form1.h"
#include "app/startup.h"
#include "services/host_check.h"
#include "services/splash.h"
#include "services/window_helpers.h"
#include "tests/app/scripted_desktop.h"

using namespace quorvane;
using quorvane::testing::ScriptedDesktop;

namespace {

// A host that can be there or not.
class ToggledAutomation : public host::Automation {
  public:
    explicit ToggledAutomation(bool installed) : installed_(installed) {}
    // Counts every attempt before deciding, so a test can check that start-up tried exactly once
    // even when the host is missing.
    host::ApplicationRef createObject(std::string_view) override {
        ++created;
        if (!installed_) {
            throw host::HostError("ActiveX component can't create object");
        }
        return std::make_shared<NoApplication>();
    }
    // Always fails as if no host were running, so only createObject decides whether the host
    // counts as present.
    host::ApplicationRef getObject(std::string_view) override {
        throw host::HostError("not running");
    }
    int created = 0;

  private:
    // An application with no content; setVisible throws so that any attempt by start-up to show
    // the host fails the test.
    struct NoApplication : host::Application {
        std::string name() override { return "host"; }
        void setVisible(bool) override { throw host::HostError("must not be shown"); }
        void openPresentation(const std::string&) override {}
        int slideCount() override { return 0; }
        int shapeCount(int) override { return 0; }
        bool hasTextFrame(int, int) override { return false; }
        std::string shapeText(int, int) override { return {}; }
        void quit() override {}
    };
    bool installed_;
};

// QVERIFY in a void helper only returns from the helper; the slot is marked failed but keeps
// running until its own next check.
void writePicture(const QString& path, int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(path, "PNG"));
}

void writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    // A failed open is reported here and leaves the file unwritten, which the later start-up
    // checks then expose.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Processor time from std::clock, in seconds; unlike wall time it barely grows while the thread
// sleeps.
double processSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

}  // namespace

class StartUpTest : public QObject {
    Q_OBJECT

  private slots:
    void withoutOptionalFilesTheWindowIsReadyAtOnce() {
        QTemporaryDir folder;
        ScriptedDesktop desktop;
        app::Form1 window(desktop);
        services::Splash splash(desktop, folder.path());
        ToggledAutomation host(true);
        // The draw returns 7 but no home page address is given, so nothing is opened, and an empty
        // folder gives no skin, pointer or splash picture. The only desktop calls left are the two
        // setting reads.
        app::Form1_Load({window, desktop, host, splash, folder.path(), [] { return 7; }});
        // No skin, no pointer file, no home page configured, no splash picture, host present.
        QCOMPARE(desktop.calls,
                 (std::vector<std::string>{"read setting ShowAgain", "read setting Include"}));
        QVERIFY(window.styleSheet().isEmpty());
        QCOMPARE(window.palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(window.windowTitle(), QStringLiteral("Quorvane"));
        // Centred on its screen (no window manager here: no frame).
        const QRect screen = window.screen()->geometry();
        // Expected position: screen origin plus half of screen size minus window size, the same
        // formula checked with numbers below.
        QCOMPARE(
            window.pos(),
            screen.topLeft() +
                services::centredPosition(QSizeF(screen.size()), QSizeF(window.size())).toPoint());
        // The missing splash and home page still leave exactly one attempt to create the host.
        QCOMPARE(host.created, 1);
        QVERIFY(!splash.isVisible());
    }

    // The folder holds a style sheet in x/o.cjs, a pointer file and two splash pictures. The test
    // expects the 300×200 a.png to be shown, not the 10×10 b.png.
    void everyOptionalFileIsUsedInTheStartUpOrder() {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("x")));
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("Splash")));
        writeText(folder.filePath(QStringLiteral("x/o.cjs")), "QPushButton { color: navy; }");
        writeText(folder.filePath(QStringLiteral("HAND-M.CUR")), "pointer");
        writePicture(folder.filePath(QStringLiteral("Splash/b.png")), 10, 10);
        writePicture(folder.filePath(QStringLiteral("Splash/a.png")), 300, 200);

        ScriptedDesktop desktop;
        app::Form1 window(desktop);
        services::Splash splash(desktop, folder.path());
        ToggledAutomation host(false);
        // While the splash waits, its picture shows and a tick is stored at once.
        bool seen = false;
        // Form1_Load blocks for the 0.3 s splash wait while passing events, so this 50 ms timer
        // fires in the middle of start-up.
        QTimer::singleShot(50, [&] {
            seen = splash.isVisible();
            // Worked size: the 300×200 picture plus 20 pixels gives 300×220, and the check box
            // sits at 220 − 25 − 1 = 194.
            QCOMPARE(splash.size(), QSize(300, 220));
            QCOMPARE(splash.Check1->y(), 220 - 25 - 1);
            QCOMPARE(splash.Image1->pixmap().size(), QSize(300, 200));
            // The click stores ShowAgain=1 at once, which is why the store comes straight after
            // the read in the expected calls.
            splash.Check1->click();
            QCOMPARE(desktop.settings["ShowAgain"], std::string("1"));
        });
        // The host is absent here, so the not-installed message is expected after the splash. A
        // draw of 7 with an address opens the home page.
        app::Form1_Load({window, desktop, host, splash, folder.path(), [] { return 7; },
                         "https://quorvane.example/", 0.3});
        QVERIFY(seen);
        QVERIFY(!splash.isVisible());
        const std::string pointerFile = folder.filePath(QStringLiteral("HAND-M.CUR")).toStdString();
        QCOMPARE(desktop.calls,
                 (std::vector<std::string>{
                     "custom pointer " + pointerFile, "open https://quorvane.example/",
                     "read setting ShowAgain", "store setting ShowAgain=1",
                     "message PowerPoint is not installed on this computer. You need to have it "
                     "installed to use this software.",
                     "read setting Include"}));
        QCOMPARE(window.styleSheet(), QStringLiteral("QPushButton { color: navy; }"));
        // With a skin loaded, the window background takes the button colour instead of white.
        QCOMPARE(window.palette().color(QPalette::Window),
                 window.palette().color(QPalette::Button));
        QCOMPARE(window.ListView2->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Results"));

        // Switched off: the next start shows no splash and does not wait.
        services::Splash again(desktop, folder.path());
        QElapsedTimer clock;
        clock.start();
        // The shared desktop now holds ShowAgain=1, so this splash neither shows nor waits. The 2
        // s bound proves the 3 s wait was skipped.
        again.SplashShow(3.0);
        QVERIFY(clock.elapsed() < 2000);
        QVERIFY(!again.isVisible());
    }

    void theSplashWaitSleepsBetweenEvents() {
        const double before = processSeconds();
        QElapsedTimer clock;
        clock.start();
        services::WaitWithEvents(0.3);
        QVERIFY(clock.elapsed() >= 300);
        // A wait that spun would burn the whole 0.3 s of processor time.
        QVERIFY(processSeconds() - before < 0.1);
    }

    void centringKeepsHalvesAndTheHomePageOpensOnlyOnItsDraw() {
        // Centring is (outer − inner) / 2: (19200 − 8000) / 2 = 5600 and (14400 − 6000) / 2 =
        // 4200. An odd width keeps the half, 11199 / 2 = 5599.5, and a wider window goes negative,
        // (100 − 300) / 2 = −100.
        QCOMPARE(services::centredPosition({19200, 14400}, {8000, 6000}), QPointF(5600, 4200));
        QCOMPARE(services::centredPosition({19200, 14400}, {8001, 6000}).x(), 5599.5);
        QCOMPARE(services::centredPosition({100, 100}, {300, 100}).x(), -100.0);
        // The splash waits 4 s normally and a tenth of that when the flag is true.
        QCOMPARE(services::SplashSeconds(false), 4.0);
        QCOMPARE(services::SplashSeconds(true), 0.4);

        ScriptedDesktop desktop;
        // A draw of 8 with an address, and a draw of 7 with no address, both open nothing.
        services::MaybeOpenHomePage(
            desktop, [] { return 8; }, "https://quorvane.example/");
        services::MaybeOpenHomePage(
            desktop, [] { return 7; }, "");
        QVERIFY(desktop.calls.empty());
        // Many draws make it likely that both ends of the 1..100 range are reached, and none may
        // fall outside it.
        for (int i = 0; i < 1000; ++i) {
            const int draw = services::drawOneToHundred();
            QVERIFY(draw >= 1 && draw <= 100);
        }
    }
};

QTEST_MAIN(StartUpTest)
#include "startup_test.moc"
