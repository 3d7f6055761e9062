// The commands that take the results out: save as text, save comma-delimited, copy to the
// clipboard. Each works on the Results list as it was when the command started, so clearing or
// editing the list meanwhile changes neither the file nor the clipboard.

#include <QFile>
#include <optional>
#include <stdexcept>

#include "app/command_steps.h"
#include "app/form1.h"
#include "app/results_file.h"
#include "output/clipboard_text.h"
#include "services/window_helpers.h"

namespace quorvane::app {
namespace {

using extract::GuardedHandler;

constexpr char kCopiedMessage[] =
    "Results have been copied to the clipboard.\r\rClick a text area where you normally type and "
    "press Ctrl+V to paste the clipboard.";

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
    const std::vector<std::string> rows = results_.texts();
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
            answer = desktop_.messageBox("Are you sure you wish to overwrite " + path + " ?",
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
    if (written && asText) {
        for (const auto& row : rows) {
            paceEvents();
            if (!guard.step(kWriteRow, [&] {
                    file->write(row);
                    file->write("\r\n");
                })) {
                written = false;
                break;
            }
        }
        if (written) {
            guard.step(kCloseText, [&] { file->commit(); });
        }
    } else if (written) {
        std::string line;
        guard.step(kAppendRow, [&] {
            for (const auto& row : rows) {
                paceEvents();
                line += row;
                line += ',';
            }
            line += "\r\n";
        });
        if (guard.step(kWriteLine, [&] { file->write(line); })) {
            guard.step(kCloseLine, [&] { file->commit(); });
        }
    }
    guard.step(asText ? kDefaultPointerText : kDefaultPointerLine,
               [&] { setPointer(PointerMode::Default); });
}

void Form1::PushButton4_Click() {
    using namespace copy_step;
    GuardedHandler guard(extract::location::kCopyResults, *this);
    // Every row counts as ticked: the list has no check boxes to leave one out.
    const bool copied = guard.step(kCopy, [&] {
        if (!desktop_.setClipboardText(output::clipboardTextOfList(results_.texts()))) {
            throw std::runtime_error("The clipboard could not be set.");
        }
    });
    if (copied) {
        guard.step(kConfirm, [&] { desktop_.messageBox(kCopiedMessage, MessageStyle::Ok); });
    }
}

}  // namespace quorvane::app
