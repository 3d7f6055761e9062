#pragma once
// The cells an OpenDocument spreadsheet object shows: those of the sheet its view settings
// make active, inside the rectangle they say is visible, matched against the columns' widths
// and the rows' heights. An embedded spreadsheet shows only that part of its sheet; a cell
// far outside it is not seen.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/model/read_limits.h"
#include "host/xml/xml_stream_walker.h"

namespace quorvane::host {

// Lengths in hundredths of a millimetre, as the view settings give them.
struct OdfViewArea {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

struct OdfViewSettings {
    std::optional<OdfViewArea> area;  // none: every cell is read
    std::string activeTable;          // empty: the first sheet
};

// The first view's VisibleArea rectangle and ActiveTable, from a settings.xml part.
OdfViewSettings readOdfViewSettings(XmlStreamWalker& walker);

// Column widths and row heights by automatic style name, gathered from the styles that come
// before the body.
class OdfSheetSizes {
  public:
    // The style whose properties are read next (null for an element that is no style).
    void startStyle(const char* name) { styleName_ = name == nullptr ? "" : name; }
    // Notes a style:table-column-properties or style:table-row-properties element.
    void noteProperties(const XmlStreamWalker& walker);

    std::unordered_map<std::string, double> columnWidths;
    std::unordered_map<std::string, double> rowHeights;

  private:
    std::string styleName_;
};

// The texts of the cells shown, row by row, a cell's paragraphs joined by CR; the walker
// stands on office:spreadsheet and is left at the end of the part. Repeated rows and cells
// give their text once per repetition shown, and cost only what is shown. Throws ReadError
// (TooLarge) beyond limits.maxTextBytes, or beyond limits.maxShapesPerSlide texts.
std::vector<std::string> readOdfSpreadsheetTexts(XmlStreamWalker& walker,
                                                 const OdfSheetSizes& sizes,
                                                 const OdfViewSettings& settings,
                                                 const ReadLimits& limits);

}  // namespace quorvane::host
