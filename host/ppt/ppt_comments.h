#pragma once
// The review comments of a binary PowerPoint slide. PowerPoint 2002 and later keep them in the
// slide's programmable tags, in the binary tag of their version: one record per comment with
// its author, the author's initials and its text. Only the text is what a person reads on the
// slide; the author fields may hold a sign-in address and are never taken.

#include <string>
#include <vector>

#include "host/ppt/ppt_budget.h"
#include "host/ppt/ppt_record.h"

namespace quorvane::host {

// The texts of the comments of the slide container `slide`, in file order, empty ones left
// out; the records walked and the text taken are charged to the budget.
std::vector<std::string> readPptComments(const PptRecord& slide, PptReadBudget& budget);

}  // namespace quorvane::host
