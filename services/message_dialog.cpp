#include "services/message_dialog.h"

#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

namespace quorvane::services {
namespace {

using extract::Answer;
using extract::MessageStyle;

// The text's area: as wide as its longest line up to a share of the screen, as tall as the
// wrapped text up to another share; beyond that it scrolls.
void fitToScreen(QTextEdit& text, const QString& shown, const QRect& screen) {
    const int maxWidth = std::max(240, std::min(560, screen.width() * 3 / 5));
    const int maxHeight = std::max(120, screen.height() * 3 / 5);
    const QFontMetrics metrics(text.font());
    int natural = 0;
    for (const QString& line : shown.split(QLatin1Char('\n'))) {
        natural = std::max(natural, metrics.horizontalAdvance(line));
    }
    // A little room, so that a line as long as the longest fits where the text is laid out.
    int width = std::clamp(natural + metrics.averageCharWidth(), 160, maxWidth);
    // Measured on a document of its own: the edit lays its own out for the size it has now.
    QTextDocument measured;
    measured.setDefaultFont(text.font());
    measured.setDocumentMargin(text.document()->documentMargin());
    measured.setDefaultTextOption(text.document()->defaultTextOption());
    measured.setPlainText(shown);
    measured.setTextWidth(width);
    int height = static_cast<int>(std::ceil(measured.size().height())) + 2;
    if (height > maxHeight) {
        // The scroll bar beside the text, which keeps its width.
        text.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        width += text.verticalScrollBar()->sizeHint().width();
        height = maxHeight;
    } else {
        text.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    const int frame = 2 * text.frameWidth();
    text.setFixedSize(width + frame, height + frame);
}

}  // namespace

Answer showMessageDialog(QWidget* parent, const QString& title, const QString& text,
                         MessageStyle style) {
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* layout = new QGridLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setHorizontalSpacing(12);

    int column = 0;
    if (style == MessageStyle::OkExclamation) {
        auto* icon = new QLabel(&dialog);
        const int size =
            dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
        icon->setPixmap(dialog.style()
                            ->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, &dialog)
                            .pixmap(QSize(size, size), dialog.devicePixelRatioF()));
        layout->addWidget(icon, 0, column++, Qt::AlignTop);
    }

    auto* shown = new QTextEdit(&dialog);
    shown->setReadOnly(true);
    shown->setPlainText(text);
    shown->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    shown->setLineWrapMode(QTextEdit::WidgetWidth);
    shown->setFrameShape(QFrame::NoFrame);
    shown->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    shown->document()->setDocumentMargin(0);
    // Drawn on the box's own background, as a label would be.
    shown->viewport()->setAutoFillBackground(false);
    shown->setAutoFillBackground(false);
    // The keyboard stays with the buttons; a click into the text lets it be copied.
    shown->setFocusPolicy(Qt::ClickFocus);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QScreen* screen =
        parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    fitToScreen(*shown, text, screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768));
    layout->addWidget(shown, 0, column);

    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* first = nullptr;
    Answer escaped = Answer::Ok;
    if (style == MessageStyle::YesNo) {
        first = buttons->addButton(QDialogButtonBox::Yes);
        buttons->addButton(QDialogButtonBox::No);
        escaped = Answer::No;
    } else {
        first = buttons->addButton(QDialogButtonBox::Ok);
    }
    first->setDefault(true);
    first->setFocus();
    layout->addWidget(buttons, 1, 0, 1, column + 1);

    // Ctrl+C copies the selected part of the text, or else the whole text, wherever the keyboard
    // is in the box.
    auto* copy = new QShortcut(QKeySequence::Copy, &dialog);
    QObject::connect(copy, &QShortcut::activated, &dialog, [shown, &text] {
        QString selected = shown->textCursor().selectedText();
        selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        QGuiApplication::clipboard()->setText(selected.isEmpty() ? text : selected);
    });

    Answer answer = escaped;
    QObject::connect(buttons, &QDialogButtonBox::clicked, &dialog, [&](QAbstractButton* button) {
        const auto role = buttons->standardButton(button);
        answer = role == QDialogButtonBox::Yes  ? Answer::Yes
                 : role == QDialogButtonBox::No ? Answer::No
                                                : Answer::Ok;
        dialog.accept();
    });
    dialog.exec();
    return answer;
}

}  // namespace quorvane::services
