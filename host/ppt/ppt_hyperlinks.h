#pragma once
// Hyperlinks of a binary PowerPoint document. The document keeps each hyperlink's target once,
// by id, in its list of external objects; a shape's click or hover action, or a range of its
// text, names the hyperlink by that id through an interactive info record.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/ppt/ppt_budget.h"
#include "host/ppt/ppt_record.h"

namespace quorvane::host {

// Hyperlink targets by id. A hyperlink without a target (one to a place in the deck itself)
// is left out; of two with one id the first counts.
using PptHyperlinkTargets = std::unordered_map<std::uint32_t, std::string>;

// The targets kept in the document container; the records walked and the text taken are
// charged to the budget.
PptHyperlinkTargets readPptHyperlinkTargets(const PptRecord& document, PptReadBudget& budget);

// The hyperlink an interactive info container names, when its action follows a hyperlink
// (not a jump to another slide, a macro, a program or a sound).
std::optional<std::uint32_t> pptHyperlinkIdOf(const PptRecord& interactiveInfo);

// The hyperlinks named by the interactive info containers among the children of `container`
// (a shape's client data or client text box), in order.
void collectPptHyperlinkIds(const PptRecord& container, std::vector<std::uint32_t>& ids);

}  // namespace quorvane::host
