#pragma once
// Where a file's bytes are kept, for remembering what was read from them across runs: its
// device, inode, size and modification time. Two files with the same place hold the same bytes
// as far as any reader can tell without reading them.

#include <sys/stat.h>

#include <string>

namespace quorvane::host {

std::string filePlaceOf(const struct stat& status);

// The place of the open file `descriptor`; empty when it cannot be told.
std::string filePlaceOfDescriptor(int descriptor);

}  // namespace quorvane::host
