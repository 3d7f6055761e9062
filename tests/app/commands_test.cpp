// The commands that fill the Input list and take the results out, with scripted dialogs, and
// drops, keys and double-clicks sent to the real lists.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include "app/form1.h"
#include "tests/app/scripted_desktop.h"

using namespace quorvane;
using quorvane::testing::ScriptedDesktop;

namespace {

using Rows = std::vector<std::string>;

// Makes any missing parent folders first, so callers can name nested paths such as "A/B/D/d1"
// directly. A failed QVERIFY here records the failure and returns from this helper only, so the
// calling test keeps running.
void writeFile(const QString& path, const QByteArray& bytes = "x") {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Returns the marker "<missing>" instead of an empty array when the file cannot be opened. That
// way a test expecting an empty saved file fails if the file was never written, rather than
// passing by accident.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// toStdString gives UTF-8, the same form the window's rows and the scripted desktop's records use,
// so paths compare directly against them.
std::string str(const QString& text) {
    return text.toStdString();
}

// Sends only a drag-enter event, never a drop, so it checks whether the list would take the
// offered data without adding anything. The point (5,5) lies inside the viewport.
void dragOver(QWidget* list, QMimeData& data, bool expectAccepted) {
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list, &enter);
    QCOMPARE(enter.isAccepted(), expectAccepted);
}

}  // namespace

class CommandsTest : public QObject {
    Q_OBJECT

  private slots:
    // The Input list keeps both pick order and duplicates: one.pptx is picked twice and appears
    // twice. An empty pick list stands for a cancelled dialog and must add nothing and raise no
    // message.
    void theOpenDialogAddsEachPickAsItsFullPath() {
        ScriptedDesktop desktop;
        app::Form1 window(desktop);
        desktop.picks = {"/d/one.pptx"};
        window.PushButton3->click();
        desktop.picks = {"/d/a.pptx", "/d/b.ppt", "/d/one.pptx"};
        window.PushButton3->click();
        desktop.picks = {"/r.pptx", "/s.pptx"};  // the root folder: no doubled separator
        window.PushButton3->click();
        desktop.picks = {"/x/a/1.pptx", "/x/b/2.pptx"};  // from two folders
        window.PushButton3->click();
        desktop.picks = {};  // cancelled
        window.PushButton3->click();
        QCOMPARE(window.inputRows().texts(),
                 (Rows{"/d/one.pptx", "/d/a.pptx", "/d/b.ppt", "/d/one.pptx", "/r.pptx", "/s.pptx",
                       "/x/a/1.pptx", "/x/b/2.pptx"}));
        // The first recorded call is the open dialog with its title. The dialog is opened once per
        // click, so front() is the first of the five.
        QCOMPARE(desktop.calls.front(),
                 std::string("open dialog Add File(s) - Use Ctrl & Shift to select multiple "
                             "files"));
        // Filters are recorded as "label|pattern" in the order the dialog offers them, so this
        // also fixes which filter comes first.
        QCOMPARE(desktop.filterTexts(),
                 (Rows{"PowerPoint Files (*.p*)|*.p*", "All Files (*.*)|*.*",
                       "OpenDocument Presentations (*.odp *.otp)|*.odp *.otp"}));
        QVERIFY(desktop.messages.empty());
    }

    // Each step named in `failing` throws inside the scripted desktop. Each throw must give
    // exactly one message naming the handler and the step, in the same order as the clicks. The
    // pointer must end at Default and nothing may reach the Input list.
    void aFailingStepOfTheAddCommandsIsReportedAtItsNumber() {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("plain")));
        ScriptedDesktop desktop;
        app::Form1 window(desktop);
        desktop.failing = "open dialog";
        window.PushButton3->click();
        desktop.failing = "input";
        window.PushButton6->click();
        // The extension prompt now answers, so the next click gets as far as the folder dialog,
        // which is the step made to fail.
        desktop.inputAnswer = "*";
        desktop.failing = "folder dialog";
        window.PushButton6->click();
        // No step fails any more: the folder given is a plain file, so the failure comes from the
        // walk itself.
        desktop.failing.clear();
        desktop.folderAnswer = str(dir.filePath(QStringLiteral("plain")));  // no folder: the walk
        window.PushButton6->click();
        const std::vector<std::string> expected = {
            "PushButton3_Click at line 108", "PushButton6_Click at line 100",
            "PushButton6_Click at line 104", "PushButton6_Click at line 112"};
        // Sizes are compared first so the indexed loop below cannot read past the end of messages.
        QCOMPARE(desktop.messages.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // find is used rather than equality because the message holds more than the location.
            // QVERIFY2 prints the real text when it is missing.
            QVERIFY2(desktop.messages[i].text.find(expected[i]) != std::string::npos,
                     desktop.messages[i].text.c_str());
        }
        QCOMPARE(desktop.pointers.back(), app::PointerMode::Default);
        QVERIFY(window.inputRows().texts().empty());
    }

    // Neither "~lock" nor anything under ".hidden" is expected, so names starting with "~" and
    // hidden folders are left out. Depth order is traced here: a1 at depth 0, then B/b1, C/c1.PPT
    // and C/notes.txt at depth 1, then B/D/d1 at depth 2.
    void theFolderScanAddsTheTreeBreadthFirst() {
        QTemporaryDir tree;
        for (const char* file : {"A/a1", "A/~lock", "A/B/b1", "A/B/D/d1", "A/C/c1.PPT",
                                 "A/.hidden/h1", "A/C/notes.txt"}) {
            writeFile(tree.filePath(QString::fromLatin1(file)));
        }
        const std::string top = str(tree.filePath(QStringLiteral("A")));
        ScriptedDesktop desktop;
        app::Form1 window(desktop);
        desktop.inputAnswer = "*";
        desktop.folderAnswer = top;
        window.PushButton6->click();
        QCOMPARE(window.inputRows().texts(), (Rows{top + "/a1", top + "/B/b1", top + "/C/c1.PPT",
                                                   top + "/C/notes.txt", top + "/B/D/d1"}));
        // The prompt is compared byte for byte, including its two carriage returns and the default
        // answer in brackets.
        QCOMPARE(desktop.calls[0],
                 std::string("input Enter file extension to load:\r\r(* for all files, txt for "
                             "all txt files, doc for all doc files, etc.) [*]"));
        QCOMPARE(desktop.calls[1], std::string("folder dialog Please select folder:"));
        // Exactly two pointer changes: the hourglass is set once for the whole walk and restored
        // once at the end.
        QCOMPARE(desktop.pointers, (std::vector<app::PointerMode>{app::PointerMode::Hourglass,
                                                                  app::PointerMode::Default}));

        window.PushButton5->click();  // clears the Input list
        desktop.inputAnswer = "ppt";  // matched without regard to case
        window.PushButton6->click();
        // "ppt" matches only c1.PPT. notes.txt and the files without an extension are all dropped.
        QCOMPARE(window.inputRows().texts(), Rows{top + "/C/c1.PPT"});

        desktop.calls.clear();
        desktop.inputAnswer = "";  // cancelled: no folder is asked for
        window.PushButton6->click();
        // Only the extension prompt was recorded, which shows an empty answer stops the command
        // before the folder dialog.
        QCOMPARE(desktop.calls.size(), std::size_t{1});
        QVERIFY(desktop.messages.empty());
    }

    // The first click uses the scripted default answer, Yes. The second answers No. Both clicks
    // add a.pptx and b.ppt sorted by name. c.odp is never added because it sits in a subfolder, so
    // the sample folder is not walked recursively.
    void theSamplesAreAddedAndTheirFolderOpenedOnYes() {
        QTemporaryDir program;
        writeFile(program.filePath(QStringLiteral("Samples/b.ppt")));
        writeFile(program.filePath(QStringLiteral("Samples/a.pptx")));
        writeFile(program.filePath(QStringLiteral("Samples/sub/c.odp")));
        ScriptedDesktop desktop;
        app::Form1 window(desktop, program.path());
        window.PushButton10->click();
        desktop.answerYes = false;
        window.PushButton10->click();
        const std::string samples = str(program.path()) + "/Samples/";
        QCOMPARE(window.inputRows().texts(), (Rows{samples + "a.pptx", samples + "b.ppt",
                                                   samples + "a.pptx", samples + "b.ppt"}));
        // The folder is opened exactly once, only for the click answered Yes.
        QCOMPARE(std::count(desktop.calls.begin(), desktop.calls.end(), "open folder " + samples),
                 1);
        // The question is a Yes/No message, and it is the first message, so it comes before any
        // other report.
        QVERIFY(desktop.messages[0].style == services::MessageStyle::YesNo);

        // No sample folder: nothing added, the question still asked, no error.
        ScriptedDesktop bare;
        // A program folder that does not exist, so there is no Samples folder under it.
        app::Form1 empty(bare, program.filePath(QStringLiteral("nowhere")));
        empty.PushButton10->click();
        QCOMPARE(empty.inputRows().size(), std::size_t{0});
        // The one message is the question itself, with no error report alongside it.
        QCOMPARE(bare.messages.size(), std::size_t{1});
    }

    // Three URLs are dropped: a file, a path that does not exist, and a folder. The readable ones
    // are added in drop order, with the folder's contents walked in place. The missing one gives
    // one error message and does not stop the rest.
    void dropsTakeLocalFilesAndFoldersInOrderAndTellWhatCannotBeRead() {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("folder/x.pptx")));
        writeFile(dir.filePath(QStringLiteral("folder/sub/y.txt")));
        writeFile(dir.filePath(QStringLiteral("~single.pptx")));
        ScriptedDesktop desktop;
        app::Form1 window(desktop);
        window.show();

        QMimeData text;
        text.setText(QStringLiteral("not files"));
        // Text without URLs is refused at drag-enter.
        dragOver(window.ListView1->viewport(), text, false);

        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(dir.filePath(QStringLiteral("~single.pptx"))),
                       QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.pptx"))),
                       QUrl::fromLocalFile(dir.filePath(QStringLiteral("folder")))});
        // Local file URLs are accepted even though one of them no longer exists. The check for
        // readability happens at the drop.
        dragOver(window.ListView1->viewport(), files, true);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.ListView1->viewport(), &drop);
        // QTRY_COMPARE polls the event loop until its timeout, so the check also holds if the drop
        // is handled after control returns to the loop.
        QTRY_COMPARE(window.inputRows().size(), std::size_t{3});
        QCOMPARE(window.inputRows().texts(),
                 (Rows{str(dir.filePath(QStringLiteral("~single.pptx"))),
                       str(dir.filePath(QStringLiteral("folder/x.pptx"))),
                       str(dir.filePath(QStringLiteral("folder/sub/y.txt")))}));
        QCOMPARE(desktop.messages.size(), std::size_t{1});
        QCOMPARE(desktop.messages[0].title, std::string("Application Error"));
        QVERIFY(desktop.messages[0].text.find(
                    "gone.pptx cannot be found or read.\r\nin Tallisk11/7/2013.Form1."
                    "ListView1_OLEDragDrop at line 100") != std::string::npos);
        // Only the Input list takes drops; the results list refuses them.
        QVERIFY(!window.ListView2->acceptDrops());
    }

    void deleteAndDoubleClickRemoveOnlyTheSelectedRow() {
        ScriptedDesktop desktop;
        app::Form1 window(desktop);
        window.show();
        window.inputRows().appendRows({"/a", "/b", "/c"});
        window.resultRows().appendRows({"x@example.com", "y@example.com"});
        // With no current row, Delete changes nothing; the row count check further on shows that.
        QTest::keyClick(window.ListView1, Qt::Key_Delete);  // nothing selected
        window.ListView1->setCurrentIndex(window.inputRows().index(1));
        // Keys other than Delete leave the rows alone, even with a row selected.
        QTest::keyClick(window.ListView1, Qt::Key_A);
        QCOMPARE(window.inputRows().size(), std::size_t{3});
        QTest::keyClick(window.ListView1, Qt::Key_Delete);
        QCOMPARE(window.inputRows().texts(), (Rows{"/a", "/c"}));

        // A double-click on the row at index 0 removes it, leaving only "/c".
        window.ListView1->setCurrentIndex(window.inputRows().index(0));
        QTest::mouseDClick(window.ListView1->viewport(), Qt::LeftButton, Qt::NoModifier,
                           window.ListView1->visualRect(window.inputRows().index(0)).center());
        QCOMPARE(window.inputRows().texts(), Rows{"/c"});

        // Delete works the same way on the results list, removing only its current row.
        window.ListView2->setCurrentIndex(window.resultRows().index(0));
        QTest::keyClick(window.ListView2, Qt::Key_Delete);
        QCOMPARE(window.resultRows().texts(), Rows{"y@example.com"});

        // This button clears the results only; the one remaining Input row stays.
        window.PushButton9->click();
        QCOMPARE(window.resultRows().size(), std::size_t{0});
        QCOMPARE(window.inputRows().size(), std::size_t{1});
        QVERIFY(desktop.messages.empty());
    }

    void savesWriteExactBytesAndReplaceOnlyWhatTheUserAgreedTo() {
        QTemporaryDir dir;
        const QString text = dir.filePath(QStringLiteral("results.txt"));
        const QString line = dir.filePath(QStringLiteral("results.csv"));
        ScriptedDesktop desktop;
        app::Form1 window(desktop);

        // An empty list still saves: 0 bytes as text, CR LF alone as one line.
        desktop.saveAnswer = str(text);
        window.PushButton1->click();
        // A new file gives the dialog call and one pointer change and restore, with no overwrite
        // question in between.
        QCOMPARE(desktop.calls, (Rows{"save dialog Save", "pointer 11", "pointer 0"}));
        QCOMPARE(desktop.filterTexts(), (Rows{"Text Files (*.txt)|*.txt", "All Files (*.*)|*.*"}));
        desktop.saveAnswer = str(line);
        window.PushButton2->click();
        QCOMPARE(readFile(text), QByteArray());
        QCOMPARE(readFile(line), QByteArray("\r\n"));
        QVERIFY(desktop.messages.empty());  // new files: nothing asked

        window.resultRows().appendRows({"ann@x.org", "bob@y.org", "cy@z.org"});
        // Answering No to the overwrite question leaves the earlier file exactly as it was, a lone
        // CR LF.
        desktop.answerYes = false;
        window.PushButton2->click();
        QCOMPARE(readFile(line), QByteArray("\r\n"));
        QCOMPARE(desktop.messages.back().text,
                 "Are you sure you wish to overwrite " + str(line) + " ?");
        QCOMPARE(desktop.messages.back().style, app::MessageStyle::YesNo);
        QCOMPARE(desktop.messages.back().title, std::string("Quorvane"));

        // The list as it was when the command started is saved, whatever happens meanwhile.
        desktop.answerYes = true;
        // The results are cleared from inside the overwrite question. That is after the command
        // has started but before it writes, so what gets written is the list taken at the start.
        desktop.onMessage = [&](const auto&) { window.PushButton9->click(); };
        window.PushButton2->click();
        QCOMPARE(readFile(line), QByteArray("ann@x.org,bob@y.org,cy@z.org,\r\n"));
        // The list was cleared during the last save, so it now holds only these two rows.
        window.resultRows().appendRows({"ann@x.org", "bob@y.org"});
        desktop.saveAnswer = str(text);
        window.PushButton1->click();
        // Text form: each row is followed by CR LF. The hook clears the list again during this
        // overwrite question, but the two captured rows are still written.
        QCOMPARE(readFile(text), QByteArray("ann@x.org\r\nbob@y.org\r\n"));
        // Only the two target files remain in the folder, so nothing written along the way is left
        // behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);  // no temporary file left
        desktop.onMessage = {};

        // Files of several megabytes are written in pieces: every byte once, in order.
        window.PushButton9->click();
        std::vector<std::string> many;
        QByteArray manyText;
        QByteArray manyLine;
        // The text form comes to 2,488,890 bytes: 100,000 addresses of 19 to 23 characters
        // (2,288,890 in all) plus two bytes for each CR LF.
        for (int i = 0; i < 100000; ++i) {
            many.push_back("person" + std::to_string(i) + "@example.org");
            manyText += QByteArray::fromStdString(many.back()) + "\r\n";
            manyLine += QByteArray::fromStdString(many.back()) + ",";
        }
        window.resultRows().appendRows(many);
        desktop.saveAnswer = str(text);
        window.PushButton1->click();
        desktop.saveAnswer = str(line);
        window.PushButton2->click();
        QCOMPARE(readFile(text), manyText);
        QCOMPARE(readFile(line), manyLine + "\r\n");

        // A file that cannot be created is reported once, and the pointer comes back.
        desktop.messages.clear();
        desktop.pointers.clear();
        window.resultRows().appendRows({"a@b.org", "c@d.org"});
        // The parent folder "missing" is never created, so the target cannot be opened for
        // writing.
        desktop.saveAnswer = str(dir.filePath(QStringLiteral("missing/results.txt")));
        window.PushButton1->click();
        QCOMPARE(desktop.messages.size(), std::size_t{1});
        QVERIFY(desktop.messages[0].text.find("PushButton1_Click at line 130") !=
                std::string::npos);
        QCOMPARE(desktop.pointers.back(), app::PointerMode::Default);
    }

    // The window is closed from inside the overwrite question, so the save is interrupted before
    // it writes. The old file must keep its bytes.
    void closingTheWindowDuringASaveLeavesTheOldFileAndNoTemporaryOne() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("results.txt"));
        writeFile(target, "old\r\n");
        ScriptedDesktop desktop;
        app::Form1 window(desktop);
        window.show();
        window.resultRows().appendRows({"ann@x.org", "bob@y.org"});
        desktop.saveAnswer = str(target);
        desktop.onMessage = [&](const auto&) { window.close(); };  // while asked to overwrite
        window.PushButton1->click();
        QVERIFY(window.closing());
        QCOMPARE(readFile(target), QByteArray("old\r\n"));
        // QDir::Hidden is included so that a dot-named temporary file would also show up and fail
        // the comparison.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("results.txt")});
    }

    void copyPutsEveryRowOnTheClipboardAndConfirmsOnlyWhenItWorked() {
        ScriptedDesktop desktop;
        app::Form1 window(desktop);
        const std::string confirmation =
            "Results have been copied to the clipboard.\r\rClick a text area where you normally "
            "type and press Ctrl+V to paste the clipboard.";
        desktop.clipboard = "copied before";  // an empty list leaves it, and still confirms
        window.PushButton4->click();
        QCOMPARE(desktop.clipboard, std::optional<std::string>("copied before"));
        QCOMPARE(desktop.messages.back().style, app::MessageStyle::Ok);
        QCOMPARE(desktop.messages.back().title, std::string("Quorvane"));
        window.resultRows().appendRows({"ann@x.org", "bob.brown@y.org"});
        window.PushButton4->click();
        // The clipboard gets each row followed by CR LF.
        QCOMPARE(desktop.clipboard, std::optional<std::string>("ann@x.org\r\nbob.brown@y.org\r\n"));
        QCOMPARE(desktop.messageTexts(), (Rows{confirmation, confirmation}));

        // When the clipboard fails, the third message is an error report instead of the
        // confirmation.
        desktop.clipboardWorks = false;
        window.PushButton4->click();
        QCOMPARE(desktop.messages.size(), std::size_t{3});
        QCOMPARE(desktop.messages[2].title, std::string("Application Error"));
    }
};

// QTEST_MAIN supplies main and builds the application object that widgets need. The moc include
// compiles the slot table for the class defined in this file.
QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
