// The commands that fill and empty the Input list: the open dialog, the folder scan, the samples,
// dropped files and folders, removing a row, and clearing either list.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <stdexcept>

#include "app/command_steps.h"
#include "app/form1.h"
#include "inputs/dialog_selection.h"
#include "inputs/input_files.h"

namespace quorvane::app {
namespace {

using extract::GuardedHandler;

// The location this drop handler's guard reports under, given as text where the other commands use
// the named locations of extract::location.
constexpr char kDropLocation[] = "in Tallisk11/7/2013.Form1.ListView1_OLEDragDrop ";
constexpr char kAddFilesTitle[] = "Add File(s) - Use Ctrl & Shift to select multiple files";
constexpr char kExtensionPrompt[] =
    "Enter file extension to load:\r\r(* for all files, txt for all txt files, doc for all doc "
    "files, etc.)";
constexpr char kSamplesQuestion[] =
    "Would you like this software to open the folder where these sample files are stored (so "
    "that you can view them before working with them)?";
// Rows go to the list in batches the view draws quickly, with a pass of the event loop between.
constexpr std::size_t kRowBatch = 10000;

// What went wrong with the folders of one command, told in one report.
class UnreadableFolders {
  public:
    // Counts every folder, but keeps text only for the first kNamed, so a walk that meets
    // thousands of unreadable folders still gives a short report.
    void add(const std::string& folder, const std::string& why) {
        if (told_.size() < kNamed) {
            told_.push_back(folder + " (" + why + ")");
        }
        ++count_;
    }
    bool empty() const { return count_ == 0; }
    // Seven failures give "7 folders could not be read: ", then the five named folders separated
    // by commas, then ", and 2 more." One failure gives the singular opening and its single entry.
    std::string description() const {
        std::string text = count_ == 1 ? "A folder could not be read: "
                                       : std::to_string(count_) + " folders could not be read: ";
        for (std::size_t i = 0; i < told_.size(); ++i) {
            text += (i == 0 ? "" : ", ") + told_[i];
        }
        if (count_ > told_.size()) {
            text += ", and " + std::to_string(count_ - told_.size()) + " more";
        }
        return text + ".";
    }

  private:
    // The most folders one report names by path; any beyond this are only counted.
    static constexpr std::size_t kNamed = 5;
    std::vector<std::string> told_;
    std::size_t count_ = 0;
};

// Keeps only URLs to local files and turns each into file-name bytes with QFile::encodeName, which
// the drop handler turns back with QFile::decodeName. Remote URLs are skipped, and an empty result
// makes listEvent refuse the drag.
std::vector<std::string> localPathsOf(const QMimeData& data) {
    std::vector<std::string> paths;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile()) {
            paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
        }
    }
    return paths;
}

}  // namespace

// One row through the model's single-row append, which announces rows to the view at most once
// every kShowIntervalMs.
void Form1::AddInputFile(const std::string& path) {
    inputs_.append(path);
}

// Moves the paths into batches of kRowBatch rows, each added by one appendRows call. With 25000
// paths, the batches hold 10000, 10000 and 5000 rows, with two calls to paceEvents between them.
// An empty vector adds nothing.
void Form1::AddInputFiles(std::vector<std::string> paths) {
    for (std::size_t start = 0; start < paths.size(); start += kRowBatch) {
        if (start > 0) {
            paceEvents();
        }
        const std::size_t end = std::min(paths.size(), start + kRowBatch);
        inputs_.appendRows(std::vector<std::string>(
            std::make_move_iterator(paths.begin() + static_cast<long>(start)),
            std::make_move_iterator(paths.begin() + static_cast<long>(end))));
    }
}

// Each stage runs as a guarded step under its own step number. The dialog gives back one string
// that inputs::pathsOfDialogFileName splits into paths.
void Form1::PushButton3_Click() {
    using namespace add_files_step;
    GuardedHandler guard(extract::location::kAddFiles, *this);
    std::string fileName;
    guard.step(kShowOpen, [&] {
        fileName = inputs::dialogFileName(desktop_.openFileNames(
            kAddFilesTitle, {{"PowerPoint Files (*.p*)", "*.p*"},
                             {"All Files (*.*)", "*.*"},
                             {"OpenDocument Presentations (*.odp *.otp)", "*.odp *.otp"}}));
    });
    if (fileName.empty()) {
        return;  // cancelled
    }
    std::vector<std::string> paths;
    guard.step(kSplit, [&] { paths = inputs::pathsOfDialogFileName(fileName); });
    // The step number records whether one file or several were picked, so a failure is reported
    // under the step that matches the choice.
    guard.step(paths.size() == 1 ? kAddOne : kAddPicked, [&] { AddInputFiles(std::move(paths)); });
}

// Collects the files under folder that match pattern, shows the folder and file counts in the
// caption during the walk, and then adds the files. Read failures arrive through callbacks rather
// than exceptions, so the files that could be read are added before the single report is thrown.
void Form1::addFolderTree(GuardedHandler& guard, const std::string& folder,
                          const std::string& pattern, FolderTreeSteps steps) {
    // Every folder that could not be read goes into one report, at the earliest step that met
    // one: the walk through the subfolders comes before the listing of the files.
    UnreadableFolders unreadable;
    // 0 means no failure is recorded yet; a smaller step number counts as earlier.
    int failedStep = 0;
    const auto failedAt = [&](int step) {
        return [&unreadable, &failedStep, step](const std::string& path, const std::string& why) {
            unreadable.add(path, why);
            if (failedStep == 0 || step < failedStep) {
                failedStep = step;
            }
        };
    };
    // Kept until the function returns, across the walk and the adding of rows.
    const CaptionProgressScope shown(progress_);
    std::vector<std::string> files;
    guard.step(steps.walk, [&] {
        files = inputs::folderTreeFiles(
            folder, pattern,
            {failedAt(steps.walk), failedAt(steps.list), [this] { paceEvents(); },
             [this](std::size_t folders, std::size_t found) {
                 progress_.show(countText(folders) + QStringLiteral(" folders, ") +
                                countText(found) + QStringLiteral(" files found"));
             }});
    });
    guard.step(steps.add, [&] { AddInputFiles(std::move(files)); });
    if (!unreadable.empty()) {
        // Thrown inside a step so the guard reports every unreadable folder as one message, under
        // the recorded step.
        guard.step(failedStep, [&] { throw std::runtime_error(unreadable.description()); });
    }
}

// Stops quietly if the extension or the folder comes back empty. With "txt" the pattern becomes
// "*.txt", and the offered default "*" gives "*.*".
void Form1::PushButton6_Click() {
    using namespace add_folder_step;
    GuardedHandler guard(extract::location::kAddFolder, *this);
    std::string extension;
    guard.step(kAskExtension, [&] { extension = desktop_.inputBox(kExtensionPrompt, "*"); });
    if (extension.empty()) {
        return;
    }
    std::string folder;
    guard.step(kPickFolder, [&] { folder = desktop_.pickFolder("Please select folder:"); });
    if (folder.empty()) {
        return;
    }
    // The pointer is set back only after addFolderTree has added the rows and reported any
    // unreadable folders.
    guard.step(kHourglass, [&] { setPointer(PointerMode::Hourglass); });
    addFolderTree(guard, folder, "*." + extension, {kWalk, kListFiles, kAddFile});
    guard.step(kDefaultPointer, [&] { setPointer(PointerMode::Default); });
}

// Lists the Samples folder under the program folder and joins each name to that folder's path. The
// answer starts at No, so if the question step fails, no folder is opened.
void Form1::PushButton10_Click() {
    using namespace samples_step;
    GuardedHandler guard(extract::location::kLoadSamples, *this);
    const std::string samples = programFolder_.toStdString() + "/Samples";
    std::vector<std::string> names;
    guard.step(kList, [&] { names = inputs::ListFolderFiles(samples, "*.*"); });
    guard.step(kAdd, [&] {
        std::vector<std::string> paths;
        for (const auto& name : names) {
            paths.push_back(samples + "/" + name);
        }
        AddInputFiles(std::move(paths));
    });
    Answer answer = Answer::No;
    guard.step(kAsk, [&] { answer = messageBox(kSamplesQuestion, MessageStyle::YesNo); });
    if (answer == Answer::Yes) {
        guard.step(kOpenFolder, [&] { desktop_.openFolder(samples + "/"); });
    }
}

// Each dropped path is handled on its own. A missing path is reported and skipped, a folder that
// is not hidden is walked with "*.*", and anything else becomes one row.
void Form1::ListView1_OLEDragDrop(const std::vector<std::string>& paths) {
    using namespace drop_step;
    GuardedHandler guard(kDropLocation, *this);
    for (const auto& path : paths) {
        bool isFolder = false;
        // A path that cannot be read is told and left out; the drop goes on with the next one.
        if (!guard.step(kExamine, [&] {
                const QFileInfo info(QFile::decodeName(path.c_str()));
                if (!info.exists()) {
                    throw std::runtime_error("The dropped item " + path +
                                             " cannot be found or read.");
                }
                // A hidden folder is taken as a single row, as the listing never shows it.
                isFolder = info.isDir() && !info.fileName().startsWith(QLatin1Char('.'));
            })) {
            continue;
        }
        if (isFolder) {
            // The walk and the listing share kWalk, so every unreadable folder in a drop is
            // reported under that one step.
            addFolderTree(guard, path, "*.*", {kWalk, kWalk, kAddFile});
        } else {
            guard.step(kAddFile, [&] { AddInputFile(path); });
        }
    }
}

// The model's reset also frees the rows' memory; an empty list is simply reset again.
void Form1::PushButton5_Click() {
    GuardedHandler guard(extract::location::kClearInputs, *this);
    guard.step(kOnlyStep, [&] { inputs_.clear(); });
}

// Same as clearing the inputs, applied to the Results list.
void Form1::PushButton9_Click() {
    GuardedHandler guard(extract::location::kClearResults, *this);
    guard.step(kOnlyStep, [&] { results_.clear(); });
}

void Form1::removeSelectedRow(QTableView* list, RowListModel& rows) {
    // Nothing selected, nothing removed, nothing said.
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    if (!selected.isEmpty()) {
        // Only the first entry of the selection is removed, one row per Delete key press or
        // double-click.
        rows.removeRowAt(selected.first().row());
    }
}

// Handles events for both lists. Delete removes a row from either list, a double-click removes one
// only from the Input list, and only the Input list takes drops. A true result marks the event as
// handled here.
bool Form1::listEvent(QTableView* list, QEvent* event) {
    // Any list other than ListView1 is taken to be the Results list.
    RowListModel& rows = list == ListView1 ? inputs_ : results_;
    switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
                removeSelectedRow(list, rows);
                return true;
            }
            return false;
        case QEvent::MouseButtonDblClick:
            if (list == ListView1) {
                removeSelectedRow(list, rows);
                return true;
            }
            return false;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            // Only lists of local files; anything else shows the no-drop pointer.
            if (list == ListView1 && drag->mimeData() && !localPathsOf(*drag->mimeData()).empty()) {
                drag->acceptProposedAction();
            } else {
                drag->ignore();
            }
            // True is returned whether the drag is accepted or refused.
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (list != ListView1 || !drop->mimeData()) {
                drop->ignore();
                return true;
            }
            drop->acceptProposedAction();
            // Handled once the drop is over, so the file manager is not kept waiting while a
            // dropped folder is walked.
            QMetaObject::invokeMethod(
                this,
                [this, paths = localPathsOf(*drop->mimeData())] {
                    // The paths were copied out of the mime data when the lambda was made, because
                    // the drop event no longer exists when this queued call runs.
                    try {
                        ListView1_OLEDragDrop(paths);
                    } catch (const extract::HandlerAbandoned&) {
                        // The window was closed during the walk.
                    }
                },
                Qt::QueuedConnection);
            return true;
        }
        // Any other event is left to the list's normal handling.
        default:
            return false;
    }
}

}  // namespace quorvane::app
