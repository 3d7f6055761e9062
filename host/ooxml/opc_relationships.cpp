/*
 * Reads the .rels part beside a part into a list of relationships with an index by id, and answers
 * lookups by id or type over that list. Relationships::read walks the root's direct Relationship
 * children and resolves internal targets to absolute part names. It builds the id index only once
 * the list is complete. Type lookups scan the list in document order, and layoutMasterPart
 * combines a read with such a lookup.
 */
#include "host/ooxml/opc_relationships.h"

#include <algorithm>

#include "host/model/read_failures.h"
#include "host/ooxml/part_name.h"
#include "host/xml/xml_stream_walker.h"

namespace quorvane::host {
namespace {

// Only unqualified attributes are read. An absent one reads as empty, so a Relationship missing
// Id, Type or Target gets an empty field instead of failing the read.
std::string_view attributeOrEmpty(const XmlStreamWalker& walker, std::string_view local) {
    const char* value = walker.attribute(XmlNamespace::None, local);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

std::optional<Relationships> Relationships::read(ZipPackage& package, std::string_view sourcePart,
                                                 const ReadLimits& limits) {
    // For example "/ppt/slides/slide1.xml" gives "/ppt/slides/_rels/slide1.xml.rels", and the
    // package "/" gives "/_rels/.rels".
    const std::string relsName = relationshipsPartOf(sourcePart);
    std::optional<PartBytes> bytes = package.readPart(relsName);
    // A missing .rels part is no error: the part just has no relationships.
    if (!bytes) {
        return std::nullopt;
    }
    XmlStreamWalker walker(std::move(*bytes), relsName, limits);
    return readWholePart(walker, [&] {
        if (!walker.next() ||
            !walker.name().is(XmlNamespace::PackageRelationships, "Relationships")) {
            throw corruptError("the part " + relsName + " does not hold relationships");
        }

        Relationships result;
        while (walker.next()) {
            walker.skipChildren();
            // Only Relationship elements directly under the root count; other elements at that
            // level, and anything nested, are passed over.
            if (walker.depth() != 2 ||
                !walker.name().is(XmlNamespace::PackageRelationships, "Relationship")) {
                continue;
            }
            Relationship relationship;
            relationship.id = attributeOrEmpty(walker, "Id");
            relationship.type = attributeOrEmpty(walker, "Type");
            relationship.external = attributeOrEmpty(walker, "TargetMode") == "External";
            std::string_view target = attributeOrEmpty(walker, "Target");
            // External targets are kept as written because they name no part; internal ones are
            // resolved against the source part.
            relationship.target = relationship.external
                                      ? std::string(target)
                                      : resolveRelationshipTarget(sourcePart, target);
            result.items_.push_back(std::move(relationship));
        }
        // The ids point into the items, so the index is built once they no longer move.
        result.byId_.reserve(result.items_.size());
        for (std::size_t i = 0; i < result.items_.size(); ++i) {
            result.byId_.try_emplace(result.items_[i].id, i);
        }
        return result;
    });
}

const Relationship* Relationships::findById(std::string_view id) const {
    auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : &items_[found->second];
}

const Relationship* Relationships::findByType(std::initializer_list<std::string_view> types) const {
    for (const auto& item : items_) {
        // The first item whose type matches any given type wins, whatever order the types are
        // listed in.
        if (std::find(types.begin(), types.end(), item.type) != types.end()) {
            return &item;
        }
    }
    return nullptr;
}

std::vector<const Relationship*> Relationships::allOfType(
    std::initializer_list<std::string_view> types) const {
    std::vector<const Relationship*> found;
    for (const auto& item : items_) {
        if (std::find(types.begin(), types.end(), item.type) != types.end()) {
            found.push_back(&item);
        }
    }
    return found;
}

bool Relationships::anyExternal() const {
    return std::any_of(items_.begin(), items_.end(),
                       [](const Relationship& item) { return item.external; });
}

std::string layoutMasterPart(ZipPackage& package, std::string_view layoutPart,
                             const ReadLimits& limits) {
    const std::optional<Relationships> relationships =
        Relationships::read(package, layoutPart, limits);
    if (!relationships) {
        return {};
    }
    const Relationship* master = relationships->findByType(
        {relationship_type::kSlideMasterTransitional, relationship_type::kSlideMasterStrict});
    // Only the first master relationship is looked at; if it is external the result is empty, even
    // when a later one is internal.
    return master != nullptr && !master->external ? master->target : std::string();
}

}  // namespace quorvane::host
