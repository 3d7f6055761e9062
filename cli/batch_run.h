#pragma once
// A batch extraction: every file read as the window's run reads it, with one dictionary for the
// whole run, files read ahead on worker threads, and results in discovery order.

#include <cstddef>
#include <ostream>
#include <vector>

#include <string>

#include "host/model/included_text.h"
#include "host/model/picture_texts.h"
#include "inputs/input_files.h"

namespace quorvane::cli {

enum class OutputFormat { Lines, CommaDelimited, Json };

struct BatchOptions {
    OutputFormat format = OutputFormat::Lines;
    unsigned jobs = 1;
    bool progress = false;        // a progress line on the error stream (a terminal)
    host::IncludedKinds include;  // the wider reading's kinds of text; none by default
    // Reading text in pictures: the recogniser's languages, and whether the cache across runs
    // is used (--no-cache).
    std::vector<std::string> ocrLanguages{"eng"};
    bool pictureCache = true;
    // The run's text recognition when include has pictures (pictureTexts() makes it).
    host::PictureTexts* pictures = nullptr;
};

struct BatchSummary {
    std::size_t read = 0;
    std::size_t failed = 0;
    std::size_t skipped = 0;
    std::size_t addresses = 0;
};

BatchSummary runBatch(const std::vector<inputs::InputFile>& files, const BatchOptions& options,
                      std::ostream& out, std::ostream& err);

}  // namespace quorvane::cli
