#include "services/qt_desktop.h"

#include <QDesktopServices>
#include <QFile>
#include <QImageReader>
#include <QMessageBox>
#include <QPixmap>
#include <QSettings>
#include <QUrl>
#include <algorithm>
#include <memory>

namespace quorvane::services {
namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The settings store of the program, under the organisation and application it always used.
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
    QMessageBox box(window_);
    box.setWindowTitle(fromUtf8(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(displayedMessageText(text));
    switch (style) {
        case MessageStyle::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            break;
        case MessageStyle::OkExclamation:
            box.setIcon(QMessageBox::Warning);
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MessageStyle::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
    }
    const int pressed = box.exec();
    if (style == MessageStyle::YesNo) {
        return pressed == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    return Answer::Ok;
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

}  // namespace quorvane::services
