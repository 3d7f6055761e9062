#pragma once
// Entry names as zip readers have long shown them: a name that reads as UTF-8 (plain ASCII
// included) is taken as it is; any other is in the old DOS code page (437) and is turned into
// UTF-8, whatever the entry's UTF-8 flag says (a name with a NUL or a stray byte is not UTF-8,
// and shows as what its bytes are in that code page). Part names of presentations are ASCII; the
// rules matter for the names that tests and lookups compare.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvane::host {

enum class ZipTextEncoding { Ascii, Utf8, Cp437 };

// How `text` reads: ASCII (printable, tab, CR, LF), else UTF-8 when every lead byte has its
// continuation bytes (the sequences are not checked further), else code page 437.
ZipTextEncoding guessZipTextEncoding(std::string_view text);

// `text` in code page 437 as UTF-8.
std::string cp437ToUtf8(std::string_view text);

// Appends the name to show for an entry: `raw` as its encoding says, replaced by the name of a
// UTF-8 path extra field (`unicodePath`: its version byte, the CRC-32 of the raw name it belongs
// to, then the name) when that field is for this raw name and reads as UTF-8.
void appendZipEntryName(std::string_view raw, std::optional<std::string_view> unicodePath,
                        std::string& into);

}  // namespace quorvane::host
