// quorvane-list-bench: the window's lists at a million rows. A RowListModel under a real view at
// the window's list size (520 x 129 px), shown (offscreen when there is no display), timed
// through what the window does to its lists: filling them in one batch and in batches with
// event passes between, rows arriving one at a time as a run finds them, scrolling with the
// view repainted, removing rows, clearing. Prints one line per step and the process's resident
// memory at the end of each phase.
//
// --view window is the window's own Input list (Form1's table view with its settings); list and
// table put the same model under a bare QListView or QTableView of rows of one height, for
// comparison.

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QTableView>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/row_list_model.h"
#include "bench/answering_desktop.h"
#include "bench/decimal_argument.h"

namespace {

using namespace quorvane;

constexpr const char* kUsage =
    "Usage: quorvane-list-bench [--view window|list|table] [--rows N] [--singles N]\n"
    "Times a list of N rows (default 1000000) of file paths under the view: one batch, batches\n"
    "of 10,000, N singles (default 100000) with an event pass every 1,000, scrolling, removing,\n"
    "clearing.\n";

struct Options {
    std::string view = "window";
    std::size_t rows = 1'000'000;
    std::size_t singles = 100'000;
};

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::uint64_t number = 0;
        if (arg == "--view" && i + 1 < argc) {
            options.view = argv[++i];
            if (options.view != "window" && options.view != "list" && options.view != "table") {
                return false;
            }
        } else if (arg == "--rows" && i + 1 < argc &&
                   bench::parseDecimalArgument(argv[++i], 9, number) && number >= 10) {
            options.rows = static_cast<std::size_t>(number);
        } else if (arg == "--singles" && i + 1 < argc &&
                   bench::parseDecimalArgument(argv[++i], 9, number)) {
            options.singles = static_cast<std::size_t>(number);
        } else {
            return false;
        }
    }
    return true;
}

// A path of 60 to 100 characters, different for every index, made when needed so the bench
// holds no second copy of the rows.
std::string pathAt(std::size_t index) {
    static const char* const kFolders[] = {
        "/home/alex/Documents/Presentations/", "/srv/share/marketing/2026/quarterly-reviews/",
        "/home/alex/Downloads/", "/media/usb-stick/conference-talks/autumn/"};
    std::string path = kFolders[index % 4];
    path += "team-";
    path += std::to_string(index % 97);
    path += "/deck-";
    path += std::to_string(index);
    // Pad with a title whose length varies with the index, to 60..100 characters in all.
    const std::size_t target = 60 + (index * 7919) % 41;
    static const std::string kTitle = "-quarterly-results-and-outlook-for-the-regional-sales-team";
    const std::size_t extension = 5;
    if (path.size() + extension < target) {
        path += kTitle.substr(0, std::min(kTitle.size(), target - path.size() - extension));
    }
    path += ".pptx";
    return path;
}

std::vector<std::string> pathsFrom(std::size_t first, std::size_t count) {
    std::vector<std::string> paths;
    paths.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        paths.push_back(pathAt(first + i));
    }
    return paths;
}

double statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.starts_with(prefix)) {
            return std::atof(line.c_str() + prefix.size());
        }
    }
    return -1;
}

void memoryLine(const char* when) {
    std::printf("%-52s rss %7.1f MB  peak %7.1f MB\n", when, statusKb("VmRSS") / 1024.0,
                statusKb("VmHWM") / 1024.0);
    std::fflush(stdout);
}

// What the window's lists are shown in: the window itself (its Input list),
// or a bare view of the same size over a model of our own.
struct ListUnderTest {
    std::unique_ptr<bench::AnsweringDesktop> desktop;
    std::unique_ptr<app::Form1> window;
    std::unique_ptr<app::RowListModel> ownModel;
    std::unique_ptr<QAbstractItemView> ownView;
    app::RowListModel* model = nullptr;
    QAbstractItemView* view = nullptr;
};

ListUnderTest makeList(const std::string& kind) {
    ListUnderTest list;
    if (kind == "window") {
        list.desktop = std::make_unique<bench::AnsweringDesktop>();
        list.window = std::make_unique<app::Form1>(*list.desktop);
        list.window->SetUpMainWindow();
        list.window->show();
        list.model = &list.window->inputRows();
        list.view = list.window->ListView1;
        return list;
    }
    list.ownModel = std::make_unique<app::RowListModel>();
    list.model = list.ownModel.get();
    if (kind == "list") {
        auto* view = new QListView;
        view->setUniformItemSizes(true);
        view->setLayoutMode(QListView::SinglePass);
        list.ownView.reset(view);
    } else {
        auto* view = new QTableView;
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 2);
        view->verticalHeader()->hide();
        view->horizontalHeader()->setStretchLastSection(false);
        view->setShowGrid(false);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        list.ownView.reset(view);
    }
    list.view = list.ownView.get();
    list.view->setModel(list.model);
    list.view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.view->setSelectionMode(QAbstractItemView::SingleSelection);
    list.view->resize(app::twipsToPixels(7800), app::twipsToPixels(1935));
    list.view->show();
    return list;
}

class Steps {
  public:
    explicit Steps(QAbstractItemView& view) : view_(view) {}

    // The view catches up with the change and draws what it shows now.
    void settle() {
        QCoreApplication::processEvents();
        view_.viewport()->repaint();
    }

    // Single rows reach the views in batches: the step ends when the view shows every row.
    void showAll(const app::RowListModel& model) {
        while (static_cast<std::size_t>(model.rowCount()) != model.size()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        settle();
    }

    template <class Work>
    double time(const char* what, Work&& work) {
        QElapsedTimer clock;
        clock.start();
        work();
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        std::printf("%-52s %10.2f ms\n", what, ms);
        std::fflush(stdout);
        return ms;
    }

  private:
    QAbstractItemView& view_;
};

}  // namespace

int main(int argc, char* argv[]) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::cerr << kUsage;
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") &&
        !std::getenv("WAYLAND_DISPLAY")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication application(argc, argv);
    ListUnderTest list = makeList(options.view);
    app::RowListModel& model = *list.model;
    QAbstractItemView& view = *list.view;
    Steps steps(view);
    steps.settle();
    const std::size_t n = options.rows;
    std::printf("view %s, %zu rows, viewport %dx%d\n", options.view.c_str(), n,
                view.viewport()->width(), view.viewport()->height());
    memoryLine("empty, shown");

    // One batch, as "Add All Files In Folder" hands over a folder's files.
    {
        std::vector<std::string> paths = pathsFrom(0, n);
        steps.time("append all rows in one batch (+ pass, repaint)", [&] {
            model.appendRows(std::move(paths));
            steps.settle();
        });
    }
    memoryLine("after one batch");

    steps.time("scrollToBottom + repaint", [&] {
        view.scrollToBottom();
        steps.settle();
    });
    steps.time("scrollToTop + repaint", [&] {
        view.scrollToTop();
        steps.settle();
    });
    steps.time("100 page steps down, repaint each", [&] {
        for (int i = 0; i < 100; ++i) {
            view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
            steps.settle();
        }
    });
    steps.time("scrollTo middle row (center) + repaint", [&] {
        view.scrollTo(model.index(static_cast<int>(n / 2), 0), QAbstractItemView::PositionAtCenter);
        steps.settle();
    });
    steps.time("100 repaints at the middle (grab)", [&] {
        for (int i = 0; i < 100; ++i) {
            (void)view.grab();
        }
    });
    steps.time("remove the top row + pass, repaint", [&] {
        model.removeRowAt(0);
        steps.settle();
    });
    steps.time("remove the middle row + pass, repaint", [&] {
        model.removeRowAt(static_cast<int>(model.size() / 2));
        steps.settle();
    });
    steps.time("remove the last row + pass, repaint", [&] {
        model.removeRowAt(static_cast<int>(model.size() - 1));
        steps.settle();
    });
    steps.time("append one row, shown at once + pass, repaint", [&] {
        model.appendRows({pathAt(n)});
        steps.settle();
    });
    steps.time("100 removals at the top, pass after each", [&] {
        for (int i = 0; i < 100; ++i) {
            model.removeRowAt(0);
            QCoreApplication::processEvents();
        }
        steps.settle();
    });

    // Results arrive one row at a time; the run lets the window pass its event loop now and then.
    const std::size_t singles = options.singles;
    long long insertions = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                     [&insertions](const QModelIndex&, int, int) { ++insertions; });
    char label[96];
    std::snprintf(label, sizeof label, "%zu single appends at %zu rows, pass / 1,000", singles,
                  model.size());
    steps.time(label, [&] {
        for (std::size_t i = 0; i < singles; ++i) {
            model.append(pathAt(n + i));
            if ((i + 1) % 1000 == 0) {
                QCoreApplication::processEvents();
            }
        }
        steps.showAll(model);
    });
    std::printf("%-52s %10lld\n", "  insertions the view was told of", insertions);
    memoryLine("after single appends");

    steps.time("clear + pass, repaint", [&] {
        model.clear();
        steps.settle();
    });
    memoryLine("after clear");

    std::snprintf(label, sizeof label, "%zu single appends from empty, pass / 1,000", singles);
    insertions = 0;
    steps.time(label, [&] {
        for (std::size_t i = 0; i < singles; ++i) {
            model.append(pathAt(i));
            if ((i + 1) % 1000 == 0) {
                QCoreApplication::processEvents();
            }
        }
        steps.showAll(model);
    });
    std::printf("%-52s %10lld\n", "  insertions the view was told of", insertions);
    steps.time("clear + pass, repaint", [&] {
        model.clear();
        steps.settle();
    });

    // Batches of 10,000 with the view passing its event loop between them, as a folder walk
    // that hands its files over as it goes would.
    double longestBatch = 0;
    steps.time("append all rows in batches of 10,000, pass each", [&] {
        for (std::size_t first = 0; first < n; first += 10'000) {
            QElapsedTimer batch;
            batch.start();
            model.appendRows(pathsFrom(first, std::min<std::size_t>(10'000, n - first)));
            QCoreApplication::processEvents();
            longestBatch = std::max(longestBatch, static_cast<double>(batch.nsecsElapsed()) / 1e6);
        }
        steps.settle();
    });
    std::printf("%-52s %10.2f ms\n", "  longest batch (append + pass)", longestBatch);
    memoryLine("after batches");
    steps.time("clear + pass, repaint", [&] {
        model.clear();
        steps.settle();
    });
    memoryLine("at the end");
    return 0;
}
