// The list rows under a view's eyes: single rows are in the list at once but shown to views in
// batches, and every change the views are told of stays consistent with what they then read
// (QAbstractItemModelTester checks each signal against rowCount and data).

#include "app/row_list_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <memory>

namespace quorvane::app {
namespace {

class RowListModelTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "row_list_model_test";
            static char* argv[] = {name, nullptr};
            application_ = std::make_unique<QCoreApplication>(argc, argv);
        }
    }
    static void TearDownTestSuite() { application_.reset(); }

    // Passes the event loop until the views were told of every row, or a second is up.
    void waitUntilShown() {
        QElapsedTimer clock;
        clock.start();
        while (model_.rowCount() != static_cast<int>(model_.size()) && clock.elapsed() < 1000) {
            QThread::msleep(5);
            QCoreApplication::processEvents();
        }
    }

    static inline std::unique_ptr<QCoreApplication> application_;
    RowListModel model_;
    QAbstractItemModelTester tester_{&model_,
                                     QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(RowListModelTest, SingleRowsAreListedAtOnceAndShownInOneBatch) {
    int insertions = 0;
    QObject::connect(&model_, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int, int) { ++insertions; });
    for (int i = 0; i < 500; ++i) {
        model_.append("a" + std::to_string(i) + "@example.com");
    }
    ASSERT_EQ(model_.size(), 500u);
    EXPECT_EQ(model_.texts().back(), "a499@example.com");
    EXPECT_EQ(model_.rowText(model_.rowIds()[250]), "a250@example.com");
    // The first row is shown at once, the rest wait for the interval to pass.
    EXPECT_EQ(model_.rowCount(), 1);
    waitUntilShown();
    EXPECT_EQ(model_.rowCount(), 500);
    EXPECT_EQ(insertions, 2);
    EXPECT_EQ(model_.data(model_.index(499, 0), Qt::DisplayRole).toString(),
              QStringLiteral("a499@example.com"));
}

TEST_F(RowListModelTest, EditsAfterPendingRowsShowThemFirst) {
    model_.append("first");
    model_.append("pending 1");
    model_.append("pending 2");
    ASSERT_EQ(model_.rowCount(), 1);
    // A pending row removed by its place in the list: the views learn of it before it goes.
    model_.removeRowAt(2);
    EXPECT_EQ(model_.rowCount(), 2);
    EXPECT_EQ(model_.texts(), (std::vector<std::string>{"first", "pending 1"}));

    model_.append("pending 3");
    model_.appendRows({"batch 1", "batch 2"});
    EXPECT_EQ(model_.rowCount(), 5);
    EXPECT_EQ(model_.data(model_.index(2, 0), Qt::DisplayRole).toString(),
              QStringLiteral("pending 3"));

    model_.append("pending 4");
    model_.clear();
    EXPECT_EQ(model_.rowCount(), 0);
    EXPECT_EQ(model_.size(), 0u);
    // The timer of a cleared row does not show it again.
    waitUntilShown();
    QThread::msleep(RowListModel::kShowIntervalMs + 10);
    QCoreApplication::processEvents();
    EXPECT_EQ(model_.rowCount(), 0);
}

}  // namespace
}  // namespace quorvane::app
