#pragma once
// The texts of embedded Office Open XML workbooks and documents. A presentation is read by
// the presentation reader itself.

#include <string>
#include <vector>

#include "host/model/read_limits.h"
#include "host/zip/zip_package.h"

namespace quorvane::host {

struct WorkbookTexts {
    std::vector<std::string> texts;
    // Whether the workbook names the range the object shows (oleSize).
    bool rangeNamed = false;
};

// The cells of the sheet the workbook opens on (its active tab), inside the range the
// embedded object shows: the workbook's oleSize range, or every cell when it names none. Row
// by row, each as the file keeps it: shared and inline strings, numbers and formula results as
// written (no number format applied), TRUE/FALSE for booleans, error codes. Empty cells give
// nothing. Throws ReadError.
WorkbookTexts readWorkbookTexts(ZipPackage& package, const std::string& workbookPart,
                                const ReadLimits& limits);

// The paragraphs of a document's body (tables and text boxes included), in document order, a
// text box's paragraphs before the paragraph that anchors it. Tabs as U+0009, line breaks as
// U+000B; deleted text and field codes are left out; empty paragraphs give nothing. Throws
// ReadError.
std::vector<std::string> readWordDocumentTexts(ZipPackage& package, const std::string& documentPart,
                                               const ReadLimits& limits);

}  // namespace quorvane::host
