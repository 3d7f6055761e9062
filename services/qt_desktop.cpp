#include "services/qt_desktop.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QInputDialog>
#include <QPixmap>
#include <QSettings>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "services/message_dialog.h"

namespace quorvane::services {
namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The settings store of the program: the maker's name as organisation and the product as
// application (~/.config/Brenhaven/Quorvane.conf), where the user guide and support's scripts
// look for it.
std::unique_ptr<QSettings> programSettings() {
    return std::make_unique<QSettings>(QStringLiteral("Brenhaven"), QStringLiteral("Quorvane"));
}

}  // namespace

QString displayedMessageText(std::string_view text) {
    QString shown = fromUtf8(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

std::optional<QCursor> readCursorFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // A cursor file is an icon file of type 2 whose first directory entry keeps the hot spot
    // where an icon keeps its planes and bit count.
    const QByteArray head = file.read(22);
    if (head.size() < 22) {
        return std::nullopt;
    }
    auto word = [&head](int at) {
        return static_cast<int>(static_cast<unsigned char>(head[at])) |
               static_cast<int>(static_cast<unsigned char>(head[at + 1])) << 8;
    };
    if (word(0) != 0 || (word(2) != 1 && word(2) != 2) || word(4) == 0) {
        return std::nullopt;
    }
    file.seek(0);
    QImageReader reader(&file, "ico");
    const QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    const bool cursor = word(2) == 2;
    const int hotX = cursor ? std::min(word(10), image.width() - 1) : 0;
    const int hotY = cursor ? std::min(word(12), image.height() - 1) : 0;
    return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

Answer QtDesktop::titledMessageBox(std::string_view text, MessageStyle style,
                                   std::string_view title) {
    return showMessageDialog(window_, fromUtf8(title), displayedMessageText(text), style);
}

void QtDesktop::setPointer(PointerMode mode) {
    shown_ = mode;
    if (!window_) {
        return;
    }
    switch (mode) {
        case PointerMode::Hourglass:
            window_->setCursor(Qt::WaitCursor);
            break;
        case PointerMode::Custom:
            // Without a picture of its own, custom shows the arrow.
            window_->setCursor(custom_ ? *custom_ : QCursor(Qt::ArrowCursor));
            break;
        case PointerMode::Default:
            window_->unsetCursor();
            break;
    }
}

bool QtDesktop::loadCustomPointer(const std::string& path) {
    custom_ = readCursorFile(QString::fromStdString(path));
    if (shown_ == PointerMode::Custom) {
        setPointer(shown_);
    }
    return custom_.has_value();
}

std::optional<std::string> QtDesktop::setting(std::string_view key) {
    const QVariant value = programSettings()->value(fromUtf8(key));
    if (!value.isValid()) {
        return std::nullopt;
    }
    // A value with commas that a person wrote into the file unquoted (Include=tables,notes) is
    // read back as a list of strings, which toString() would make empty: it means the same text.
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(QLatin1Char(',')).toStdString();
    }
    return value.toString().toStdString();
}

void QtDesktop::setSetting(std::string_view key, std::string_view value) {
    const auto settings = programSettings();
    settings->setValue(fromUtf8(key), fromUtf8(value));
    settings->sync();
}

void QtDesktop::openUrl(std::string_view address) {
    QDesktopServices::openUrl(QUrl(fromUtf8(address)));
}

void QtDesktop::openFolder(const std::string& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(path.c_str())));
}

QString qtNameFilter(const FileFilter& filter) {
    // Qt matches the patterns in the last parentheses and, with the details hidden, shows what
    // comes before them: the description as the user should read it.
    const QString pattern = QString::fromStdString(filter.pattern);
    const QString matched = pattern == QStringLiteral("*.*")
                                ? QStringLiteral("*")
                                : (pattern.toLower() == pattern.toUpper()
                                       ? pattern
                                       : pattern.toLower() + QLatin1Char(' ') + pattern.toUpper());
    return fromUtf8(filter.description) + QStringLiteral(" (") + matched + QLatin1Char(')');
}

namespace {

QStringList qtNameFilters(const std::vector<FileFilter>& filters) {
    QStringList names;
    for (const auto& filter : filters) {
        names << qtNameFilter(filter);
    }
    return names;
}

// Qt's own dialog, not the desktop's: the desktop's can pick files from several folders at
// once (its recent and search views), and ours must show our descriptions and filters exactly.
void prepareFileDialog(QFileDialog& dialog, std::string_view title,
                       const std::vector<FileFilter>& filters) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setWindowTitle(fromUtf8(title));
    dialog.setNameFilters(qtNameFilters(filters));
}

std::string localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace

std::string QtDesktop::inputBox(std::string_view prompt, std::string_view defaultText) {
    QInputDialog box(window_);
    box.setWindowTitle(fromUtf8(extract::kApplicationTitle));
    box.setLabelText(displayedMessageText(prompt));
    box.setTextValue(fromUtf8(defaultText));
    if (box.exec() != QDialog::Accepted) {
        return {};
    }
    return box.textValue().toStdString();
}

QString QtDesktop::startFolder() const {
    return lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_;
}

std::vector<std::string> QtDesktop::openFileNames(std::string_view title,
                                                  const std::vector<FileFilter>& filters) {
    QFileDialog dialog(window_);
    prepareFileDialog(dialog, title, filters);
    dialog.setDirectory(startFolder());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    std::vector<std::string> picks;
    if (dialog.exec() == QDialog::Accepted) {
        lastFolder_ = dialog.directory().absolutePath();
        for (const QString& file : dialog.selectedFiles()) {
            picks.push_back(localPath(file));
        }
    }
    return picks;
}

std::string QtDesktop::pickFolder(std::string_view title) {
    QFileDialog dialog(window_);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setWindowTitle(fromUtf8(title));
    dialog.setDirectory(startFolder());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    lastFolder_ = dialog.selectedFiles().first();
    return localPath(lastFolder_);
}

std::string QtDesktop::saveFileName(std::string_view title,
                                    const std::vector<FileFilter>& filters) {
    QFileDialog dialog(window_);
    prepareFileDialog(dialog, title, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The command asks its own question before it replaces a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDirectory(startFolder());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    const QString chosen = dialog.selectedFiles().first();
    lastFolder_ = QFileInfo(chosen).absolutePath();
    return localPath(chosen);
}

bool QtDesktop::setClipboardText(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        return false;
    }
    clipboard->clear();
    clipboard->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    return true;
}

}  // namespace quorvane::services
