#pragma once
// The texts an OpenDocument chart draws, from the chart object's own content: its title and
// subtitle, the axis titles, the legend's and data labels' own texts, and the text values of
// the table the chart keeps its data in (series names, category labels, text cells). Numbers of
// the data table are no text a reader would look for an address in, and are left out.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/model/read_limits.h"
#include "host/zip/zip_package.h"

namespace quorvane::host {

// The texts of the chart kept in the package's folder `folder` ("./Object 1" or "Object 1"), in
// document order. Nothing when the folder holds no chart. Throws ReadError for a chart part
// beyond the caps, or one holding more texts than a slide may hold shapes.
std::optional<std::vector<std::string>> readOdfChartTexts(ZipPackage& package,
                                                          std::string_view folder,
                                                          const ReadLimits& limits);

}  // namespace quorvane::host
