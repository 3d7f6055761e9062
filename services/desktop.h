#pragma once
// Every exchange the window's commands and its start-up have with the desktop: message boxes,
// the pointer, the settings store and the desktop's browser. The window goes through this one
// interface, so every handler and the start-up can be tested with scripted answers and recorded
// calls, without a modal window (tests/app/scripted_desktop.h); QtDesktop is the real one.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "extract/user_interface.h"

namespace quorvane::services {

using extract::Answer;
using extract::MessageStyle;
using extract::PointerMode;

// One choice of a file dialog's filter: "Text Files (*.txt)" with the pattern "*.txt", or several
// patterns separated by spaces ("*.odp *.otp"). "*.*" stands for every name, with a dot or
// without, and patterns match without regard to case.
struct FileFilter {
    std::string description;
    std::string pattern;
};

class Desktop : public extract::UserInterface {
  public:
    // A modal message box with a title of its own; returns the button pressed. Texts keep their
    // line ends exactly as given (the error report holds bare CRs).
    virtual Answer titledMessageBox(std::string_view text, MessageStyle style,
                                    std::string_view title) = 0;
    // A message box with the application title.
    Answer messageBox(std::string_view text, MessageStyle style) override {
        return titledMessageBox(text, style, extract::kApplicationTitle);
    }
    // Shows a pointer over the main window (setPointer) and sets the picture the custom mode
    // shows; returns false when the file cannot be read as a pointer, which leaves the arrow.
    virtual bool loadCustomPointer(const std::string& path) = 0;

    // The per-user settings store.
    virtual std::optional<std::string> setting(std::string_view key) = 0;
    virtual void setSetting(std::string_view key, std::string_view value) = 0;

    // Opens a web address in the desktop's browser; what comes of it is not examined.
    virtual void openUrl(std::string_view address) = 0;
    // Opens a folder in the desktop's file manager; what comes of it is not examined.
    virtual void openFolder(const std::string& path) = 0;

    // An input box with the application title: the text entered, or empty text on Cancel.
    virtual std::string inputBox(std::string_view prompt, std::string_view defaultText) = 0;
    // The open dialog, several files at once: the full paths picked, none on Cancel.
    virtual std::vector<std::string> openFileNames(std::string_view title,
                                                   const std::vector<FileFilter>& filters) = 0;
    // The folder browser: the folder picked, or empty text on Cancel.
    virtual std::string pickFolder(std::string_view title) = 0;
    // The save dialog, which asks nothing about an existing file (the command asks): the full
    // path chosen, or empty text on Cancel.
    virtual std::string saveFileName(std::string_view title,
                                     const std::vector<FileFilter>& filters) = 0;
    // Empties the clipboard, then gives it the plain text; false when it could not be set.
    virtual bool setClipboardText(const std::string& text) = 0;
};

}  // namespace quorvane::services
