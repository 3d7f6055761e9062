/*
 * Reads the texts of embedded OOXML objects. For a workbook, the workbook part supplies the shown
 * range (oleSize) and the relationship id of the active tab's sheet. The workbook's relationships
 * resolve that id to the sheet part, and SheetCells collects the values of the cells inside the
 * range, in sheet order. Shared strings are then read only for the indices those cells name, and
 * are substituted back in the same order. For a word-processing document, every paragraph of the
 * body is read, with paragraphs nested inside runs (text boxes) kept apart on a stack.
 */
#include "host/objects/ooxml_object_texts.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "host/objects/cell_reference.h"
#include "host/ooxml/opc_relationships.h"
#include "host/xml/xml_stream_walker.h"

namespace quorvane::host {
namespace {

constexpr XmlNamespace kSheet = XmlNamespace::SpreadsheetML;
constexpr XmlNamespace kWord = XmlNamespace::WordprocessingML;

// Both the transitional and the strict relationship type are accepted for the shared strings part.
constexpr std::string_view kSharedStringsTransitional =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
constexpr std::string_view kSharedStringsStrict =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/sharedStrings";

std::optional<XmlStreamWalker> openPart(ZipPackage& package, const std::string& part,
                                        const ReadLimits& limits) {
    std::optional<PartBytes> bytes = package.readPart(part);
    if (!bytes) {
        return std::nullopt;
    }
    return std::optional<XmlStreamWalker>(std::in_place, std::move(*bytes), part, limits);
}

// Gives the fallback for a missing attribute, for text with no leading digits, or for a value
// beyond 32 bits. Trailing text is ignored, so "12abc" gives 12.
std::uint32_t unsignedValue(const char* text, std::uint32_t fallback) {
    if (text == nullptr) {
        return fallback;
    }
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    return end == text || value > 0xFFFFFFFFul ? fallback : static_cast<std::uint32_t>(value);
}

// What the workbook part says about the object's view.
struct WorkbookView {
    std::optional<CellRange> shown;
    std::string sheetId;  // relationship id of the sheet it opens on
};

// Only sheets, bookViews and oleSize are entered among the workbook's children. activeTab comes
// from the first workbookView only. An out-of-range tab falls back to the first sheet, so three
// sheets with activeTab 5 give sheets[0].
WorkbookView readWorkbookView(XmlStreamWalker& walker) {
    WorkbookView view;
    std::vector<std::string> sheets;
    std::uint32_t activeTab = 0;
    bool viewSeen = false;
    while (walker.next()) {
        if (walker.depth() == 2 && !walker.is(kSheet, "sheets") &&
            !walker.is(kSheet, "bookViews") && !walker.is(kSheet, "oleSize")) {
            walker.skipChildren();
        } else if (walker.is(kSheet, "oleSize")) {
            if (const char* ref = walker.attribute(XmlNamespace::None, "ref")) {
                view.shown = parseCellRange(ref);
            }
        } else if (walker.is(kSheet, "workbookView") && !viewSeen) {
            viewSeen = true;
            activeTab = unsignedValue(walker.attribute(XmlNamespace::None, "activeTab"), 0);
        } else if (walker.is(kSheet, "sheet")) {
            const char* id = walker.attribute(XmlNamespace::OfficeRelationships, "id");
            sheets.emplace_back(id == nullptr ? "" : id);
        }
    }
    if (!sheets.empty()) {
        view.sheetId = sheets[activeTab < sheets.size() ? activeTab : 0];
    }
    return view;
}

// One cell's value as read from the sheet: a text, or an index into the shared strings.
struct CellValue {
    std::string text;
    std::optional<std::uint32_t> shared;
};

// Collects cell values in document order, keeping only cells inside the shown range when there is
// one.
class SheetCells {
  public:
    SheetCells(std::optional<CellRange> shown) : shown_(shown) {}

    void read(XmlStreamWalker& walker) {
        std::uint32_t row = 0;
        std::uint32_t column = 0;
        std::uint32_t cellDepth = 0;
        while (walker.next()) {
            // The walker reports only starts, so reaching an element at or above the cell's depth
            // means the cell has ended.
            if (cellDepth != 0 && walker.depth() <= cellDepth) {
                finishCell();
                cellDepth = 0;
            }
            if (walker.depth() == 2 && !walker.is(kSheet, "sheetData")) {
                walker.skipChildren();
            } else if (walker.is(kSheet, "row")) {
                // A row without an r attribute follows the previous one: after row 4, it becomes
                // row 5. A row outside the shown range is skipped whole.
                row = unsignedValue(walker.attribute(XmlNamespace::None, "r"), row + 1);
                column = 0;
                if (shown_ && (row < shown_->first.row || row > shown_->last.row)) {
                    walker.skipChildren();
                }
            } else if (walker.is(kSheet, "c")) {
                const char* ref = walker.attribute(XmlNamespace::None, "r");
                const auto position = ref == nullptr ? std::nullopt : parseCellReference(ref);
                // A cell without a usable reference takes the column after the previous cell in
                // its row, and the current row.
                column = position ? position->column : column + 1;
                const CellPosition cell{position ? position->row : row, column};
                if (shown_ && !shown_->contains(cell)) {
                    walker.skipChildren();
                    continue;
                }
                const char* type = walker.attribute(XmlNamespace::None, "t");
                // An absent type is taken as "n".
                type_ = type == nullptr ? "n" : type;
                value_.clear();
                cellDepth = walker.depth();
            } else if (cellDepth != 0 && walker.is(kSheet, "v")) {
                walker.appendText(value_);
            } else if (cellDepth != 0 && walker.is(kSheet, "t")) {
                walker.appendText(value_);
            } else if (walker.is(kSheet, "rPh") || walker.is(kSheet, "f")) {
                walker.skipChildren();
            }
        }
        // Closes a cell still open when the part ends.
        if (cellDepth != 0) {
            finishCell();
        }
    }

    std::vector<CellValue>& values() { return values_; }

  private:
    void finishCell() {
        // A shared index that is not a number becomes 0xFFFFFFFF, which readSharedStrings does not
        // reach within 32-bit counts. A boolean cell always yields a value, with anything but "1"
        // giving FALSE. Other cells with an empty value are dropped.
        if (type_ == "s") {
            values_.push_back({{}, unsignedValue(value_.c_str(), 0xFFFFFFFF)});
        } else if (type_ == "b") {
            values_.push_back({value_ == "1" ? "TRUE" : "FALSE", std::nullopt});
        } else if (!value_.empty()) {
            values_.push_back({std::move(value_), std::nullopt});
        }
        value_.clear();
    }

    std::optional<CellRange> shown_;
    std::vector<CellValue> values_;
    std::string type_;
    std::string value_;
};

// The shared strings the cells name, by index; the others are skipped unread.
void readSharedStrings(XmlStreamWalker& walker,
                       std::unordered_map<std::uint32_t, std::string>& wanted) {
    // index counts the top-level si items from 0. The t runs of a rich-text item are appended into
    // one string, while phonetic runs are left out.
    std::int64_t index = -1;
    std::string* current = nullptr;
    while (walker.next()) {
        if (walker.is(kSheet, "si") && walker.depth() == 2) {
            ++index;
            const auto found = wanted.find(static_cast<std::uint32_t>(index));
            current = found == wanted.end() ? nullptr : &found->second;
            if (current == nullptr) {
                walker.skipChildren();
            }
        } else if (walker.is(kSheet, "rPh")) {
            walker.skipChildren();
        } else if (walker.is(kSheet, "t") && current != nullptr) {
            walker.appendText(*current);
        }
    }
}

}  // namespace

WorkbookTexts readWorkbookTexts(ZipPackage& package, const std::string& workbookPart,
                                const ReadLimits& limits) {
    std::optional<XmlStreamWalker> workbook = openPart(package, workbookPart, limits);
    if (!workbook) {
        return {};
    }
    const WorkbookView view = readWholePart(*workbook, [&] { return readWorkbookView(*workbook); });
    WorkbookTexts result;
    // Set from whether oleSize gave a range, even when nothing further can be read.
    result.rangeNamed = view.shown.has_value();
    const std::optional<Relationships> relationships =
        Relationships::read(package, workbookPart, limits);
    if (!relationships) {
        return result;
    }
    const Relationship* sheet = relationships->findById(view.sheetId);
    // A sheet with an external target is not read.
    if (sheet == nullptr || sheet->external) {
        return result;
    }
    std::optional<XmlStreamWalker> sheetWalker = openPart(package, sheet->target, limits);
    if (!sheetWalker) {
        return result;
    }
    SheetCells cells(view.shown);
    readWholePart(*sheetWalker, [&] { cells.read(*sheetWalker); });

    // Distinct indices are pre-filled with empty strings, so readSharedStrings fills only the
    // entries the cells need.
    std::unordered_map<std::uint32_t, std::string> shared;
    for (const CellValue& value : cells.values()) {
        if (value.shared) {
            shared.emplace(*value.shared, std::string());
        }
    }
    const Relationship* strings =
        relationships->findByType({kSharedStringsTransitional, kSharedStringsStrict});
    // The shared strings part is opened only when some kept cell names an index.
    if (!shared.empty() && strings != nullptr && !strings->external) {
        if (std::optional<XmlStreamWalker> walker = openPart(package, strings->target, limits)) {
            readWholePart(*walker, [&] { readSharedStrings(*walker, shared); });
        }
    }
    for (CellValue& value : cells.values()) {
        // An index the part never reached stays empty, and its cell is dropped like any empty
        // text.
        std::string text = value.shared ? shared[*value.shared] : std::move(value.text);
        if (!text.empty()) {
            result.texts.push_back(std::move(text));
        }
    }
    return result;
}

// Texts come one per non-empty paragraph. A paragraph nested in another is emitted when it closes,
// which is before its outer paragraph.
std::vector<std::string> readWordDocumentTexts(ZipPackage& package, const std::string& documentPart,
                                               const ReadLimits& limits) {
    std::optional<XmlStreamWalker> walker = openPart(package, documentPart, limits);
    if (!walker) {
        return {};
    }
    std::vector<std::string> texts;
    // Open paragraphs, outermost first: a text box's paragraphs sit inside a run of another.
    std::vector<std::pair<std::uint32_t, std::string>> open;
    // Emits every open paragraph at or below the new element's depth, since the walker has left
    // them, innermost first.
    auto closeUpTo = [&](std::uint32_t depth) {
        while (!open.empty() && open.back().first >= depth) {
            if (!open.back().second.empty()) {
                texts.push_back(std::move(open.back().second));
            }
            open.pop_back();
        }
    };
    readWholePart(*walker, [&] {
        while (walker->next()) {
            closeUpTo(walker->depth());
            // Among the document element's children, only the body is read.
            if (walker->depth() == 2 && !walker->is(kWord, "body")) {
                walker->skipChildren();
            } else if (walker->is(kWord, "p")) {
                open.emplace_back(walker->depth(), std::string());
            } else if (open.empty()) {
                continue;
            } else if (walker->is(kWord, "t")) {
                // Text always goes to the innermost open paragraph.
                walker->appendText(open.back().second);
            } else if (walker->is(kWord, "tab")) {
                open.back().second += '\t';
            } else if (walker->is(kWord, "br") || walker->is(kWord, "cr")) {
                // Line and carriage breaks become a vertical tab, and tabs become '\t'.
                open.back().second += '\v';
            } else if (walker->is(kWord, "del") || walker->is(kWord, "instrText") ||
                       walker->is(kWord, "delText") || walker->is(kWord, "pPr") ||
                       walker->is(kWord, "rPr")) {
                // Deletions and field codes are not shown; properties hold tab stops, not tabs.
                walker->skipChildren();
            }
        }
        // Emits the paragraphs still open when the part ends.
        closeUpTo(0);
    });
    return texts;
}

}  // namespace quorvane::host
