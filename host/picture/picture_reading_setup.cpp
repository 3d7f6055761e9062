/*
 * Checks the language data before anything else, then fills in the settings, picks the cache
 * folder only when caching is asked for, and loads the engine with the same data folder the check
 * used.
 */
#include "host/picture/picture_reading_setup.h"

#include <stdexcept>

#include "host/picture/engine_loader.h"
#include "host/picture/language_data.h"

namespace quorvane::picture {

std::unique_ptr<PictureTextService> startPictureReading(const PictureReadingOptions& options) {
    const std::string folder = languageDataFolder();
    if (const auto missing = missingLanguageData(options.languages, folder)) {
        throw std::runtime_error(*missing);
    }
    PictureTextService::Options serviceOptions;
    serviceOptions.settings.languages = recogniserLanguages(options.languages);
    if (options.cache) {
        serviceOptions.cacheFolder = PictureTextCache::defaultFolder();
    }
    RecognitionEngine engine = loadRecognitionEngine(serviceOptions.settings, folder);
    return std::make_unique<PictureTextService>(std::move(serviceOptions), std::move(engine));
}

}  // namespace quorvane::picture
