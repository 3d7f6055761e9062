/*
 * Reads hyperlink targets from the document's external object list into a map by id, and reads the
 * hyperlink ids that interactive info records name. readPptHyperlinkTargets walks the list's
 * children and passes each hyperlink container to readHyperlink, which takes its id and its target
 * string. collectPptHyperlinkIds walks a container's children and asks pptHyperlinkIdOf about each
 * interactive info record. The two sides share only the id, which a caller looks up in the map.
 */
#include "host/ppt/ppt_hyperlinks.h"

#include "host/model/little_endian.h"
#include "host/ppt/ppt_record_types.h"
#include "host/ppt/ppt_text.h"

namespace quorvane::host {
namespace {

// Where the interactive info atom keeps the hyperlink id and the action, and the action that
// follows a hyperlink.
constexpr std::size_t kHyperlinkIdAt = 4;
constexpr std::size_t kActionAt = 8;
constexpr std::uint8_t kActionHyperlink = 4;

// Only the first id atom and the first target string count, because of the !id and !target guards.
// An id atom under 4 bytes is passed over, so a later whole one can still give the id.
std::optional<std::pair<std::uint32_t, std::string>> readHyperlink(const PptRecord& hyperlink,
                                                                   PptReadBudget& budget) {
    std::optional<std::uint32_t> id;
    std::optional<std::string> target;
    PptChildren children(hyperlink);
    while (auto child = children.next()) {
        budget.charge(kPptRecordHeaderBytes);
        if (child->type == ppt::kExHyperlinkAtom && child->body.size() >= 4 && !id) {
            id = loadU32(child->body, 0);
        } else if (child->type == ppt::kCString &&
                   child->instance == ppt::kCStringInstanceHyperlinkTarget && !target) {
            // Charges 3 bytes per UTF-16 unit, an upper bound on the UTF-8 one unit becomes,
            // before converting. For example, a 40-byte body (20 units) is charged 60.
            budget.charge(child->body.size() / 2 * 3);
            target = pptUtf16ToUtf8(child->body);
        }
    }
    // A hyperlink without an id, or with a missing or empty target, is dropped, so the map never
    // holds an empty target.
    if (!id || !target || target->empty()) {
        return std::nullopt;
    }
    return std::pair{*id, std::move(*target)};
}

}  // namespace

PptHyperlinkTargets readPptHyperlinkTargets(const PptRecord& document, PptReadBudget& budget) {
    PptHyperlinkTargets targets;
    const auto list = findPptChild(document, ppt::kExObjList);
    if (!list) {
        return targets;
    }
    PptChildren children(*list);
    while (auto child = children.next()) {
        budget.charge(kPptRecordHeaderBytes);
        if (child->type != ppt::kExHyperlink) {
            continue;
        }
        if (auto hyperlink = readHyperlink(*child, budget)) {
            // emplace keeps the first target when an id repeats.
            targets.emplace(hyperlink->first, std::move(hyperlink->second));
        }
    }
    return targets;
}

std::optional<std::uint32_t> pptHyperlinkIdOf(const PptRecord& interactiveInfo) {
    const auto atom = findPptChild(interactiveInfo, ppt::kInteractiveInfoAtom);
    // The body must be longer than kActionAt to hold the action byte. The id at kHyperlinkIdAt
    // (bytes 4 to 7) then lies inside it too.
    if (!atom || atom->body.size() <= kActionAt ||
        std::to_integer<std::uint8_t>(atom->body[kActionAt]) != kActionHyperlink) {
        return std::nullopt;
    }
    return loadU32(atom->body, kHyperlinkIdAt);
}

void collectPptHyperlinkIds(const PptRecord& container, std::vector<std::uint32_t>& ids) {
    PptChildren children(container);
    while (auto child = children.next()) {
        if (child->type != ppt::kInteractiveInfo) {
            continue;
        }
        if (const auto id = pptHyperlinkIdOf(*child)) {
            ids.push_back(*id);
        }
    }
}

}  // namespace quorvane::host
