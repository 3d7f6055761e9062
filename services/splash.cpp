#include "services/splash.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <cmath>

#include "services/window_helpers.h"

namespace quorvane::services {
namespace {

constexpr int pixels(int twips) {
    return (twips + 7) / 15;
}

QFont arialBold9() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    font.setBold(true);
    return font;
}

// The first file of the folder in name order, or empty text.
QString firstFileIn(const QString& folder) {
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    return names.isEmpty() ? QString() : names.first();
}

// The frame the splash draws along its four edges.
class FramedPanel : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
        painter.drawRect(0, 0, width() - 1, height() - 1);
    }
};

}  // namespace

Splash::Splash(Desktop& desktop, QString programFolder)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint),
      desktop_(desktop),
      programFolder_(std::move(programFolder)) {
    setFixedSize(pixels(4560), pixels(3030));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    auto* frame = new FramedPanel(this);
    frame->setGeometry(rect());
    Image1 = new QLabel(this);
    Image1->move(pixels(120), pixels(240));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Check1 = new QCheckBox(QStringLiteral("Hide this at next startup"), this);
    Check1->setGeometry(pixels(120), pixels(1200), pixels(4215), pixels(375));
    Check1->setFont(arialBold9());
    // Drawn on the splash's own white: a button's background would be the grey of buttons.
    Check1->setAutoFillBackground(false);
    // The choice is stored at once: the program may never get to store it later.
    QObject::connect(Check1, &QCheckBox::toggled, this,
                     [this](bool ticked) { desktop_.setSetting("ShowAgain", ticked ? "1" : "0"); });
}

void Splash::SplashShow(double seconds) {
    // Any stored number but 0 switches the splash off; text that is no number counts as 0.
    const std::optional<std::string> showAgain = desktop_.setting("ShowAgain");
    if (showAgain && QString::fromStdString(*showAgain).trimmed().toInt() != 0) {
        return;
    }
    const QString folder = programFolder_ + QStringLiteral("/Splash");
    const QString name = firstFileIn(folder);
    const QString picturePath = folder + QLatin1Char('/') + name;
    if (name.isEmpty() || !FileExists(picturePath)) {
        return;
    }
    const QPixmap picture(picturePath);
    if (picture.isNull()) {
        return;  // not a picture we can show: no splash
    }
    setWindowTitle(QStringLiteral("Quorvane"));
    const QSize pictureSize = picture.deviceIndependentSize().toSize();
    Image1->setPixmap(picture);
    Image1->setGeometry(0, 0, pictureSize.width(), pictureSize.height() + pixels(300));
    setFixedSize(Image1->size());
    Check1->move(Check1->x(), Image1->height() - Check1->height() - pixels(20));
    for (QObject* child : children()) {
        if (auto* frame = dynamic_cast<FramedPanel*>(child)) {
            frame->setGeometry(rect());
            frame->raise();
            frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }
    Check1->raise();

    show();
    CenterWindow(*this);
    WaitWithEvents(seconds >= 0 ? seconds : SplashSeconds(IsDevelopmentRun()));
    hide();
}

double SplashSeconds(bool developmentRun) {
    return developmentRun ? 0.4 : 4.0;
}

void WaitWithEvents(double seconds) {
    const auto total = static_cast<qint64>(std::llround(seconds * 1000));
    QElapsedTimer clock;  // monotonic: the wait never stretches when the clock is set back
    clock.start();
    // Each pass sleeps in an event loop until the time is up, handling events as they come; a
    // loop ended early (the application asked to quit) is simply entered again.
    while (clock.elapsed() < total) {
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(total - clock.elapsed()), Qt::PreciseTimer, &loop,
                           [&loop] { loop.quit(); });
        loop.exec();
    }
}

}  // namespace quorvane::services
