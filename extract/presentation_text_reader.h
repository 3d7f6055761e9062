#pragma once
// Reads the text of one presentation file through the presentation host and hands the text of
// every shape that has a text frame to the address scanner. The host is created (or found),
// made visible, and quit once per file. Failures are reported step by step and never raised.

#include <functional>
#include <string>

#include "extract/address_scanner.h"
#include "extract/application_error.h"
#include "host/automation/automation.h"

namespace quorvane::extract {

struct ReaderContext {
    host::Automation& automation;
    ErrorReporter& reporter;
    ScanContext& scan;
    // Told which text goes to the scanner next: slide and shape from 1, and for a text of the
    // wider reading, that text (else null); optional.
    std::function<void(int slide, int shape, const host::IncludedText* included)> beforeScan;
};

void DoItByFile(const std::string& path, ReaderContext& context);

}  // namespace quorvane::extract
