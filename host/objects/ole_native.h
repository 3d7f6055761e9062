#pragma once
// The file an OLE 1.0 object wraps: the "\x01Ole10Native" stream of an object storage holds its
// native data behind a 32-bit size, and for a file packaged by the Object Packager the data is
// itself a small header (label, source path, temporary path) before the file's bytes.

#include <optional>
#include <string_view>

namespace quorvane::host {

// The wrapped bytes (a view into `stream`): the packaged file's bytes for a packaged file, the
// native data otherwise. Nothing when the sizes point outside the stream.
std::optional<std::string_view> oleNativeContent(std::string_view stream);

}  // namespace quorvane::host
