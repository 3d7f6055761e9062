#pragma once
// Loading the recogniser. Debian's libtesseract is built with OpenMP, whose runtime reads
// OMP_THREAD_LIMIT once, when it is loaded, and otherwise runs a pool of threads per engine:
// on two cores a text-dense picture then takes several times the CPU of one thread, and the
// run's own worker threads already keep every core busy. Setting the variable in main() is too
// late for a library the program is linked with (the runtime was loaded before main), so the
// recogniser lives in a module of the program's folder that is loaded only when a run first
// asks for pictures, after the limit is set. Runs without pictures never load it at all.

#include <filesystem>
#include <string>

#include "host/picture/recogniser.h"
#include "host/picture/recognition_settings.h"

namespace quorvane::picture {

// Sets OMP_THREAD_LIMIT=1 for the recogniser. Call at the start of main(), before any thread
// starts (setenv is not safe beside threads that read the environment).
void limitRecogniserThreads();

// The folder of the running program's executable, where its module is.
std::filesystem::path programFolder();

// Loads the module from `folder` (once per process; it stays loaded) and returns the engine
// that makes its recognisers. Throws std::runtime_error with a message for the user when the
// module cannot be loaded.
RecognitionEngine loadRecognitionEngine(const RecognitionSettings& settings,
                                        const std::string& dataFolder,
                                        const std::filesystem::path& folder = programFolder());

}  // namespace quorvane::picture
