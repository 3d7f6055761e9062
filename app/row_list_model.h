#pragma once
// The rows of one of the window's lists: plain strings in one column under one header. It holds
// a million rows cheaply (one string and one number each; text is turned into a QString only for
// the rows the view draws), and every row keeps an identity for as long as it stays in the list,
// so a run that fixed its rows recognises one removed meanwhile instead of reading its successor.

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "extract/address_scanner.h"
#include "extract/extraction_run.h"

namespace quorvane::app {

class RowListModel : public QAbstractListModel,
                     public extract::InputRows,
                     public extract::ResultsList {
  public:
    explicit RowListModel(QObject* parent = nullptr);

    // The one column's header text (set once, at window set-up).
    void setHeader(const QString& text);

    // Appends rows at the end, as one change the view takes in at once.
    void appendRows(std::vector<std::string> texts);
    // One row: an address found. The row is in the list at once (texts(), size()), but views
    // are told of single rows at most once every kShowIntervalMs, many at a time: a view repaints
    // on every change it is told of, and that cost ten times the reading when it came for every
    // address of a run.
    void append(const std::string& text) override;
    static constexpr int kShowIntervalMs = 50;
    void removeRowAt(int row);
    void clear();

    std::size_t size() const { return texts_.size(); }
    const std::string& textAt(std::size_t row) const { return texts_[row]; }
    const std::vector<std::string>& texts() const { return texts_; }

    // InputRows: rows by identity.
    std::vector<RowId> rowIds() const override { return ids_; }
    std::optional<std::string> rowText(RowId row) const override;

    // QAbstractListModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    // Adds rows at the end of the list, without telling the views.
    void store(std::vector<std::string> texts);
    // Tells the views of the rows appended since they were last told.
    void showPending();

    QString header_;
    std::vector<std::string> texts_;
    // Identities rise with every row appended and rows never move, so the list stays sorted by
    // identity and a row is found by binary search.
    std::vector<RowId> ids_;
    RowId nextId_ = 1;
    // The rows the views know of: the first `shown_` of texts_.
    std::size_t shown_ = 0;
    QTimer showTimer_;
    QElapsedTimer sinceShown_;
};

}  // namespace quorvane::app
