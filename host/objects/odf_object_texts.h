#pragma once
// The texts of an OpenDocument object: a package of its own, or a sub-document folder inside
// the package it is embedded in ("Object 1/").
//
// - Text documents, presentations and drawings: every paragraph and heading of the body in
//   document order, as the presentation reader reads a paragraph (speaker notes left out).
// - Spreadsheets: the cells of the sheet the object shows (the view settings' ActiveTable, or
//   the first sheet) inside the area the object shows: the view settings' VisibleArea
//   rectangle, matched against the columns' widths and the rows' heights from their styles.
//   A cell is read when it overlaps that area. Without view settings, every cell of the sheet
//   is read. Row by row; a cell's paragraphs are joined by CR.
// - Charts, formulas and anything else: not read (nothing).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/model/read_limits.h"
#include "host/zip/zip_package.h"

namespace quorvane::host {

// `folder` is "" for a package's own content, or the sub-document's folder ("Object 1",
// "./Object 1/" alike). Nothing when there is no content part or it holds no document this
// reads. Throws ReadError.
std::optional<std::vector<std::string>> readOdfObjectTexts(ZipPackage& package,
                                                           std::string_view folder,
                                                           const ReadLimits& limits);

}  // namespace quorvane::host
