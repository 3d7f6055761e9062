/*
 * Reads each listed file ahead on worker threads, then hands the files one at a time, in list
 * order, to the reader host, which finds addresses and passes them to the results sink. One
 * seen-addresses set in the scan context serves the whole run. The output format decides whether
 * an address is written at once, gathered for one comma-delimited line, or written as a JSON
 * record with the file, slide and shape last set by the reader's callback. The error reporter
 * counts failures per file, and the progress line is cleared before any error line is written.
 */
#include "cli/batch_run.h"

#include <chrono>

#include "extract/budgeted_read.h"
#include "extract/file_in_hand.h"
#include "extract/presentation_text_reader.h"
#include "extract/read_ahead.h"
#include "host/automation/reader_automation.h"
#include "output/json_record.h"
#include "output/results_format.h"

namespace quorvane::cli {
namespace {

constexpr const char* kProgram = "quorvane-extract";

// Where addresses go: straight to the output as they are found, or gathered for one line.
class BatchResults : public extract::ResultsList {
  public:
    BatchResults(OutputFormat format, std::ostream& out) : format_(format), out_(out) {}

    // count rises for every address in every format. In Json the record dereferences file, so
    // runBatch must set file before the reader can append; slide, shape and included are whatever
    // the reader's callback last set.
    void append(const std::string& address) override {
        ++count;
        switch (format_) {
            case OutputFormat::Lines:
                out_ << address << '\n';
                break;
            case OutputFormat::CommaDelimited:
                gathered_.push_back(address);
                break;
            case OutputFormat::Json:
                out_ << output::jsonAddressRecord(address, *file, slide, shape, included) << '\n';
                break;
        }
    }

    // Comma-delimited output is written only here, so nothing of it appears until the run ends.
    // The stream is flushed in every format.
    void finish() {
        if (format_ == OutputFormat::CommaDelimited) {
            out_ << output::commaDelimitedLine(gathered_);
        }
        out_.flush();
    }

    // Where the next address comes from: runBatch sets file for each file, and the reader's
    // callback sets the other three.
    const std::string* file = nullptr;
    int slide = 0;
    int shape = 0;
    const host::IncludedText* included = nullptr;
    std::size_t count = 0;

  private:
    OutputFormat format_;
    std::ostream& out_;
    std::vector<std::string> gathered_;
};

class ProgressLine {
  public:
    ProgressLine(bool enabled, std::ostream& err, std::size_t total)
        : enabled_(enabled), err_(err), total_(total), start_(Clock::now()), last_(start_) {}

    // done and addresses are running totals. The first line appears only once the run is at least
    // 1 s old; after that, lines come at least 200 ms apart. A run that ends in 0.8 s prints none.
    void update(std::size_t done, std::size_t addresses) {
        if (!enabled_) {
            return;
        }
        const auto now = Clock::now();
        // Only long runs get a progress line, refreshed a few times a second.
        if (now - start_ < std::chrono::seconds(1) ||
            now - last_ < std::chrono::milliseconds(200)) {
            return;
        }
        last_ = now;
        shown_ = true;
        err_ << '\r' << kProgram << ": " << done << '/' << total_ << " files, " << addresses
             << " addresses" << std::flush;
    }

    void clear() {
        if (shown_) {
            // A carriage return, then the ANSI erase-to-end-of-line sequence, so the next output
            // starts on a blank line.
            err_ << "\r\033[K" << std::flush;
            shown_ = false;
        }
    }

  private:
    using Clock = std::chrono::steady_clock;
    bool enabled_;
    std::ostream& err_;
    std::size_t total_;
    Clock::time_point start_;
    Clock::time_point last_;
    bool shown_ = false;
};

class BatchReporter : public extract::ErrorReporter {
  public:
    BatchReporter(std::ostream& err, ProgressLine& progress) : err_(err), progress_(progress) {}
    // runBatch reads failuresOfFile after each file to count the file as read or failed. The
    // progress line is cleared first so the error does not run on from it.
    void showApplicationError(std::string_view, int, std::string_view description) override {
        ++failuresOfFile;
        progress_.clear();
        err_ << kProgram << ": " << *file << ": " << description << '\n';
    }
    const std::string* file = nullptr;
    int failuresOfFile = 0;

  private:
    std::ostream& err_;
    ProgressLine& progress_;
};

}  // namespace

BatchSummary runBatch(const std::vector<inputs::InputFile>& files, const BatchOptions& options,
                      std::ostream& out, std::ostream& err) {
    BatchSummary summary;
    BatchResults results(options.format, out);
    ProgressLine progress(options.progress, err, files.size());
    BatchReporter reporter(err, progress);

    // The set is put in the slot once, before the loop, so every file of the run checks against
    // the same addresses.
    extract::SeenAddressesSlot seen;
    seen.put(std::make_shared<extract::SeenAddresses>());
    extract::ScanContext scan{seen, results, {}};

    // The reader host opens whatever the read-ahead read for the file in hand.
    const auto inHand = std::make_shared<extract::FileInHand>();
    // The opener reads through inHand, so the host opens whatever the loop holds at that moment.
    host::ReaderAutomation automation(extract::openerOf(inHand));
    extract::ReaderContext reader{automation, reporter, scan,
                                  [&](int slide, int shape, const host::IncludedText* included) {
                                      results.slide = slide;
                                      results.shape = shape;
                                      results.included = included;
                                  }};

    // Files read ahead wait for memory that the files before them hold; the file the run waits
    // for never does. Declared before the read-ahead, whose workers draw from it.
    const auto budget = std::make_shared<extract::MemoryBudget>(extract::kRunMemoryBudget);
    // The workers run the reader for any index, up to options.jobs at a time. take(i) then hands
    // the outcomes back strictly in list order.
    extract::ReadAhead<extract::ListedFileOutcome> readAhead(
        files.size(), options.jobs, [&files, &budget, &options](std::size_t index) {
            return extract::readListedFileWithin(budget, index, files[index].path,
                                                 files[index].fromFolder, options.include,
                                                 options.pictures);
        });
    // Destroyed before the read-ahead, which waits for the reads in progress.
    const struct StopWaitingOnExit {
        extract::MemoryBudget& budget;
        ~StopWaitingOnExit() { budget.stopWaiting(); }
    } stopWaitingOnExit{*budget};
    // Marking i as oldest before taking it lets the file the loop waits on claim memory without
    // waiting for later files.
    for (std::size_t i = 0; i < files.size(); ++i) {
        budget->setOldest(i);
        extract::ListedFileOutcome outcome = readAhead.take(i);
        // A skipped file is never held or read. It counts only as skipped, not as read or failed.
        if (outcome.skipped) {
            ++summary.skipped;
            continue;
        }
        inHand->hold(std::move(outcome));
        results.file = &files[i].path;
        reporter.file = &files[i].path;
        reporter.failuresOfFile = 0;
        extract::DoItByFile(files[i].path, reader);
        inHand->release();
        // Exactly one counter is incremented: a file with two reported errors adds 1 to failed,
        // not 2.
        ++(reporter.failuresOfFile == 0 ? summary.read : summary.failed);
        progress.update(i + 1, results.count);
    }
    progress.clear();
    // Comma-delimited output is written only after the progress line is gone.
    results.finish();
    summary.addresses = results.count;
    return summary;
}

}  // namespace quorvane::cli
