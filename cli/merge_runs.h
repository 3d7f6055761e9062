#pragma once
// quorvane-extract --merge: the --json outputs of runs over consecutive slices of one list,
// printed as one run over the whole list prints its results, in any output format.

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "cli/batch_run.h"

namespace quorvane::cli {

// Merges the outputs in the order given ("-" is `in`). Returns the exit status: 0 when every
// output was merged, 1 when the results could not be written, 2 when an output cannot be read
// or is not a --json output; then nothing goes to `out`, since a merge missing a slice would
// look complete.
int mergeRuns(const std::vector<std::string>& outputs, OutputFormat format, std::istream& in,
              std::ostream& out, std::ostream& err);

}  // namespace quorvane::cli
