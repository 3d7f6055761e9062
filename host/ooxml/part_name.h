#pragma once
// Names of the parts inside a package: resolving relationship targets against their source
// part, and the key under which a part is looked up among the zip entries.

#include <string>
#include <string_view>

namespace quorvane::host {

// The absolute part name ("/ppt/slides/slide1.xml") a relationship target designates.
// `sourcePart` is the absolute name of the part owning the relationship, "/" for the package.
// A fragment or query is dropped; "." and ".." segments are resolved, never above the root.
std::string resolveRelationshipTarget(std::string_view sourcePart, std::string_view target);

// The relationships part of `part`: "/ppt/presentation.xml" -> "/ppt/_rels/presentation.xml.rels",
// "/" -> "/_rels/.rels".
std::string relationshipsPartOf(std::string_view part);

// Part names are compared without regard to ASCII case and percent-encoding: the key is the
// name without its leading "/", with %XX decoded, "\" read as "/" and ASCII letters lowered.
std::string partLookupKey(std::string_view name);
// The same key, appended to `into`.
void appendPartLookupKey(std::string_view name, std::string& into);

}  // namespace quorvane::host
