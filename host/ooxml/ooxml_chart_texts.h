#pragma once
// The texts a chart draws, from its chart part: a DrawingML chart (c:chartSpace) or a
// chart-extension part (cx:chartSpace).
//
// Read in document order: rich texts (the title, axis titles, data labels with text of their
// own: c:rich, cx:rich), series names written as literals (c:tx/c:v, cx:txData/cx:v), and the
// text values of cached data (c:strCache, c:strLit and c:multiLvlStrCache points; cx:strDim
// points). Numbers (c:numCache, c:numLit, cx:numDim), formulas and formatting are no text a
// person reads as such. Empty texts are left out.

#include <cstdint>
#include <string>
#include <vector>

#include "host/model/read_limits.h"

namespace quorvane::host {

class XmlStreamWalker;

// Throws ReadError: TooLarge when the chart holds more than limits.maxShapesPerSlide texts (a
// cache of a million categories is refused before it is held), or when its text passes
// limits.maxTextBytes counted from `textBytesBefore`; Corrupt when the part is no chart.
std::vector<std::string> readOoxmlChartTexts(XmlStreamWalker& walker, const ReadLimits& limits,
                                             std::uint64_t textBytesBefore);

}  // namespace quorvane::host
