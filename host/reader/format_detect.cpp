/*
 * Tells the container from a file's first bytes by comparing them with fixed signatures. Empty
 * input is told apart from unknown input so that callers can word the refusal differently. The two
 * zip signatures cover archives with and without entries.
 */
#include "host/reader/format_detect.h"

#include <algorithm>
#include <array>

namespace quorvane::host {
namespace {

constexpr std::array<unsigned char, 4> kZipEntrySignature = {'P', 'K', 3, 4};
// An archive without entries starts with its end-of-directory record.
constexpr std::array<unsigned char, 4> kZipEmptySignature = {'P', 'K', 5, 6};
constexpr std::array<unsigned char, 8> kCompoundFileSignature = {0xD0, 0xCF, 0x11, 0xE0,
                                                                 0xA1, 0xB1, 0x1A, 0xE1};
// Makes sure a head of kContainerSignatureBytes always covers the longest signature.
static_assert(kCompoundFileSignature.size() <= kContainerSignatureBytes);

template <std::size_t N>
bool startsWith(std::span<const std::byte> bytes, const std::array<unsigned char, N>& signature) {
    // Input shorter than the signature never matches, so a truncated head gives Unknown.
    return bytes.size() >= N &&
           std::equal(signature.begin(), signature.end(), bytes.begin(),
                      [](unsigned char expected, std::byte actual) {
                          return std::to_integer<unsigned char>(actual) == expected;
                      });
}

}  // namespace

Container detectContainer(std::span<const std::byte> head) {
    if (head.empty()) {
        return Container::Empty;
    }
    // Zip is tested before the compound file, though their signatures cannot overlap.
    if (startsWith(head, kZipEntrySignature) || startsWith(head, kZipEmptySignature)) {
        return Container::Zip;
    }
    if (startsWith(head, kCompoundFileSignature)) {
        return Container::CompoundFile;
    }
    return Container::Unknown;
}

}  // namespace quorvane::host
