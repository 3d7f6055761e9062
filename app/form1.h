#pragma once
// The main window: the Input list and the Results list, the ten command buttons in their fixed
// places, the window's one pointer mode with its rules, and the command handlers. Everything it
// asks of the desktop (message boxes, the pointer, settings) goes through the Desktop it is given.

#include <QElapsedTimer>
#include <QPushButton>
#include <QTableView>
#include <QWidget>
#include <array>
#include <memory>

#include "app/caption_progress.h"
#include "app/include_menu.h"
#include "app/row_list_model.h"
#include "extract/application_error.h"
#include "extract/guarded_handler.h"
#include "extract/seen_addresses.h"
#include "extract/user_interface.h"
#include "services/desktop.h"

namespace quorvane::app {

class WindowRun;
using extract::Answer;
using extract::MessageStyle;
using extract::PointerMode;

// The window's client size and control places are given in twips, 15 to a pixel at 96 dpi.
constexpr int twipsToPixels(int twips) {
    return (twips + 7) / 15;
}

// The steps at which adding a folder's tree reports: the walk through its subfolders, the listing
// of each folder's files, and the adding of the rows.
struct FolderTreeSteps {
    int walk;
    int list;
    int add;
};

class Form1 : public QWidget,
              private extract::UserInterface,
              private extract::ErrorReporter,
              private extract::RunProgress {
  public:
    // The program folder holds the optional files, among them the sample decks.
    explicit Form1(services::Desktop& desktop, QString programFolder = QString(),
                   QWidget* parent = nullptr);
    ~Form1() override;

    // SetUpMainWindow: caption, icon, and the one column of each list.
    void SetUpMainWindow();
    // The kinds of text read besides the text frames, as last chosen in the Input list's
    // context menu; read at start-up, after SetUpMainWindow.
    void LoadIncludeChoice();

    // The window's pointer mode, shown over the whole window.
    PointerMode pointerMode() const { return pointerMode_; }
    void setPointer(PointerMode mode) override;

    // The command handlers.
    void PushButton1_Click();   // Save Results As Text File
    void PushButton2_Click();   // Save As Comma Delimited Text File
    void PushButton3_Click();   // Add PowerPoint File(s)
    void PushButton4_Click();   // Copy Results To Clipboard
    void PushButton5_Click();   // Clear List (input)
    void PushButton6_Click();   // Add All PowerPnt File(s) In Folder
    void PushButton7_Click();   // Help
    void PushButton8_Click();   // Start Extracting
    void PushButton9_Click();   // Clear List (results)
    void PushButton10_Click();  // Load Sample/Example Files
    // Files and folders dropped on the Input list, in the order delivered.
    void ListView1_OLEDragDrop(const std::vector<std::string>& paths);

    // The one way rows enter the Input list: each path as given, at the end. Several paths are
    // appended as one change, which the list draws at once.
    void AddInputFile(const std::string& path);
    void AddInputFiles(std::vector<std::string> paths);

    bool runInProgress() const;
    // The Input list's context menu, and what the next run reads besides the text frames.
    IncludeMenu& includeMenu() { return *includeMenu_; }
    host::IncludedKinds runIncludes() const;
    // Whether the window was closed while a handler was working: the handler ends at its next
    // pass through the event loop.
    bool closing() const { return closing_; }
    // A close asked for while a modal box or dialog blocks the window (the window manager's close
    // button): the box goes at once as if OK, No or Cancel were pressed, the command in progress
    // ends at its next pass, and so does the program.
    void closeWhileBlocked();

    RowListModel& inputRows() { return inputs_; }
    RowListModel& resultRows() { return results_; }
    QTableView* ListView1 = nullptr;  // Input list
    QTableView* ListView2 = nullptr;  // Results list
    QPushButton* PushButton1 = nullptr;
    QPushButton* PushButton2 = nullptr;
    QPushButton* PushButton3 = nullptr;
    QPushButton* PushButton4 = nullptr;
    QPushButton* PushButton5 = nullptr;
    QPushButton* PushButton6 = nullptr;
    QPushButton* PushButton7 = nullptr;
    QPushButton* PushButton8 = nullptr;
    QPushButton* PushButton9 = nullptr;
    QPushButton* PushButton10 = nullptr;

    // Lets pending events be handled once; throws extract::HandlerAbandoned once the window is
    // closing, so the handler in progress ends instead of working for a closed window.
    void pumpEvents();
    // The same, at most every few milliseconds: for loops over many rows or folders, where a pass
    // per item would cost more than the work.
    void paceEvents();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Draws a ring around the control that has the keyboard, on the window's background between
    // the controls, so it shows on the white form without moving anything.
    void paintEvent(QPaintEvent* event) override;

  private:
    QPushButton* makeButton(const char* caption, int left, int top, int width);
    QTableView* makeList(RowListModel& model, const char* tooltip, int top);
    void setTabOrderOfControls();
    void connectCommands();
    bool listEvent(QTableView* list, QEvent* event);
    void removeSelectedRow(QTableView* list, RowListModel& rows);
    enum class SaveForm { LinePerAddress, CommaDelimited };
    void saveResults(SaveForm form);
    // Files of a folder's tree matching a pattern, appended as they are found in batches; the
    // folders that could not be read are reported once in all, at the given step.
    void addFolderTree(extract::GuardedHandler& guard, const std::string& folder,
                       const std::string& pattern, FolderTreeSteps steps);
    // The box shown, then the handler's end when the window was closed meanwhile.
    void endIfClosedDuringBox() const;

    void reading(std::size_t row, std::size_t rows) override;
    void over() override;

    extract::Answer messageBox(std::string_view text, extract::MessageStyle style) override;
    void showApplicationError(std::string_view location, int step,
                              std::string_view description) override;

    services::Desktop& desktop_;
    QString programFolder_;
    QElapsedTimer sincePass_;
    RowListModel inputs_;
    RowListModel results_;
    PointerMode pointerMode_ = PointerMode::Default;
    extract::SeenAddressesSlot seen_;
    std::unique_ptr<WindowRun> run_;
    std::unique_ptr<IncludeMenu> includeMenu_;
    CaptionProgress progress_;
    QWidget* focusRing_ = nullptr;  // the control the ring is drawn around
    // The application's focus changes, followed while the window lives: cut when it goes, since
    // focus still moves while its child widgets are destroyed after its own members.
    QMetaObject::Connection focusFollower_;
    bool closing_ = false;
};

}  // namespace quorvane::app
