#pragma once
// Starting the text recognition of a run that asks for pictures, the same way for the batch
// command and the window: the language data is checked first, so a missing package is named
// before any file is read; then the recogniser is loaded and the run's service made.

#include <memory>
#include <string>
#include <vector>

#include "host/picture/picture_text_service.h"

namespace quorvane::picture {

struct PictureReadingOptions {
    std::vector<std::string> languages{"eng"};
    bool cache = true;  // the cache across runs
};

// Throws std::runtime_error whose message tells the user what to install.
std::unique_ptr<PictureTextService> startPictureReading(const PictureReadingOptions& options);

}  // namespace quorvane::picture
