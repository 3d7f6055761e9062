#pragma once
// Reading one file of the run's list within the run's memory budget: the read draws for the
// parts and streams it holds, and once it is done it gives back all but what the presentation
// keeps (its text), which goes back when the presentation is freed, after the run handled it.

#include <cstddef>
#include <memory>
#include <string>

#include "extract/listed_file.h"
#include "extract/memory_budget.h"

namespace quorvane::extract {

// The bytes a run's reads draw from at most, besides those of the file the run waits for.
inline constexpr std::size_t kRunMemoryBudget = std::size_t{256} << 20;

// readListedFile for the file at `index` of the list, drawing from `budget`. Never throws.
ListedFileOutcome readListedFileWithin(const std::shared_ptr<MemoryBudget>& budget,
                                       std::size_t index, const std::string& path, bool fromFolder,
                                       host::IncludedKinds include = {},
                                       host::PictureTexts* pictures = nullptr);

// The bytes the text of a presentation holds.
std::size_t keptTextBytes(const host::Presentation& deck);

}  // namespace quorvane::extract
