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

// Loads the module from `folder` (once per process; it stays loaded) and returns the engine
// that makes its recognisers. Throws std::runtime_error with a message for the user when the
// module cannot be loaded.
RecognitionEngine loadRecognitionEngine(const RecognitionSettings& settings,
                                        const std::string& dataFolder,
                                        const std::filesystem::path& folder = programFolder());

}  // namespace quorvane::picture
