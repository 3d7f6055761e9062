// The commands that take the results out: save as text, save comma-delimited, copy to the
// clipboard. Each works on the Results list as it was when the command started, so clearing or
// editing the list meanwhile changes neither the file nor the clipboard.

#include <QFile>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "app/command_steps.h"
#include "app/form1.h"
#include "app/results_file.h"
#include "output/clipboard_text.h"
#include "output/results_format.h"
#include "services/window_helpers.h"

namespace quorvane::app {
namespace {

using extract::GuardedHandler;

constexpr char kCopiedMessage[] =
    "Results have been copied to the clipboard.\r\rClick a text area where you normally type and "
    "press Ctrl+V to paste the clipboard.";

// A file is written a megabyte at a time, a pass of the event loop allowed before each.
constexpr std::size_t kWritePiece = std::size_t{1} << 20;

const std::vector<services::FileFilter>& textFilters() {
    static const std::vector<services::FileFilter> filters = {{"Text Files (*.txt)", "*.txt"},
                                                              {"All Files (*.*)", "*.*"}};
    return filters;
}

}  // namespace

void Form1::PushButton1_Click() {
    saveResults(SaveForm::LinePerAddress);
}

void Form1::PushButton2_Click() {
    saveResults(SaveForm::CommaDelimited);
}

void Form1::saveResults(SaveForm form) {
    using namespace save_step;
    const bool asText = form == SaveForm::LinePerAddress;
    GuardedHandler guard(
        asText ? extract::location::kSaveAsText : extract::location::kSaveCommaDelimited, *this);
    // The file's bytes, taken from the list as it is now in one block: a copy of the rows one
    // by one, and freeing it, kept the event loop waiting 100 ms and more at a million rows.
    std::string bytes;
    std::size_t rows = 0;
    if (!guard.step(asText ? kWriteRow : kAppendRow, [&] {
            rows = results_.size();
            bytes = asText ? output::linePerAddress(results_.texts(), "\r\n")
                           : output::commaDelimitedLine(results_.texts());
        })) {
        return;
    }
    std::string path;
    guard.step(kShowSave, [&] { path = desktop_.saveFileName("Save", textFilters()); });
    if (path.empty()) {
        return;  // cancelled
    }
    bool exists = false;
    guard.step(kExists, [&] { exists = services::FileExists(QFile::decodeName(path.c_str())); });
    Answer answer = Answer::Yes;
    if (exists) {
        guard.step(kAskOverwrite, [&] {
            answer = messageBox("Are you sure you wish to overwrite " + path + " ?",
                                MessageStyle::YesNo);
        });
    }
    if (answer != Answer::Yes) {
        return;
    }
    guard.step(kHourglass, [&] { setPointer(PointerMode::Hourglass); });
    // A file that cannot be created or written is reported once and nothing is put in place:
    // the file it would replace stays as it was.
    std::optional<ResultsFile> file;
    bool written = guard.step(kOpen, [&] {
        file.emplace(path);
        file->open();
    });
    // In pieces, with passes of the event loop between them; the caption counts the rows
    // written, each ended by its line end or its comma.
    const std::string_view content(bytes);
    const char rowEnd = asText ? '\n' : ',';
    std::size_t rowsWritten = 0;
    const CaptionProgressScope shown(progress_);
    for (std::size_t start = 0; written && start < content.size(); start += kWritePiece) {
        paceEvents();
        const std::string_view piece = content.substr(start, kWritePiece);
        written = guard.step(asText ? kWriteRow : kWriteLine, [&] { file->write(piece); });
        rowsWritten += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), rowEnd));
        progress_.show(countText(std::min(rowsWritten, rows)) + QStringLiteral(" of ") +
                       countText(rows) + QStringLiteral(" rows saved"));
    }
    if (written) {
        guard.step(asText ? kCloseText : kCloseLine, [&] { file->commit(); });
    }
    guard.step(asText ? kDefaultPointerText : kDefaultPointerLine,
               [&] { setPointer(PointerMode::Default); });
}

void Form1::PushButton4_Click() {
    using namespace copy_step;
    GuardedHandler guard(extract::location::kCopyResults, *this);
    // Every row counts as ticked: the list has no check boxes to leave one out. An empty list
    // leaves the clipboard as it was, and the confirmation still shows.
    const bool copied = guard.step(kCopy, [&] {
        if (results_.size() == 0) {
            return;
        }
        if (!desktop_.setClipboardText(output::clipboardTextOfList(results_.texts()))) {
            throw std::runtime_error("The clipboard could not be set.");
        }
    });
    if (copied) {
        guard.step(kConfirm, [&] { messageBox(kCopiedMessage, MessageStyle::Ok); });
    }
}

}  // namespace quorvane::app
