#pragma once
// Loading the recogniser. It lives in a module of the program's folder, loaded only when a run
// first asks for pictures: a run without them never loads libtesseract, Leptonica and their
// libraries, and no other user of the readers links them.

#include <filesystem>
#include <string>

#include "host/picture/recogniser.h"
#include "host/picture/recognition_settings.h"

namespace quorvane::picture {

// The folder of the running program's executable, where its module is.
std::filesystem::path programFolder();

// The engine that makes the recognisers of the module in `folder`. The module is loaded when the
// first recogniser is made (once per process; it stays loaded), so a run whose pictures are all in
// the cache never loads it. Throws std::runtime_error with a message for the user when the module
// is missing; the engine's create() throws one when it cannot be loaded.
RecognitionEngine loadRecognitionEngine(const RecognitionSettings& settings,
                                        const std::string& dataFolder,
                                        const std::filesystem::path& folder = programFolder());

}  // namespace quorvane::picture
