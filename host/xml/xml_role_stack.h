#pragma once
// The role each open element plays for a reader that tells an element's role from its parent's
// (a text body inside a shape, a value inside a cached series): one entry per depth, so that a
// reader keeps no more than the path to the current element.

#include <cstdint>
#include <optional>
#include <vector>

#include "host/xml/xml_stream_walker.h"

namespace quorvane::host {

template <class Role>
class XmlRoleStack {
  public:
    // `outside` is the role the root element's parent has.
    explicit XmlRoleStack(Role outside) : roles_{outside, outside} {}

    // The role of the parent of the element the walker stands on.
    Role parentOf(const XmlStreamWalker& walker) const { return roles_[walker.depth() - 1]; }

    // Records the role of the element the walker stands on; one without a role is skipped with
    // everything inside it.
    void enter(XmlStreamWalker& walker, std::optional<Role> role) {
        if (!role) {
            walker.skipChildren();
            return;
        }
        const std::uint32_t depth = walker.depth();
        if (roles_.size() <= depth) {
            roles_.resize(depth + 1);
        }
        roles_[depth] = *role;
    }

  private:
    std::vector<Role> roles_;
};

}  // namespace quorvane::host
