/*
 * One stream of a compound file read lazily as a byte source. A regular stream keeps its sector
 * chain and reads runs of adjacent sectors through the sector reader on each read. A mini stream
 * holds bytes copied in advance and serves reads from them. file_ and startSector_ only feed
 * place().
 */
#include "host/cfb/cfb_stream_source.h"

#include <algorithm>

#include "host/cfb/cfb_failure.h"
#include "host/model/little_endian.h"

namespace quorvane::host {
namespace {

constexpr std::string_view kPastEnd = "a stream runs past the end of the file";

}  // namespace

// An empty chain means an empty stream, which has no start sector and reports no place.
CfbStreamSource::CfbStreamSource(const CfbSectorReader& sectors, std::vector<std::uint32_t> chain,
                                 std::uint64_t size)
    : sectors_(&sectors),
      chain_(std::move(chain)),
      size_(size),
      file_(chain_.empty() ? nullptr : &sectors),
      startSector_(chain_.empty() ? 0 : chain_.front()) {}

// sectors_ stays null here, which makes read() copy from bytes_.
CfbStreamSource::CfbStreamSource(std::vector<std::byte> bytes, const CfbSectorReader* file,
                                 std::uint32_t miniSector)
    : bytes_(std::move(bytes)),
      size_(bytes_.size()),
      file_(file),
      startSector_(miniSector),
      inMiniStream_(true) {}

void CfbStreamSource::read(std::uint64_t offset, std::span<std::byte> into) const {
    // Checked first, so the copy and the loop below never look past size_.
    if (!fitsIn(size_, offset, into.size())) {
        failCorrupt("a record lies outside its stream");
    }
    if (sectors_ == nullptr) {
        const auto from = std::span<const std::byte>(bytes_).subspan(
            static_cast<std::size_t>(offset), into.size());
        std::copy(from.begin(), from.end(), into.begin());
        return;
    }
    const std::uint32_t unit = sectors_->sectorSize();
    std::size_t done = 0;
    while (done < into.size()) {
        const std::uint64_t at = offset + done;
        // The chain index of the sector holding the current byte: offset 1300 in 512-byte sectors
        // is index 2, at 276 bytes in.
        std::size_t first = static_cast<std::size_t>(at / unit);
        if (first >= chain_.size()) {
            failCorrupt(kPastEnd);
        }
        // Consecutive sectors are read at once, as a stream written in one piece mostly is.
        std::size_t end = first + 1;
        // The run grows while sector numbers rise by one, so the chain 7, 8, 9, 20 reads sectors 7
        // through 9 in one call.
        while (end < chain_.size() && chain_[end] == chain_[end - 1] + 1) {
            ++end;
        }
        const std::uint64_t within = at % unit;
        // The piece is the rest of the run from the offset in its first sector, capped by what the
        // caller still wants.
        const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(
            std::uint64_t{end - first} * unit - within, into.size() - done));
        sectors_->readRun(chain_[first], within, into.subspan(done, length), kPastEnd);
        done += length;
    }
}

std::string CfbStreamSource::place() const {
    const std::string file = file_ == nullptr ? std::string() : file_->filePlace();
    if (file.empty()) {
        return file;
    }
    // The file's place, then "|sector " or "|mini sector " and the number the stream starts at.
    return file + (inMiniStream_ ? "|mini sector " : "|sector ") + std::to_string(startSector_);
}

}  // namespace quorvane::host
