// The main window driven for real under the offscreen platform: its layout, tab order and
// pointer rules, the Help message, runs from the window, and the real error dialog.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QImageWriter>
#include <QListView>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <filesystem>

#include "app/form1.h"
#include "extract/application_error.h"
#include "extract/extraction_run.h"
#include "services/qt_desktop.h"
#include "tests/app/scripted_desktop.h"

using namespace quorvane;
using quorvane::testing::ScriptedDesktop;

namespace {

// The Samples folder path is fixed at build time. It is listed without recursion and sorted,
// because directory_iterator order is unspecified. Sorting gives the window run and the batch run
// the same file order.
std::vector<std::string> sampleFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(QUORVANE_BIN_DIR "/Samples")) {
        files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The given options come first and the files follow them. `arguments` is taken by value, so the
// appended files never reach the caller. The tool gets up to 60 seconds, and its output is split
// on newlines with empty pieces dropped, so the final newline adds no empty row. If it fails to
// start or times out, the output is short or empty and the comparison that uses it fails.
std::vector<std::string> batchAddresses(const std::vector<std::string>& files,
                                        QStringList arguments = {}) {
    for (const auto& file : files) {
        arguments << QString::fromStdString(file);
    }
    QProcess batch;
    batch.start(QStringLiteral(QUORVANE_BIN_DIR "/quorvane-extract"), arguments);
    batch.waitForFinished(60000);
    std::vector<std::string> lines;
    for (const QByteArray& line : batch.readAllStandardOutput().split('\n')) {
        if (!line.isEmpty()) {
            lines.push_back(line.toStdString());
        }
    }
    return lines;
}

// The window's own twips conversion is used, so the expected rectangles round exactly as the
// laid-out controls do.
QRect twipRect(int left, int top, int width, int height) {
    return {app::twipsToPixels(left), app::twipsToPixels(top), app::twipsToPixels(width),
            app::twipsToPixels(height)};
}

// A file named like a deck that holds plain text; empty when it cannot be written.
QString writeNotADeck(const QTemporaryDir& folder) {
    const QString path = folder.filePath(QStringLiteral("notes.pptx"));
    QFile file(path);
    // write returns -1 on error, so a failed write is caught as well as a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write("just some text\n") < 0) {
        return {};
    }
    return path;
}

}  // namespace

class Form1Test : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // Settings go to a folder of the test's own, never the user's.
        QVERIFY(config_.isValid());
        // Set before any desktop object reads or writes settings, so every test here uses the
        // folder kept in config_. The folder lives as long as the test object.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
    }

    void layoutIsTheFixedWindowOfTwelveControls() {
        ScriptedDesktop desktop;
        app::Form1 window(desktop);
        // Layout is applied by this call, not by the constructor, so the geometry checks need it.
        // Minimum equal to maximum means the window cannot be resized.
        window.SetUpMainWindow();
        QCOMPARE(window.size(), QSize(536, 483));
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(window.windowTitle(), QStringLiteral("Quorvane"));
        QCOMPARE(window.palette().color(QPalette::Window), QColor(Qt::white));

        const std::vector<std::tuple<QWidget*, QRect, QString>> controls = {
            {window.PushButton7, twipRect(120, 90, 7800, 405), "Help"},
            {window.ListView1, twipRect(120, 600, 7800, 1935), ""},
            {window.ListView2, twipRect(120, 4170, 7800, 1935), ""},
            {window.PushButton3, twipRect(120, 2640, 3840, 405), "Add PowerPoint File(s)"},
            {window.PushButton6, twipRect(4080, 2640, 3840, 405),
             "Add All PowerPnt File(s) In Folder"},
            {window.PushButton5, twipRect(120, 3150, 3840, 405), "Clear List"},
            {window.PushButton8, twipRect(120, 3660, 7800, 405), "Start Extracting"},
            {window.PushButton1, twipRect(120, 6210, 3840, 405), "Save Results As Text File"},
            {window.PushButton2, twipRect(4080, 6210, 3840, 405),
             "Save As Comma Delimited Text File"},
            {window.PushButton9, twipRect(4080, 6720, 3840, 405), "Clear List"},
            {window.PushButton4, twipRect(120, 6720, 3840, 405), "Copy Results To Clipboard"},
            {window.PushButton10, twipRect(4080, 3150, 3840, 405), "Load Sample/Example Files"},
        };
        for (const auto& [control, place, caption] : controls) {
            QCOMPARE(control->geometry(), place);
            // qobject_cast gives null for the two lists, so only buttons have their caption and
            // font checked. The lists' empty strings in the table are not compared.
            if (auto* button = qobject_cast<QPushButton*>(control)) {
                QCOMPARE(button->text(), caption);
                QCOMPARE(button->font().pointSizeF(), 11.25);
                QVERIFY(button->font().bold());
            }
        }
        QCOMPARE(window.ListView1->font().pointSizeF(), 9.0);

        // One column each, 7000 twips wide, under its header.
        for (auto [list, header] : {std::pair{window.ListView1, "PowerPoint File(s)"},
                                    std::pair{window.ListView2, "Results"}}) {
            QCOMPARE(list->model()->columnCount(), 1);
            QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(),
                     QString::fromLatin1(header));
            // The header must not stretch its last section, otherwise the set width would grow to
            // fill the view.
            QCOMPARE(list->columnWidth(0), 467);
            QVERIFY(!list->horizontalHeader()->stretchLastSection());
        }
        QCOMPARE(window.ListView1->toolTip(),
                 QStringLiteral("Drag and drop files here. Double-click item to remove it. Move "
                                "bar to right and out of window to reveal full names."));
        QCOMPARE(window.ListView2->toolTip(),
                 QStringLiteral("Move bar to right and out of window to reveal full names."));
    }

    void tabMovesThroughTheControlsInTheirOrder() {
        ScriptedDesktop desktop;
        app::Form1 window(desktop);
        window.inputRows().appendRows({"/a.pptx", "/b.pptx"});
        window.resultRows().appendRows({"a@example.com", "b@example.com"});
        window.show();
        // The window is made active and waited for so that keyboard focus exists under the
        // offscreen platform before Tab is sent.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.ListView1->setFocus();
        const std::vector<QWidget*> expected = {
            window.ListView2,   window.PushButton3, window.PushButton6,  window.PushButton5,
            window.PushButton8, window.PushButton1, window.PushButton2,  window.PushButton9,
            window.PushButton7, window.PushButton4, window.PushButton10, window.ListView1};
        // Each Tab goes to whichever widget has focus now. The expected list ends at ListView1, so
        // the order wraps all the way round.
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void pointerFollowsButtonsAndListsButNeverReplacesTheHourglass() {
        ScriptedDesktop desktop;
        app::Form1 window(desktop);
        window.show();
        // A synthetic move with no buttons held, sent straight to the widget, with the global
        // point mapped from the local one.
        auto move = [](QWidget* over) {
            QMouseEvent event(QEvent::MouseMove, QPointF(3, 3), over->mapToGlobal(QPointF(3, 3)),
                              Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(over, &event);
        };
        move(window.PushButton8);
        QCOMPARE(window.pointerMode(), app::PointerMode::Custom);
        move(window.ListView2->viewport());
        QCOMPARE(window.pointerMode(), app::PointerMode::Default);
        // Custom is set over PushButton1 and then Default over the bare window, which is why the
        // final check still finds Default.
        move(window.PushButton1);
        move(&window);
        QCOMPARE(window.pointerMode(), app::PointerMode::Default);

        // With the hourglass set, moving over a button, a list or the bare window must leave it in
        // place.
        window.setPointer(app::PointerMode::Hourglass);
        for (QWidget* over : {static_cast<QWidget*>(window.PushButton3),
                              window.ListView1->viewport(), static_cast<QWidget*>(&window)}) {
            move(over);
            QCOMPARE(window.pointerMode(), app::PointerMode::Hourglass);
        }
        // Only real changes are recorded: four from the moves, then the hourglass. The three moves
        // made under the hourglass add nothing.
        QCOMPARE(desktop.pointers,
                 (std::vector<app::PointerMode>{app::PointerMode::Custom, app::PointerMode::Default,
                                                app::PointerMode::Custom, app::PointerMode::Default,
                                                app::PointerMode::Hourglass}));
    }

    void helpNamesTheKindsOfFile() {
        ScriptedDesktop desktop;
        app::Form1 window(desktop);
        window.PushButton7->click();
        QCOMPARE(desktop.messages.size(), std::size_t{1});
        QCOMPARE(desktop.messages[0].text,
                 std::string("This program works with PowerPoint Presentations like .ppt and "
                             ".pptx but not PowerPoint Shows like .pps"));
        QCOMPARE(desktop.messages[0].title, std::string("Quorvane"));
        QVERIFY(desktop.messages[0].style == services::MessageStyle::Ok);
    }

    // A run from the window must give the same rows, in the same order, as the batch tool on the
    // same sorted files. The samples yield 19 addresses, and the run ends with a single "Done."
    // message. The pointer goes to the hourglass first and back to Default last.
    void aRunFromTheWindowFindsWhatTheBatchCommandFinds() {
        ScriptedDesktop desktop;
        app::Form1 window(desktop);
        const std::vector<std::string> files = sampleFiles();
        QVERIFY(files.size() >= 3);
        window.inputRows().appendRows(files);
        window.PushButton8->click();
        QCOMPARE(window.resultRows().texts(), batchAddresses(files));
        QCOMPARE(window.resultRows().size(), std::size_t{19});
        QCOMPARE(desktop.messageTexts(), std::vector<std::string>{"Done."});
        QCOMPARE(desktop.pointers.front(), app::PointerMode::Hourglass);
        QCOMPARE(desktop.pointers.back(), app::PointerMode::Default);
    }

    void theInputListsMenuChoosesWhatRunsReadStoresItAndShowsItInTheCaption() {
        using host::IncludedKind;
        ScriptedDesktop desktop;
        app::Form1 window(desktop);
        window.SetUpMainWindow();
        // Loading reads the stored choice exactly once. With nothing stored, no kind is included
        // and the caption stays plain.
        window.LoadIncludeChoice();
        app::IncludeMenu& menu = window.includeMenu();
        QCOMPARE(desktop.calls, std::vector<std::string>{"read setting Include"});
        QCOMPARE(window.windowTitle(), QStringLiteral("Quorvane"));
        QVERIFY(window.runIncludes().empty());
        QStringList captions;
        // Every menu item is checkable and starts unchecked.
        for (QAction* item : menu.menu()->actions()) {
            QVERIFY(item->isCheckable() && !item->isChecked());
            captions << item->text();
        }
        QCOMPARE(captions, (QStringList{"Also read tables", "Also read shapes inside groups",
                                        "Also read diagrams (SmartArt)", "Also read speaker notes",
                                        "Also read hyperlinks", "Also read masters and layouts",
                                        "Also read charts", "Also read embedded objects",
                                        "Also read review comments", "Also read WordArt",
                                        "Also read text in pictures"}));

        // A right click on the Input list brings it up where the pointer is.
        QCOMPARE(window.ListView1->contextMenuPolicy(), Qt::CustomContextMenu);
        // The signal is emitted directly, as a right click would emit it, so the test does not
        // depend on real mouse handling.
        emit window.ListView1->customContextMenuRequested(QPoint(10, 10));
        QVERIFY(menu.menu()->isVisible());
        menu.menu()->hide();

        // Notes is triggered before tables, yet the stored value and the caption list tables
        // first, so they follow a fixed order rather than click order.
        menu.action(IncludedKind::Notes)->trigger();
        menu.action(IncludedKind::Table)->trigger();
        QCOMPARE(desktop.settings["Include"], std::string("tables,notes"));
        QCOMPARE(window.windowTitle(),
                 QStringLiteral("Quorvane \u2014 also reading tables, notes"));
        QCOMPARE(window.runIncludes(), host::IncludedKinds::parse("notes,tables"));
        // Unchecking both kinds stores an empty string, not a missing setting.
        menu.action(IncludedKind::Table)->trigger();
        menu.action(IncludedKind::Notes)->trigger();
        QCOMPARE(desktop.settings["Include"], std::string());
        QCOMPARE(window.windowTitle(), QStringLiteral("Quorvane"));
        QVERIFY(window.runIncludes().empty());
    }

    // The language data is pointed at a path that does not exist. A stored "pictures" is then
    // dropped quietly at load. Choosing it from the menu unchecks it again, saves the value
    // without it, and gives one exclamation message that ends with the package install command.
    void choosingPicturesWithoutTheLanguageDataSaysWhichPackageToInstall() {
        using host::IncludedKind;
        const QByteArray kept = qgetenv("TESSDATA_PREFIX");
        qputenv("TESSDATA_PREFIX", "/nonexistent/tessdata");
        ScriptedDesktop desktop;
        desktop.settings["Include"] = "notes,pictures";
        app::Form1 window(desktop);
        window.SetUpMainWindow();
        window.LoadIncludeChoice();
        // A stored choice from a machine with the data: read here without pictures, quietly.
        QCOMPARE(window.runIncludes(), host::IncludedKinds::parse("notes"));
        QVERIFY(desktop.messages.empty());
        app::IncludeMenu& menu = window.includeMenu();
        menu.action(IncludedKind::Picture)->trigger();
        QVERIFY(!menu.action(IncludedKind::Picture)->isChecked());
        QCOMPARE(window.runIncludes(), host::IncludedKinds::parse("notes"));
        QCOMPARE(desktop.settings["Include"], std::string("notes"));
        QCOMPARE(desktop.messages.size(), std::size_t{1});
        QVERIFY(desktop.messages[0].text.ends_with("apt-get install tesseract-ocr-eng"));
        QCOMPARE(desktop.messages[0].style, services::MessageStyle::OkExclamation);
        // isNull tells an unset variable from one set to empty, so the environment is put back
        // exactly as it was.
        if (kept.isNull()) {
            qunsetenv("TESSDATA_PREFIX");
        } else {
            qputenv("TESSDATA_PREFIX", kept);
        }
    }

    void theStoredChoiceIsTakenAtStartAndAnUnreadableOneCountsAsNone() {
        // Each row gives the stored value, the kinds expected and the caption. The space in
        // "groups, links" is tolerated. "all" expands in the caption. Because "chart" cannot be
        // read, the whole value "tables,chart" counts as none, not just that one word.
        for (const auto& [stored, kinds, caption] :
             std::vector<std::tuple<std::string, std::string, QString>>{
                 {"groups, links", "groups,links", "Quorvane \u2014 also reading groups, links"},
                 {"all", "all",
                  "Quorvane \u2014 also reading tables, groups, diagrams, notes, links, masters, "
                  "charts, objects, comments, wordart"},
                 {"tables,chart", "", "Quorvane"},
                 {"", "", "Quorvane"}}) {
            ScriptedDesktop desktop;
            desktop.settings["Include"] = stored;
            app::Form1 window(desktop);
            window.SetUpMainWindow();
            window.LoadIncludeChoice();
            const host::IncludedKinds expected =
                kinds.empty() ? host::IncludedKinds{} : host::IncludedKinds::parse(kinds);
            QCOMPARE(window.runIncludes(), expected);
            QCOMPARE(window.includeMenu().kinds(), expected);
            QCOMPARE(window.windowTitle(), caption);
            // Reading it stores nothing: an unreadable value stays for the user to see.
            QCOMPARE(desktop.calls, std::vector<std::string>{"read setting Include"});
        }
    }

    void aRunWithEveryKindFindsWhatTheBatchCommandFindsWithIncludeAll() {
        ScriptedDesktop desktop;
        desktop.settings["Include"] = "all";
        app::Form1 window(desktop);
        // Here the choice is loaded without calling SetUpMainWindow, which shows a run takes its
        // kinds from the loaded choice.
        window.LoadIncludeChoice();
        const std::vector<std::string> files = sampleFiles();
        window.inputRows().appendRows(files);
        window.PushButton8->click();
        QCOMPARE(window.resultRows().texts(),
                 batchAddresses(files, {QStringLiteral("--include"), QStringLiteral("all")}));
    }

    // A text file named like a deck comes first and a real sample second. There must be exactly
    // two messages: the error report, then "Done.". Results from the second file must still
    // arrive.
    void aFileThatCannotBeReadIsReportedInTheErrorDialogAndTheRunGoesOn() {
        QTemporaryDir folder;
        const QString notADeck = writeNotADeck(folder);
        QVERIFY(!notADeck.isEmpty());

        ScriptedDesktop desktop;
        app::Form1 window(desktop);
        window.inputRows().appendRows({notADeck.toStdString(), sampleFiles().front()});
        window.PushButton8->click();
        QCOMPARE(desktop.messages.size(), std::size_t{2});
        const auto& report = desktop.messages[0];
        QCOMPARE(report.title, std::string("Application Error"));
        QVERIFY(report.text.starts_with("Cannot read \"" + notADeck.toStdString() + "\": the "));
        QVERIFY(report.style == services::MessageStyle::OkExclamation);
        const std::string tail =
            "\r\nin Tallisk11/7/2013.Powerpoint.DoItByFile at line 106\r\r"
            "Please email screenshot of this message to support@quorvane.example";
        // The ending is compared by hand because the start of the report carries the reader's own
        // error text. QVERIFY2 prints the full report on failure.
        QVERIFY2(report.text.size() > tail.size() &&
                     report.text.compare(report.text.size() - tail.size(), tail.size(), tail) == 0,
                 report.text.c_str());
        QCOMPARE(desktop.messages[1].text, std::string("Done."));
        QVERIFY(window.resultRows().size() > 0);
    }

    void enterAndTheKeypadsEnterPressTheFocusedButton() {
        ScriptedDesktop desktop;
        app::Form1 window(desktop);
        window.show();
        const QRect before = window.PushButton7->geometry();
        window.PushButton7->setFocus();
        // QTRY_COMPARE allows for a button that presses on key release or through a queued event.
        QTest::keyClick(window.PushButton7, Qt::Key_Return);
        QTRY_COMPARE(desktop.messages.size(), std::size_t{1});
        QTest::keyClick(window.PushButton7, Qt::Key_Enter, Qt::KeypadModifier);
        QTRY_COMPARE(desktop.messages.size(), std::size_t{2});
        // Ctrl+Return must not press the button. qWait gives any delayed press time to show up
        // before the count is checked.
        QTest::keyClick(window.PushButton7, Qt::Key_Return, Qt::ControlModifier);
        QTest::qWait(200);
        QCOMPARE(desktop.messages.size(), std::size_t{2});
        QCOMPARE(window.PushButton7->geometry(), before);  // the focus ring moves nothing
    }

    void aSecondStartDuringARunIsRefusedAndTheRunCompletes() {
        ScriptedDesktop desktop;
        app::Form1 window(desktop);
        const std::vector<std::string> files = sampleFiles();
        window.inputRows().appendRows(files);
        bool clicked = false;
        // The handler fires when the first result row arrives, which is during the run, and clicks
        // Start once more. The flag stops it from clicking again on later rows.
        QObject::connect(&window.resultRows(), &QAbstractItemModel::rowsInserted, &window, [&] {
            if (!clicked) {
                clicked = true;
                window.PushButton8->click();
            }
        });
        window.PushButton8->click();
        // The second start is refused with a message. The first run then completes, and its
        // results match the batch tool with no rows duplicated.
        QCOMPARE(desktop.messageTexts(),
                 (std::vector<std::string>{std::string(extract::kAlreadyRunningMessage), "Done."}));
        QCOMPARE(window.resultRows().texts(), batchAddresses(files));
    }

    void closingTheWindowDuringARunEndsItAtOnce() {
        ScriptedDesktop desktop;
        app::Form1 window(desktop);
        window.show();
        std::vector<std::string> files;
        // Forty copies of the samples, so the run is still going when the first row arrives.
        for (int i = 0; i < 40; ++i) {
            const auto samples = sampleFiles();
            files.insert(files.end(), samples.begin(), samples.end());
        }
        window.inputRows().appendRows(files);
        // The window is closed at the first result row.
        QObject::connect(&window.resultRows(), &QAbstractItemModel::rowsInserted, &window,
                         [&] { window.close(); });
        window.PushButton8->click();
        QVERIFY(window.closing());
        QVERIFY(!window.runInProgress());
        // Fewer than the 19 rows that one pass over the samples gives, so the run stopped early.
        QVERIFY(window.resultRows().size() < 19);
        QVERIFY(desktop.messages.empty());  // no "Done." for a closed window
    }

    void theCaptionTellsTheRunsProgressAndAReportsCloseEndsIt() {
        QTemporaryDir folder;
        const QString notADeck = writeNotADeck(folder);
        QVERIFY(!notADeck.isEmpty());
        ScriptedDesktop desktop;
        app::Form1 window(desktop);
        window.SetUpMainWindow();
        window.show();
        const auto files = sampleFiles();
        // The unreadable file is second of three, so its error report appears while the run is on
        // its second file.
        window.inputRows().appendRows({files[0], notADeck.toStdString(), files[1]});
        QStringList captions;
        desktop.onMessage = [&](const auto&) {
            // The hook waits longer than one caption update interval before reading the title.
            // This proves the caption is refreshed while the report box is up.
            QTest::qWait(app::CaptionProgress::kIntervalMs + 50);  // as a user reads the box
            captions << window.windowTitle();
        };
        window.PushButton8->click();
        QCOMPARE(captions, (QStringList{QStringLiteral("Quorvane \u2014 2 of 3 files"),
                                        QStringLiteral("Quorvane")}));  // "Done." comes after
        QCOMPARE(window.windowTitle(), QStringLiteral("Quorvane"));

        // Closed through the window manager while the report is up: the run ends there.
        desktop.messages.clear();
        // This goes through the close path used when a modal box blocks the window, here from
        // inside the error report.
        desktop.onMessage = [&](const auto&) { window.closeWhileBlocked(); };
        window.PushButton8->click();
        QCOMPARE(desktop.messages.size(), std::size_t{1});  // no "Done."
        QVERIFY(!window.runInProgress());
        // Hiding may happen later in the event loop, so it is polled.
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral("Quorvane"));
    }

    // Uses the real desktop object. singleShot(0) runs `look` once the modal box's own event loop
    // has started; it reads the box and then rejects it.
    void theErrorDialogShowsEveryLineEndAsABreakAndFitsTheScreen() {
        services::QtDesktop desktop;
        QString shownText;
        QString shownTitle;
        QRect shownFrame;
        const auto look = [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(box);
            auto* text = box->findChild<QTextEdit*>();
            QVERIFY(text);
            shownText = text->toPlainText();
            shownTitle = box->windowTitle();
            shownFrame = box->frameGeometry();
            box->reject();
        };
        QTimer::singleShot(0, look);
        const std::string report =
            extract::applicationErrorText(extract::location::kClearResults, 100, "Object required");
        QCOMPARE(desktop.titledMessageBox(report, services::MessageStyle::OkExclamation,
                                          extract::kApplicationErrorTitle),
                 services::Answer::Ok);
        QCOMPARE(shownTitle, QStringLiteral("Application Error"));
        // Each "\r\n" and each lone "\r" in the report shows as one line break. The "\r\r" before
        // the last sentence becomes "\n\n".
        QCOMPARE(shownText, QStringLiteral("Object required\nin Tallisk11/7/2013.Form1."
                                           "PushButton9_Click at line 100\n\nPlease email "
                                           "screenshot of this message to "
                                           "support@quorvane.example"));
        // A path of 4,000 characters without a space: the box still fits the screen.
        QTimer::singleShot(0, look);
        const std::string path = "/" + std::string(4000, 'p') + ".pptx";
        QCOMPARE(
            desktop.titledMessageBox("Cannot read \"" + path + "\"", services::MessageStyle::YesNo,
                                     extract::kApplicationTitle),
            services::Answer::No);
        // 14 counts the text "Cannot read \"" (13 characters) plus the closing quote. That shows
        // the long path is shown whole, not cut short.
        QCOMPARE(shownText.size(), qsizetype(path.size() + 14));
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(shownFrame));
    }

    // The first open dialog starts in the home folder. The folder picked there is remembered, so
    // the next dialog from the same desktop object opens in it, even a save dialog. A cancelled
    // save returns an empty string.
    void theFileDialogsOpenWhereTheUserLastWent() {
        QTemporaryDir folder;
        const QString deck = folder.filePath(QStringLiteral("a.pptx"));
        QFile file(deck);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        services::QtDesktop desktop;
        QString opened;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            opened = dialog->directory().absolutePath();
            dialog->setDirectory(folder.path());
            dialog->selectFile(deck);
            // accept is called through invokeMethod, which is how the dialog would receive it from
            // its own button.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QCOMPARE(desktop.openFileNames("Add", {{"All Files (*.*)", "*.*"}}),
                 std::vector<std::string>{deck.toStdString()});
        QCOMPARE(opened, QDir::homePath());
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            opened = dialog->directory().absolutePath();
            dialog->reject();
        });
        QCOMPARE(desktop.saveFileName("Save", {{"Text Files (*.txt)", "*.txt"}}), std::string());
        QCOMPARE(opened, folder.path());
    }

    void settingsAndPointerFilesOfTheRealDesktop() {
        services::QtDesktop desktop;
        // No setting exists yet in the test's own config folder.
        QVERIFY(!desktop.setting("ShowAgain").has_value());
        desktop.setSetting("ShowAgain", "1");
        QCOMPARE(desktop.setting("ShowAgain"), std::optional<std::string>("1"));
        QVERIFY(QFile::exists(config_.filePath(QStringLiteral("Brenhaven/Quorvane.conf"))));
        desktop.setSetting("Include", "tables,notes");
        QCOMPARE(desktop.setting("Include"), std::optional<std::string>("tables,notes"));
        // Written by hand without quotes, the commas make a list in Qt's reading of the file.
        QFile file(config_.filePath(QStringLiteral("Brenhaven/Quorvane.conf")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Written without quotes, "groups, links" is read by QSettings as a list of two strings.
        // The desktop joins them with commas, giving "groups,links".
        file.write("[General]\nShowAgain=1\nInclude=groups, links\n");
        file.close();
        QCOMPARE(desktop.setting("Include"), std::optional<std::string>("groups,links"));

        // A cursor file is an icon file of type 2 that keeps its hot spot in the directory.
        QTemporaryDir folder;
        const QString cursorPath = folder.filePath(QStringLiteral("HAND-M.CUR"));
        QImage hand(32, 32, QImage::Format_ARGB32);
        hand.fill(Qt::black);
        // QImageWriter's "ico" format writes an icon file. The first image's directory entry
        // starts at byte 6. In a cursor file, the fields at bytes 10 and 12 hold the hot spot.
        QVERIFY(QImageWriter(cursorPath, "ico").write(hand));
        QFile cursorFile(cursorPath);
        QVERIFY(cursorFile.open(QIODevice::ReadWrite));
        QByteArray bytes = cursorFile.readAll();
        bytes[2] = 2;    // type: cursor
        bytes[10] = 11;  // hot spot x
        bytes[12] = 3;   // hot spot y
        cursorFile.seek(0);
        cursorFile.write(bytes);
        cursorFile.close();
        const auto cursor = services::readCursorFile(cursorPath);
        QVERIFY(cursor.has_value());
        QCOMPARE(cursor->hotSpot(), QPoint(11, 3));

        QFile garbage(folder.filePath(QStringLiteral("garbage.cur")));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(100, '\x01'));
        garbage.close();
        // A file of repeated 0x01 bytes is not a valid cursor, so nothing is returned rather than
        // a broken cursor.
        QVERIFY(!services::readCursorFile(garbage.fileName()).has_value());
        // A cursor file that does not exist cannot be loaded, and the call reports false.
        QVERIFY(!desktop.loadCustomPointer(
            folder.filePath(QStringLiteral("absent.cur")).toStdString()));
    }

    void theOpenDialogShowsOurFiltersAndMatchesEveryNameUnderAllFiles() {
        services::QtDesktop desktop;
        QStringList shown;
        QStringList matched;
        QString title;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            title = dialog->windowTitle();
            // The filter box is found by its object name in Qt's own widget-based dialog.
            auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(combo);
            for (int i = 0; i < combo->count(); ++i) {
                shown << combo->itemText(i);
            }
            // nameFilters shows how each filter will match. "*.p*" gains an upper-case form, so
            // names match whatever their case.
            matched = dialog->nameFilters();
            QMetaObject::invokeMethod(dialog, "reject");
        });
        const auto picks = desktop.openFileNames(
            "Add File(s)", {{"PowerPoint Files (*.p*)", "*.p*"}, {"All Files (*.*)", "*.*"}});
        QVERIFY(picks.empty());
        QCOMPARE(title, QStringLiteral("Add File(s)"));
        QCOMPARE(shown, (QStringList{QStringLiteral("PowerPoint Files (*.p*)"),
                                     QStringLiteral("All Files (*.*)")}));
        // Matched as "*": names without a dot show under "All Files (*.*)" too.
        QCOMPARE(matched, (QStringList{QStringLiteral("PowerPoint Files (*.p*) (*.p* *.P*)"),
                                       QStringLiteral("All Files (*.*) (*)")}));
    }

  private:
    // A temporary folder removed together with the test object, after every test has run.
    QTemporaryDir config_;
};

// Builds the application object, runs each private slot in order, and compiles the slot table
// through the moc include.
QTEST_MAIN(Form1Test)
#include "form1_test.moc"
