/*
 * Serves the reader host the file the run already holds: a held failure is rethrown, otherwise the
 * held presentation is returned.
 */
#include "extract/file_in_hand.h"

namespace quorvane::extract {

std::shared_ptr<const host::Presentation> FileInHand::open(const std::string& path) const {
    if (held_.failure) {
        std::rethrow_exception(held_.failure);
    }
    // Reached when nothing is held: after release(), or for a file skipped from a folder, whose
    // outcome has neither deck nor failure.
    if (!held_.deck) {
        throw host::HostError("No file has been read for \"" + path + "\".");
    }
    return held_.deck;
}

host::PresentationOpener openerOf(std::shared_ptr<const FileInHand> hand) {
    return [hand = std::move(hand)](const std::string& path) { return hand->open(path); };
}

}  // namespace quorvane::extract
