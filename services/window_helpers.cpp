#include "services/window_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTime>
#include <random>

#include "services/x11_window.h"

namespace quorvane::services {

QPointF centredPosition(QSizeF screen, QSizeF window) {
    return {(screen.width() - window.width()) / 2.0, (screen.height() - window.height()) / 2.0};
}

void CenterWindow(QWidget& window) {
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect available = screen->geometry();
    if (window.isVisible()) {
        const QPointF corner =
            centredPosition(QSizeF(available.size()), QSizeF(window.frameGeometry().size()));
        window.move(available.topLeft() + corner.toPoint());
        return;
    }
    // Before the window is first shown its frame is asked of the window manager, and the client
    // area is placed inside where the frame is to be.
    const QMargins frame = expectedFrameMargins(window);
    const QPointF corner =
        centredPosition(QSizeF(available.size()), QSizeF(window.size().grownBy(frame)));
    window.setGeometry(QRect(
        available.topLeft() + corner.toPoint() + QPoint(frame.left(), frame.top()), window.size()));
}

bool FileExists(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    const QFileInfo info(path);
    return info.exists() && info.lastModified().isValid();
}

void ApplySkin(QWidget& mainWindow, const QString& programFolder) {
    const QString skinPath = programFolder + QStringLiteral("/x/o.cjs");
    if (!QFileInfo(skinPath).isFile()) {
        return;
    }
    // The button-face background first, then the skin's look on top.
    QPalette palette = mainWindow.palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    mainWindow.setPalette(palette);
    QFile skin(skinPath);
    if (skin.open(QIODevice::ReadOnly | QIODevice::Text)) {
        mainWindow.setStyleSheet(QString::fromUtf8(skin.readAll()));
    }
}

bool IsDevelopmentRun() {
#ifdef QUORVANE_DEVELOPMENT_RUN
    return true;
#else
    return false;
#endif
}

int drawOneToHundred() {
    // Seeded with the time of day, as a start at a random moment is what makes the draw random.
    std::mt19937 generator(
        static_cast<std::mt19937::result_type>(QTime::currentTime().msecsSinceStartOfDay()));
    std::uniform_int_distribution<int> oneToHundred(1, 100);
    return oneToHundred(generator);
}

void MaybeOpenHomePage(Desktop& desktop, const HomePageDraw& draw, std::string_view homePage) {
    if (draw() != 7 || homePage.empty()) {
        return;
    }
    desktop.openUrl(homePage);
}

}  // namespace quorvane::services
