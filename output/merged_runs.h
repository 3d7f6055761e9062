#pragma once
// The --json outputs of runs over consecutive slices of one list, merged into what one run over
// the whole list gives: the first record of each address (by its run-wide key, the address in
// lower case), in list order. Each record is kept as the line its run wrote, so the merged JSON
// is byte for byte that of one run.

#include <cstddef>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "extract/seen_addresses.h"

namespace quorvane::output {

// An input that is not a run's --json output. what() reads "NAME:LINE: description" (no line
// for what concerns the whole input), as a user sees it after the program's name.
class MergeInputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct MergedRecord {
    std::string address;  // as found, in its own case
    std::string line;     // the JSON object as the run wrote it, without the line end
};

class MergedRuns {
  public:
    // Longest line taken: a record holds one address (at most the 64 MB of text one deck may
    // keep) and a file name, so a longer line is not a record.
    static constexpr std::size_t kMaxLineBytes = 128u << 20;

    // Adds the records of one run's output, read to its end. The runs are added in the order
    // of their slices. Throws MergeInputError naming `name` and the line; the records read
    // before the error stay merged.
    void add(std::istream& in, const std::string& name);

    const std::vector<MergedRecord>& records() const { return records_; }
    std::size_t recordsRead() const { return recordsRead_; }

  private:
    extract::SeenAddresses seen_;
    std::vector<MergedRecord> records_;
    std::size_t recordsRead_ = 0;
};

}  // namespace quorvane::output
