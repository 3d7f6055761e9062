// The recogniser as a module the programs load when a run first asks for pictures (see
// host/picture/engine_loader.h for why it is not linked into them).

#include <cstring>
#include <exception>

#include "host/picture/engine/tesseract_recogniser.h"
#include "host/picture/engine_module_entry.h"

extern "C" {

__attribute__((visibility("default"))) const char* quorvane_recogniser_version() {
    static const std::string version = quorvane::picture::TesseractRecogniser::version();
    return version.c_str();
}

__attribute__((visibility("default"))) quorvane::picture::Recogniser* quorvane_make_recogniser(
    const quorvane::picture::RecognitionSettings* settings, const char* dataFolder, char* error,
    std::size_t errorSize) {
    try {
        return new quorvane::picture::TesseractRecogniser(*settings, dataFolder);
    } catch (const std::exception& failure) {
        if (errorSize > 0) {
            std::strncpy(error, failure.what(), errorSize - 1);
            error[errorSize - 1] = '\0';
        }
        return nullptr;
    }
}
}
