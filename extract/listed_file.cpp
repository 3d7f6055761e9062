#include "extract/listed_file.h"

#include <new>

#include "host/model/read_error.h"
#include "host/reader/presentation_reader.h"

namespace quorvane::extract {

ListedFileOutcome readListedFile(const std::string& path, bool fromFolder,
                                 host::IncludedKinds include, host::PictureTexts* pictures) {
    ListedFileOutcome outcome;
    try {
        host::ReadLimits limits;
        limits.include = include;
        limits.pictures = pictures;
        outcome.deck =
            std::make_shared<const host::Presentation>(host::readPresentationFile(path, limits));
    } catch (const host::ReadError& error) {
        // The reader opens without blocking and sniffs the first bytes before anything else, so
        // a file of a folder that is not a presentation costs one short read. A file that cannot
        // be opened at all is reported: nobody can tell whether it was a presentation.
        if (fromFolder && error.kind() == host::ReadFailure::NotAPresentation) {
            outcome.skipped = true;
        } else {
            outcome.failure = std::current_exception();
        }
    } catch (const std::bad_alloc&) {
        outcome.failure = std::make_exception_ptr(host::ReadError(
            host::ReadFailure::TooLarge, "The file needs more memory than is available."));
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    return outcome;
}

}  // namespace quorvane::extract
