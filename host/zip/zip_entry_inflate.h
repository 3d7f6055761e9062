#pragma once
// Reads a stored or deflated entry whole: its packed bytes in one read, inflated by libdeflate
// into a buffer of exactly the size the directory declares, the packed bytes the inflater
// consumed held to the inflate ratio, and the result checked against the directory's CRC-32.
// libdeflate inflates slide XML and computes the checksum about three times as fast as zlib
// does, and the declared sizes, checked against the caps first, bound every buffer: a part
// that unpacks to more than it declares is refused without inflating a byte beyond that.

#include <cstdint>
#include <vector>

#include "host/zip/part_bytes.h"
#include "host/zip/zip_entry.h"
#include "host/zip/zip_part_caps.h"

namespace quorvane::host {

class WholeEntryInflater {
  public:
    // Stored and deflated entries: the only methods office applications write.
    static bool reads(std::uint16_t method);

    // Reads the entry's declared packed bytes; its declared sizes must be within the caps.
    PartBytes read(const ZipEntry& entry, const PartCaps& caps);

  private:
    // The local header and packed bytes of the part being read, kept to spare an allocation
    // per part.
    std::vector<unsigned char> packed_;
};

}  // namespace quorvane::host
