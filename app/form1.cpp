#include "app/form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>

#include "app/command_steps.h"
#include "app/window_run.h"
#include "extract/guarded_handler.h"

namespace quorvane::app {
namespace {

using extract::PointerMode;

constexpr char kInputListTip[] =
    "Drag and drop files here. Double-click item to remove it. Move bar to right and out of "
    "window to reveal full names.";
constexpr char kResultsListTip[] = "Move bar to right and out of window to reveal full names.";
constexpr char kHelpMessage[] =
    "This program works with PowerPoint Presentations like .ppt and .pptx but not PowerPoint "
    "Shows like .pps";
constexpr int kColumnWidthTwips = 7000;

QFont arialBold(qreal points) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

}  // namespace

Form1::Form1(services::Desktop& desktop, QString programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      desktop_(desktop),
      programFolder_(std::move(programFolder)),
      progress_(*this, [this] { return captionWithIncluded(includeMenu_->kinds()); }) {
    sincePass_.start();
    setFixedSize(twipsToPixels(8040), twipsToPixels(7245));
    setFont(arialBold(9));
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    setAutoFillBackground(true);
    setMouseTracking(true);
    installEventFilter(this);

    // In creation order, so that the window reads from top to bottom as the user expects.
    PushButton7 = makeButton("Help", 120, 90, 7800);
    ListView1 = makeList(inputs_, kInputListTip, 600);
    ListView2 = makeList(results_, kResultsListTip, 4170);
    PushButton3 = makeButton("Add PowerPoint File(s)", 120, 2640, 3840);
    PushButton6 = makeButton("Add All PowerPnt File(s) In Folder", 4080, 2640, 3840);
    PushButton5 = makeButton("Clear List", 120, 3150, 3840);
    PushButton8 = makeButton("Start Extracting", 120, 3660, 7800);
    PushButton1 = makeButton("Save Results As Text File", 120, 6210, 3840);
    PushButton2 = makeButton("Save As Comma Delimited Text File", 4080, 6210, 3840);
    PushButton9 = makeButton("Clear List", 4080, 6720, 3840);
    PushButton4 = makeButton("Copy Results To Clipboard", 120, 6720, 3840);
    PushButton10 = makeButton("Load Sample/Example Files", 4080, 3150, 3840);
    setTabOrderOfControls();

    connectCommands();
    // Only the Input list takes dropped files.
    ListView1->setAcceptDrops(true);
    ListView1->viewport()->setAcceptDrops(true);
    ListView2->setAcceptDrops(false);
    ListView1->installEventFilter(this);
    ListView2->installEventFilter(this);

    run_ = std::make_unique<WindowRun>(WindowRunParts{
        inputs_, results_, *this, *this, seen_,
        extract::EventLoopHooks{[this] { pumpEvents(); },
                                [this] {
                                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                                    if (closing_) {
                                        throw extract::HandlerAbandoned{};
                                    }
                                },
                                [] {
                                    QMetaObject::invokeMethod(
                                        QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
                                }},
        this});

    // The wider reading is chosen in the Input list's context menu, which leaves the window's
    // controls as they are; the caption says when a run will read more than the text frames.
    includeMenu_ = std::make_unique<IncludeMenu>(desktop_, this, [this](host::IncludedKinds kinds) {
        // The language data is there (the menu checked it), but the recogniser may not load.
        if (const auto failure = run_->setIncluded(kinds)) {
            kinds.remove(host::IncludedKind::Picture);
            includeMenu_->action(host::IncludedKind::Picture)->setChecked(false);
            desktop_.messageBox(*failure, extract::MessageStyle::OkExclamation);
        }
        setWindowTitle(captionWithIncluded(kinds));
    });
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The ring follows the keyboard from control to control.
    focusFollower_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            QWidget* ringed = now && now->parentWidget() == this ? now : nullptr;
            if (ringed != focusRing_) {
                focusRing_ = ringed;
                update();
            }
        });
    connect(ListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        includeMenu_->menu()->popup(ListView1->viewport()->mapToGlobal(at));
    });
}

Form1::~Form1() {
    disconnect(focusFollower_);
}

QPushButton* Form1::makeButton(const char* caption, int left, int top, int width) {
    auto* button = new QPushButton(QString::fromLatin1(caption), this);
    button->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                        twipsToPixels(405));
    button->setFont(arialBold(11.25));
    button->setMouseTracking(true);
    button->installEventFilter(this);
    return button;
}

QTableView* Form1::makeList(RowListModel& model, const char* tooltip, int top) {
    auto* list = new QTableView(this);
    list->setGeometry(twipsToPixels(120), twipsToPixels(top), twipsToPixels(7800),
                      twipsToPixels(1935));
    list->setModel(&model);
    list->setFont(arialBold(9));
    list->setToolTip(QString::fromLatin1(tooltip));
    // A report view of plain rows under one column header. Every row has the same height and
    // the rows carry no header of their own, which keeps a million rows quick to add, remove
    // and scroll; the column is widened past the view by its header's divider, then scrolled.
    list->verticalHeader()->hide();
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->verticalHeader()->setDefaultSectionSize(QFontMetrics(list->font()).height() + 3);
    list->horizontalHeader()->setStretchLastSection(false);
    list->horizontalHeader()->setSectionsMovable(false);
    list->horizontalHeader()->setHighlightSections(false);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->setShowGrid(false);
    // Tab leaves the list for the next control, as in the window's tab order, whatever it holds.
    list->setTabKeyNavigation(false);
    list->setWordWrap(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setMouseTracking(true);
    list->viewport()->setMouseTracking(true);
    list->viewport()->installEventFilter(this);
    list->horizontalHeader()->installEventFilter(this);
    return list;
}

void Form1::setTabOrderOfControls() {
    const std::array<QWidget*, 12> order = {ListView1,   ListView2,   PushButton3, PushButton6,
                                            PushButton5, PushButton8, PushButton1, PushButton2,
                                            PushButton9, PushButton7, PushButton4, PushButton10};
    for (QWidget* control : order) {
        control->setFocusPolicy(Qt::StrongFocus);
    }
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        setTabOrder(order[i], order[i + 1]);
    }
}

void Form1::SetUpMainWindow() {
    setWindowTitle(captionWithIncluded(includeMenu_->kinds()));
    setWindowIcon(QIcon(QStringLiteral(":/quorvane/quorvane.png")));
    inputs_.setHeader(QStringLiteral("PowerPoint File(s)"));
    ListView1->setColumnWidth(0, twipsToPixels(kColumnWidthTwips));
    results_.setHeader(QStringLiteral("Results"));
    ListView2->setColumnWidth(0, twipsToPixels(kColumnWidthTwips));
}

void Form1::setPointer(PointerMode mode) {
    if (mode == pointerMode_) {
        return;
    }
    pointerMode_ = mode;
    desktop_.setPointer(mode);
}

void Form1::connectCommands() {
    const std::array<std::pair<QPushButton*, void (Form1::*)()>, 10> commands = {{
        {PushButton1, &Form1::PushButton1_Click},
        {PushButton2, &Form1::PushButton2_Click},
        {PushButton3, &Form1::PushButton3_Click},
        {PushButton4, &Form1::PushButton4_Click},
        {PushButton5, &Form1::PushButton5_Click},
        {PushButton6, &Form1::PushButton6_Click},
        {PushButton7, &Form1::PushButton7_Click},
        {PushButton8, &Form1::PushButton8_Click},
        {PushButton9, &Form1::PushButton9_Click},
        {PushButton10, &Form1::PushButton10_Click},
    }};
    for (const auto& [button, handler] : commands) {
        connect(button, &QPushButton::clicked, this, [this, handler = handler] {
            try {
                (this->*handler)();
            } catch (const extract::HandlerAbandoned&) {
                // The window was closed while the command worked: nothing more is done.
            }
        });
    }
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    // Events reach the filter while the controls are still being made.
    if (ListView1 && (watched == ListView1 || watched == ListView1->viewport())) {
        if (listEvent(ListView1, event)) {
            return true;
        }
    } else if (ListView2 && watched == ListView2 && listEvent(ListView2, event)) {
        return true;
    }
    // Enter and the keypad's Enter press the focused button, as Space does.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() ==
                (key->key() == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier)) {
            if (!key->isAutoRepeat()) {
                button->animateClick();
            }
            return true;
        }
    }
    const bool moved = event->type() == QEvent::MouseMove || event->type() == QEvent::Enter;
    // The hourglass stays over everything until the handler that set it is done.
    if (moved && pointerMode_ != PointerMode::Hourglass) {
        if (watched == this) {
            // A move that a control left unhandled reaches the window too: the background's
            // rule is for moves over the background only.
            const auto* pointer = static_cast<QSinglePointEvent*>(event);
            if (childAt(pointer->position().toPoint()) == nullptr) {
                setPointer(PointerMode::Default);
            }
        } else {
            const bool overButton = qobject_cast<QPushButton*>(watched) != nullptr;
            setPointer(overButton ? PointerMode::Custom : PointerMode::Default);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::closeEvent(QCloseEvent* event) {
    // A handler at work ends at its next pass through the event loop (a save then leaves the file
    // it would replace untouched); the program ends when it has, the window being the last one.
    closing_ = true;
    event->accept();
}

void Form1::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!focusRing_ || !focusRing_->isVisible()) {
        return;
    }
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    // Outside the control, within the gap of at least 7 pixels to its neighbours.
    painter.drawRect(QRectF(focusRing_->geometry()).adjusted(-3, -3, 2, 2));
}

void Form1::closeWhileBlocked() {
    closing_ = true;
    // After the native event that asked has been handled: the box answers as if dismissed, the
    // handler that showed it ends at once (endIfClosedDuringBox), and the window closes.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                box->reject();
            }
            close();
        },
        Qt::QueuedConnection);
}

void Form1::endIfClosedDuringBox() const {
    if (closing_) {
        throw extract::HandlerAbandoned{};
    }
}

void Form1::reading(std::size_t row, std::size_t rows) {
    progress_.show(countText(row) + QStringLiteral(" of ") + countText(rows) +
                   QStringLiteral(" files"));
}

void Form1::over() {
    progress_.over();
}

void Form1::pumpEvents() {
    QCoreApplication::processEvents();
    sincePass_.restart();
    if (closing_) {
        throw extract::HandlerAbandoned{};
    }
}

void Form1::paceEvents() {
    if (closing_) {
        throw extract::HandlerAbandoned{};
    }
    if (sincePass_.elapsed() >= 10) {
        pumpEvents();
    }
}

bool Form1::runInProgress() const {
    return run_->inProgress();
}

void Form1::LoadIncludeChoice() {
    includeMenu_->load();
}

host::IncludedKinds Form1::runIncludes() const {
    return run_->included();
}

extract::Answer Form1::messageBox(std::string_view text, extract::MessageStyle style) {
    const Answer answer = desktop_.messageBox(text, style);
    endIfClosedDuringBox();
    return answer;
}

void Form1::showApplicationError(std::string_view location, int step,
                                 std::string_view description) {
    desktop_.titledMessageBox(extract::applicationErrorText(location, step, description),
                              extract::MessageStyle::OkExclamation,
                              extract::kApplicationErrorTitle);
    endIfClosedDuringBox();
}

void Form1::PushButton7_Click() {
    extract::GuardedHandler guard(extract::location::kHelp, *this);
    guard.step(kOnlyStep, [&] { messageBox(kHelpMessage, extract::MessageStyle::Ok); });
}

void Form1::PushButton8_Click() {
    run_->PushButton8_Click();
}

}  // namespace quorvane::app
