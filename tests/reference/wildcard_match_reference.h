#pragma once
// The wildcard matcher the Input list used before fnmatch took over, kept only as the oracle of
// the differential test and fuzz target. The program never calls it: it compares a "*" in a name
// with the pattern's "*" as a letter first, so "*x.ppt" does not match "*.ppt". On names without
// a "*" its answers are right.

#include <string>

namespace quorvane::inputs::reference {

// "*" any run, "?" any one character, ASCII letters without regard to case; "*.*" and "*" match
// every name.
bool matchesWildcardGreedy(const std::string& name, const std::string& pattern);

}  // namespace quorvane::inputs::reference
