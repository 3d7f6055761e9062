/*
 * Implements --merge. Each named output, or standard input for "-", is added in order to one
 * output::MergedRuns, and then its records are written in the chosen format, with a count line on
 * the error stream. A folder or a file that cannot be opened throws MergeInputError, which
 * mergeRuns turns into status 2 before any record is written.
 */
#include "cli/merge_runs.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "output/merged_runs.h"
#include "output/results_format.h"

namespace quorvane::cli {
namespace {

constexpr const char* kProgram = "quorvane-extract";

void addOutput(output::MergedRuns& merged, const std::string& name, std::istream& in) {
    if (name == "-") {
        merged.add(in, "standard input");
        return;
    }
    std::error_code ignored;
    // A folder is refused by name before any attempt to open it.
    if (std::filesystem::is_directory(name, ignored)) {
        throw output::MergeInputError(name + ": it is a folder");
    }
    std::ifstream file(name, std::ios::binary);
    if (!file) {
        // The message uses the errno left by the failed open.
        throw output::MergeInputError(name + ": " + std::strerror(errno));
    }
    merged.add(file, name);
}

void writeRecords(const std::vector<output::MergedRecord>& records, OutputFormat format,
                  std::ostream& out) {
    switch (format) {
        case OutputFormat::Lines:
            for (const auto& record : records) {
                out << record.address << '\n';
            }
            break;
        case OutputFormat::CommaDelimited: {
            std::vector<std::string> addresses;
            addresses.reserve(records.size());
            for (const auto& record : records) {
                addresses.push_back(record.address);
            }
            out << output::commaDelimitedLine(addresses);
            break;
        }
        // JSON output writes each record's stored line unchanged instead of rebuilding it from the
        // address.
        case OutputFormat::Json:
            for (const auto& record : records) {
                out << record.line << '\n';
            }
            break;
    }
    // Flushing here lets the !out check in mergeRuns catch write errors that were still buffered.
    out.flush();
}

}  // namespace

int mergeRuns(const std::vector<std::string>& outputs, OutputFormat format, std::istream& in,
              std::ostream& out, std::ostream& err) {
    output::MergedRuns merged;
    try {
        for (const auto& name : outputs) {
            addOutput(merged, name, in);
        }
    } catch (const output::MergeInputError& error) {
        err << kProgram << ": " << error.what() << '\n';
        return 2;
    }
    // Records are written only after every input was added, so an input error leaves out
    // untouched.
    writeRecords(merged.records(), format, out);
    // Example: two outputs of 3 and 4 records sharing one address print "2 outputs merged, 7
    // records; 6 addresses".
    err << kProgram << ": " << outputs.size() << " outputs merged, " << merged.recordsRead()
        << " records; " << merged.records().size() << " addresses\n";
    if (!out) {
        err << kProgram << ": cannot write the results\n";
        return 1;
    }
    return 0;
}

}  // namespace quorvane::cli
