/*
 * Turns an OpenDocument spreadsheet body into the texts of the cells its view shows.
 * readOdfViewSettings takes ActiveTable and the VisibleArea numbers from settings.xml, and
 * OdfSheetSizes records each style's column width and row height in hundredths of a millimetre.
 * SpreadsheetTexts then walks the chosen table, laying columns out left to right as runs of equal
 * width and rows top to bottom. It keeps a cell's text once for each repeated column and row copy
 * that overlaps the visible area. The walker reports only element starts, so each step first
 * closes the cell, row or table that the new element's depth shows has ended.
 */
#include "host/objects/odf_spreadsheet_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "host/model/read_failures.h"
#include "host/odp/odp_text.h"

namespace quorvane::host {
namespace {

constexpr XmlNamespace kOffice = XmlNamespace::OdfOffice;
constexpr XmlNamespace kTable = XmlNamespace::OdfTable;
constexpr XmlNamespace kText = XmlNamespace::OdfText;
constexpr XmlNamespace kStyle = XmlNamespace::OdfStyle;
constexpr XmlNamespace kConfig = XmlNamespace::OdfConfig;

// The sizes of a new spreadsheet's columns and rows.
constexpr double kDefaultColumnWidth = 2258;
constexpr double kDefaultRowHeight = 452;
// Repeat counts beyond the largest sheet are cut to it.
constexpr std::uint64_t kMaxRepeat = 1u << 20;

// A length such as "2.258cm" in hundredths of a millimetre; nothing when it is none.
std::optional<double> lengthOf(const char* text) {
    // The unit must follow the number exactly and match one of the table entries. For example,
    // "2.258cm" gives 2258 and "0.5in" gives 1270, while "3em", "2 cm" or a negative number give
    // nothing, so the default size is used.
    if (text == nullptr) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || !std::isfinite(value) || value < 0) {
        return std::nullopt;
    }
    const std::string_view unit(end);
    static constexpr std::pair<std::string_view, double> units[] = {
        {"cm", 1000},        {"mm", 100},        {"in", 2540},
        {"pt", 2540.0 / 72}, {"pc", 2540.0 / 6}, {"px", 2540.0 / 96}};
    for (const auto& [name, factor] : units) {
        if (unit == name) {
            return value * factor;
        }
    }
    return std::nullopt;
}

// An absent attribute means 1. strtoull yields 0 for non-numeric text, which is raised to 1, and
// "5000000" is cut to 1048576.
std::uint64_t repeatOf(const char* text) {
    if (text == nullptr) {
        return 1;
    }
    const unsigned long long value = std::strtoull(text, nullptr, 10);
    return std::clamp<std::uint64_t>(value, 1, kMaxRepeat);
}

// The visible stretch [first, last] of `count` repeated items of `size` from `start`, or
// nothing; everything when there is no area.
std::optional<std::pair<std::uint64_t, std::uint64_t>> visibleRepeats(double start, double size,
                                                                      std::uint64_t count,
                                                                      std::optional<double> from,
                                                                      double length) {
    // Callers pass count of at least 1, so count - 1 is the last index.
    if (!from) {
        return std::pair<std::uint64_t, std::uint64_t>{0, count - 1};
    }
    const double to = *from + length;
    // Items of no size are all shown or all hidden, depending only on whether their start lies in
    // [from, to).
    if (size <= 0) {
        return start >= *from && start < to
                   ? std::optional(std::pair<std::uint64_t, std::uint64_t>{0, count - 1})
                   : std::nullopt;
    }
    // For example, with start 0, size 2258, from 5000 and length 3000, to is 8000. firstIndex is
    // floor(2.21) = 2 and lastIndex is ceil(3.54) - 1 = 3. Item 2 spans 4516 to 6774 and item 3
    // spans 6774 to 9032, and both overlap; item 1 ends at 4516 and does not.
    const double firstIndex = std::floor((*from - start) / size);
    const double lastIndex = std::ceil((to - start) / size) - 1;
    const double first = std::max(0.0, firstIndex);
    const double last = std::min(static_cast<double>(count - 1), lastIndex);
    // The negated comparison also rejects NaN bounds, not just an empty stretch.
    if (!(first <= last)) {
        return std::nullopt;
    }
    return std::pair{static_cast<std::uint64_t>(first), static_cast<std::uint64_t>(last)};
}

// A state machine over the walk. A depth of 0 in tableDepth_, rowDepth_ or cellDepth_ means
// nothing of that kind is open; otherwise it is the depth of the open element. Cell texts collect
// in rowTexts_ until their row ends, and are then copied into texts_ once per visible row
// repetition.
class SpreadsheetTexts {
  public:
    SpreadsheetTexts(const OdfSheetSizes& sizes, const OdfViewSettings& settings,
                     const ReadLimits& limits)
        : sizes_(sizes), settings_(settings), limits_(limits), budget_(limits) {}

    std::vector<std::string> read(XmlStreamWalker& walker) {
        bool tableSeen = false;
        while (walker.next()) {
            closeFinished(walker.depth());
            if (walker.is(kTable, "table")) {
                const char* name = walker.attribute(kTable, "name");
                // With no ActiveTable, the first table is wanted; otherwise only the table whose
                // name matches. tableDone_ keeps a second match from being read, and a non-zero
                // tableDepth_ keeps a nested table from replacing the open one.
                const bool wanted = settings_.activeTable.empty()
                                        ? !tableSeen
                                        : name != nullptr && settings_.activeTable == name;
                if (!wanted || tableDepth_ != 0 || tableDone_) {
                    walker.skipChildren();
                    continue;
                }
                tableSeen = true;
                tableDepth_ = walker.depth();
            } else if (tableDepth_ == 0) {
                continue;
            } else if (walker.is(kTable, "table-column")) {
                const std::uint64_t count =
                    repeatOf(walker.attribute(kTable, "number-columns-repeated"));
                const double width =
                    sizeOf(sizes_.columnWidths, walker.attribute(kTable, "style-name"),
                           kDefaultColumnWidth);
                columns_.push_back({x_, width, columnCount_, count});
                x_ += width * static_cast<double>(count);
                columnCount_ += count;
                walker.skipChildren();
            } else if (walker.is(kTable, "table-row")) {
                // A new row restarts at column 0. Its repeat count and height are applied when
                // finishRow runs.
                rowDepth_ = walker.depth();
                rowRepeat_ = repeatOf(walker.attribute(kTable, "number-rows-repeated"));
                rowHeight_ = sizeOf(sizes_.rowHeights, walker.attribute(kTable, "style-name"),
                                    kDefaultRowHeight);
                column_ = 0;
                rowTexts_.clear();
            } else if (rowDepth_ != 0 && (walker.is(kTable, "table-cell") ||
                                          walker.is(kTable, "covered-table-cell"))) {
                cellDepth_ = walker.depth();
                cellRepeat_ = repeatOf(walker.attribute(kTable, "number-columns-repeated"));
                cellText_.clear();
            } else if (cellDepth_ != 0 && (walker.is(kText, "p") || walker.is(kText, "h"))) {
                if (!cellText_.empty()) {
                    cellText_ += '\r';
                }
                appendOdpParagraph(walker, 1, budget_, cellText_);
            } else if (walker.is(kOffice, "annotation")) {
                walker.skipChildren();
            }
        }
        // Closes the cell, row and table still open when the part ends.
        closeFinished(0);
        return std::move(texts_);
    }

  private:
    // Columns of one width: `count` of them from column `index` (from 0), the first at `x`.
    struct ColumnRun {
        double x;
        double width;
        std::uint64_t index;
        std::uint64_t count;
    };

    static double sizeOf(const std::unordered_map<std::string, double>& sizes, const char* style,
                         double fallback) {
        if (style == nullptr) {
            return fallback;
        }
        const auto found = sizes.find(style);
        return found == sizes.end() ? fallback : found->second;
    }

    // The order matters: the cell's texts must reach rowTexts_ before finishRow copies and clears
    // them.
    void closeFinished(std::uint32_t depth) {
        if (cellDepth_ != 0 && depth <= cellDepth_) {
            finishCell();
        }
        if (rowDepth_ != 0 && depth <= rowDepth_) {
            finishRow();
        }
        if (tableDepth_ != 0 && depth <= tableDepth_) {
            tableDepth_ = 0;
            tableDone_ = true;
        }
    }

    // The columns [column_, column_ + cellRepeat_) the cell covers: its text once for each
    // of them inside the area. Runs of equal columns are taken whole, so a cell repeated over
    // a million columns costs no more than one.
    void finishCell() {
        // column_ advances even for an empty cell, so later cells keep their true columns.
        cellDepth_ = 0;
        const std::uint64_t first = column_;
        column_ += cellRepeat_;
        if (cellText_.empty()) {
            return;
        }
        // The first run that reaches the cell's first column.
        auto run = std::upper_bound(columns_.begin(), columns_.end(), first,
                                    [](std::uint64_t column, const ColumnRun& candidate) {
                                        return column < candidate.index + candidate.count;
                                    });
        std::uint64_t at = first;
        while (at < column_) {
            // The columns past the last one the table describes have the default width.
            const ColumnRun place = run != columns_.end()
                                        ? *run
                                        : ColumnRun{x_, kDefaultColumnWidth, columnCount_,
                                                    ~std::uint64_t{0} - columnCount_};
            // Handles the part of the cell that lies inside this run, then moves on to the next
            // run.
            const std::uint64_t end = std::min(column_, place.index + place.count);
            const double x = place.x + place.width * static_cast<double>(at - place.index);
            // Runs only move right, so once a run starts past the area's right edge, no later
            // column can be shown.
            if (settings_.area && x >= settings_.area->left + settings_.area->width) {
                return;
            }
            const auto visible =
                visibleRepeats(x, place.width, end - at,
                               settings_.area ? std::optional(settings_.area->left) : std::nullopt,
                               settings_.area ? settings_.area->width : 0);
            if (visible) {
                // Only the number of visible copies matters; each copy pushes the cell's text
                // again and is charged to the budget.
                for (std::uint64_t k = visible->first; k <= visible->second; ++k) {
                    rowTexts_.push_back(cellText_);
                    budget(cellText_.size());
                }
            }
            at = end;
            if (run != columns_.end()) {
                ++run;
            }
        }
    }

    // y_ advances even for an empty or hidden row, so the rows after it keep their true positions.
    void finishRow() {
        rowDepth_ = 0;
        const double top = y_;
        y_ += rowHeight_ * static_cast<double>(rowRepeat_);
        if (rowTexts_.empty()) {
            return;
        }
        // For example, a row of height 452 repeated 10 times from y 0, with an area top of 1000
        // and height of 1000, shows copies floor(2.21) = 2 through ceil(4.42) - 1 = 4. That is 3
        // copies of the row's texts.
        const auto visible =
            visibleRepeats(top, rowHeight_, rowRepeat_,
                           settings_.area ? std::optional(settings_.area->top) : std::nullopt,
                           settings_.area ? settings_.area->height : 0);
        if (!visible) {
            return;
        }
        for (std::uint64_t row = visible->first; row <= visible->second; ++row) {
            for (const std::string& text : rowTexts_) {
                texts_.push_back(text);
                budget(text.size());
            }
        }
        rowTexts_.clear();
    }

    // Counts every copy's bytes against maxTextBytes. It uses maxShapesPerSlide as the cap on
    // texts, both for the whole sheet and for one row, so a wide repeated cell throws before its
    // row is multiplied.
    void budget(std::size_t bytes) {
        textBytes_ += bytes;
        if (textBytes_ > limits_.maxTextBytes || texts_.size() > limits_.maxShapesPerSlide ||
            rowTexts_.size() > limits_.maxShapesPerSlide) {
            throw tooLargeError("an embedded spreadsheet shows more cells than can be read");
        }
    }

    const OdfSheetSizes& sizes_;
    const OdfViewSettings& settings_;
    const ReadLimits& limits_;
    OdpTextBudget budget_;
    std::vector<ColumnRun> columns_;
    double x_ = 0;  // where the columns described so far end
    // Columns described so far, and the first index of the default-width columns that follow them.
    std::uint64_t columnCount_ = 0;
    // Top of the next row.
    double y_ = 0;
    std::uint32_t tableDepth_ = 0;
    bool tableDone_ = false;
    std::uint32_t rowDepth_ = 0;
    std::uint64_t rowRepeat_ = 1;
    double rowHeight_ = kDefaultRowHeight;
    std::uint32_t cellDepth_ = 0;
    std::uint64_t cellRepeat_ = 1;
    // Next column index in the current row.
    std::uint64_t column_ = 0;
    std::string cellText_;
    std::vector<std::string> rowTexts_;
    std::vector<std::string> texts_;
    std::uint64_t textBytes_ = 0;
};

}  // namespace

// Reads every config:config-item in the part, wherever it is nested. The first ActiveTable is
// kept, and emplace keeps the first value of each VisibleArea key, so the first view's values win
// over later views. An area is set only when all four of Top, Left, Width and Height have parsed
// as finite numbers.
OdfViewSettings readOdfViewSettings(XmlStreamWalker& walker) {
    OdfViewSettings settings;
    std::unordered_map<std::string, double> numbers;
    while (walker.next()) {
        if (!walker.is(kConfig, "config-item")) {
            continue;
        }
        const char* name = walker.attribute(kConfig, "name");
        std::string value;
        walker.appendText(value);
        if (name == nullptr) {
            continue;
        }
        const std::string_view key(name);
        if (key == "ActiveTable" && settings.activeTable.empty()) {
            settings.activeTable = value;
        } else if (key.starts_with("VisibleArea")) {
            char* end = nullptr;
            const double number = std::strtod(value.c_str(), &end);
            if (end != value.c_str() && std::isfinite(number)) {
                numbers.emplace(std::string(key), number);
            }
        }
    }
    const auto at = [&](const char* key) { return numbers.find(key); };
    if (at("VisibleAreaTop") != numbers.end() && at("VisibleAreaLeft") != numbers.end() &&
        at("VisibleAreaWidth") != numbers.end() && at("VisibleAreaHeight") != numbers.end()) {
        // All four keys were found above, so operator[] only reads existing entries here.
        settings.area = OdfViewArea{numbers["VisibleAreaLeft"], numbers["VisibleAreaTop"],
                                    numbers["VisibleAreaWidth"], numbers["VisibleAreaHeight"]};
    }
    return settings;
}

// Properties seen when no style is current are ignored. A later property element of the same style
// overwrites the earlier size.
void OdfSheetSizes::noteProperties(const XmlStreamWalker& walker) {
    if (styleName_.empty()) {
        return;
    }
    if (walker.is(kStyle, "table-column-properties")) {
        if (const auto width = lengthOf(walker.attribute(kStyle, "column-width"))) {
            columnWidths[styleName_] = *width;
        }
    } else if (walker.is(kStyle, "table-row-properties")) {
        if (const auto height = lengthOf(walker.attribute(kStyle, "row-height"))) {
            rowHeights[styleName_] = *height;
        }
    }
}

// One SpreadsheetTexts per call, so no state carries over between objects.
std::vector<std::string> readOdfSpreadsheetTexts(XmlStreamWalker& walker,
                                                 const OdfSheetSizes& sizes,
                                                 const OdfViewSettings& settings,
                                                 const ReadLimits& limits) {
    return SpreadsheetTexts(sizes, settings, limits).read(walker);
}

}  // namespace quorvane::host
