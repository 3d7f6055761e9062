#pragma once
// Reading one file of the run's list, on any thread, into what the run then hands to the reader
// host. A file the user named is read whatever its name or content. A file found by walking a
// folder is read only when it is a presentation: anything else is left out as skipped, not
// reported, because folders hold all kinds of files. Whether it is a presentation is decided by
// its first bytes, the same sniff with which the reader refuses foreign files.

#include <exception>
#include <memory>
#include <string>

#include "host/model/picture_texts.h"
#include "host/model/presentation.h"

namespace quorvane::extract {

struct ListedFileOutcome {
    std::shared_ptr<const host::Presentation> deck;  // set when the file was read
    std::exception_ptr failure;                      // set when it was not
    bool skipped = false;  // found in a folder and not a presentation: left out, not reported
};

// Never throws; a failure (a host::ReadError for anything the reader refuses) is in the outcome.
// `include` asks for the wider reading's kinds of text besides the text frames; `pictures` is
// the run's text recognition, for the pictures kind (null: no picture is read).
ListedFileOutcome readListedFile(const std::string& path, bool fromFolder,
                                 host::IncludedKinds include = {},
                                 host::PictureTexts* pictures = nullptr);

}  // namespace quorvane::extract
