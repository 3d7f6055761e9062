#pragma once
// The real desktop: the program's message boxes, Qt's file dialogs, the pointer over the main
// window, QSettings, and the desktop's browser through QDesktopServices.

#include <QCursor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "services/desktop.h"

namespace quorvane::services {

// A message's text as a message box shows it: every line end (CR LF, a bare CR, a bare LF) is
// drawn as a line break; Qt would draw a bare CR as a space.
QString displayedMessageText(std::string_view text);

// The pointer picture in a Windows cursor file, with its hot spot; nothing when the file cannot
// be read as one.
std::optional<QCursor> readCursorFile(const QString& path);

// A dialog filter as Qt's own file dialog takes it: the description shown as it is, the pattern
// matched ("*.*" as "*", so names without a dot show too), in both letter cases.
QString qtNameFilter(const FileFilter& filter);

class QtDesktop : public Desktop {
  public:
    // Message boxes are centred over the parent; the pointer is shown over it.
    void setMainWindow(QWidget* window) { window_ = window; }

    Answer titledMessageBox(std::string_view text, MessageStyle style,
                            std::string_view title) override;
    void setPointer(PointerMode mode) override;
    bool loadCustomPointer(const std::string& path) override;
    std::optional<std::string> setting(std::string_view key) override;
    void setSetting(std::string_view key, std::string_view value) override;
    void openUrl(std::string_view address) override;
    void openFolder(const std::string& path) override;
    std::string inputBox(std::string_view prompt, std::string_view defaultText) override;
    std::vector<std::string> openFileNames(std::string_view title,
                                           const std::vector<FileFilter>& filters) override;
    std::string pickFolder(std::string_view title) override;
    std::string saveFileName(std::string_view title,
                             const std::vector<FileFilter>& filters) override;
    bool setClipboardText(const std::string& text) override;

  private:
    // Where the next file dialog opens: the folder the user last went to in any of them since
    // the program started, else the home folder.
    QString startFolder() const;

    QPointer<QWidget> window_;
    QString lastFolder_;
    std::optional<QCursor> custom_;
    PointerMode shown_ = PointerMode::Default;
};

}  // namespace quorvane::services
