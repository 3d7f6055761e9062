/*
 * Keeps each row as a string in texts_ with an identity at the same index in ids_, and keeps
 * storing a row apart from telling the views about it. store adds rows silently, shown_ counts the
 * rows the views know of, and showPending announces the rest as one insertion. appendRows and
 * removeRowAt announce any pending rows first, so each change the views hear of starts from the
 * real row count. Single appends are announced at once, or by the one-shot timer at most once
 * every kShowIntervalMs. clear stops the timer and resets the views. rowText finds a row by its
 * identity with a binary search over ids_.
 */
#include "app/row_list_model.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace quorvane::app {

RowListModel::RowListModel(QObject* parent) : QAbstractListModel(parent) {
    showTimer_.setSingleShot(true);
    connect(&showTimer_, &QTimer::timeout, this, [this] { showPending(); });
}

void RowListModel::setHeader(const QString& text) {
    header_ = text;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

void RowListModel::appendRows(std::vector<std::string> texts) {
    if (texts.empty()) {
        return;
    }
    // A view counts rows in int.
    const std::size_t limit = static_cast<std::size_t>(std::numeric_limits<int>::max());
    // Written as a subtraction so the check itself cannot overflow: with texts_ at INT_MAX − 3
    // rows, three more are allowed and four are refused.
    if (texts.size() > limit - texts_.size()) {
        throw std::length_error("The list cannot hold more rows.");
    }
    // Pending single rows are announced first, so the insertion below begins right after them and
    // covers only the new batch.
    showPending();
    const int first = static_cast<int>(texts_.size());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(texts.size()) - 1);
    store(std::move(texts));
    shown_ = texts_.size();
    endInsertRows();
}

void RowListModel::append(const std::string& text) {
    if (texts_.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::length_error("The list cannot hold more rows.");
    }
    std::vector<std::string> one;
    one.push_back(text);
    store(std::move(one));
    // A running timer will announce this row together with the ones before it.
    if (showTimer_.isActive()) {
        return;
    }
    // Before the first announcement the interval counts as already passed, so the very first row
    // shows at once; 20 ms after the last announcement, the timer waits the remaining 30 ms.
    const qint64 since = sinceShown_.isValid() ? sinceShown_.elapsed() : kShowIntervalMs;
    if (since >= kShowIntervalMs) {
        showPending();
    } else {
        showTimer_.start(static_cast<int>(kShowIntervalMs - since));
    }
}

void RowListModel::store(std::vector<std::string> texts) {
    // Room grows by doubling: reserving just the new size would move every row on each single
    // append, which at a million rows costs milliseconds a row.
    const std::size_t needed = texts_.size() + texts.size();
    if (needed > texts_.capacity()) {
        texts_.reserve(std::max(needed, 2 * texts_.capacity()));
        // ids_ takes the capacity of texts_, so the two vectors grow at the same moments.
        ids_.reserve(texts_.capacity());
    }
    for (auto& text : texts) {
        texts_.push_back(std::move(text));
        // nextId_ starts at 1 and only rises, and clear leaves it as it is, so an identity held
        // from before a clear never matches a new row.
        ids_.push_back(nextId_++);
    }
}

void RowListModel::showPending() {
    // The timer is stopped here so that an announcement made early is not made again, and the
    // interval counts from now.
    showTimer_.stop();
    sinceShown_.start();
    if (shown_ == texts_.size()) {
        return;
    }
    beginInsertRows(QModelIndex(), static_cast<int>(shown_), static_cast<int>(texts_.size()) - 1);
    shown_ = texts_.size();
    endInsertRows();
}

void RowListModel::removeRowAt(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= texts_.size()) {
        return;
    }
    showPending();
    beginRemoveRows(QModelIndex(), row, row);
    texts_.erase(texts_.begin() + row);
    ids_.erase(ids_.begin() + row);
    shown_ = texts_.size();
    endRemoveRows();
}

void RowListModel::clear() {
    showTimer_.stop();
    beginResetModel();
    // Swapping frees the memory; clear() would keep a million rows' capacity.
    std::vector<std::string>().swap(texts_);
    std::vector<RowId>().swap(ids_);
    shown_ = 0;
    endResetModel();
}

std::optional<std::string> RowListModel::rowText(RowId row) const {
    // The search is valid because identities only rise and erasing keeps their order; a removed
    // identity finds nothing or a larger one, so nullopt comes back instead of a neighbour's text.
    const auto found = std::lower_bound(ids_.begin(), ids_.end(), row);
    if (found == ids_.end() || *found != row) {
        return std::nullopt;
    }
    return texts_[static_cast<std::size_t>(found - ids_.begin())];
}

int RowListModel::rowCount(const QModelIndex& parent) const {
    // Rows still waiting for the timer are not counted, so a view never asks for a row it has not
    // been told of.
    return parent.isValid() ? 0 : static_cast<int>(shown_);
}

QVariant RowListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.column() != 0 ||
        static_cast<std::size_t>(index.row()) >= shown_) {
        return {};
    }
    const std::string& text = texts_[static_cast<std::size_t>(index.row())];
    // Each row is stored as bytes and decoded as UTF-8 only when a view asks to draw it.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QVariant RowListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole &&
        !header_.isEmpty()) {
        return header_;
    }
    return {};
}

}  // namespace quorvane::app
