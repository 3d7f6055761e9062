// The OpenDocument reader on any bytes: a ReadError or a presentation, never a crash, a hang or
// an out-of-bounds read. Input that starts like a zip is read as a whole package (seeds: .odp
// files). Any other input is taken as content.xml and stored, with the presentation mimetype,
// a manifest, a master page with text and a chart object ("Object 1"), in a package made here,
// so that mutations reach the page, shape, text, master and chart walks instead of dying in the
// inflater (seeds: content.xml parts).
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/reader/presentation_reader.h"

namespace {

constexpr std::string_view kMimetype = "application/vnd.oasis.opendocument.presentation";
constexpr std::string_view kManifest =
    "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
    "<manifest:file-entry manifest:full-path=\"/\" "
    "manifest:media-type=\"application/vnd.oasis.opendocument.presentation\"/>"
    "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
    "</manifest:manifest>";

constexpr std::string_view kStyles =
    "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\"><office:master-styles>"
    "<style:master-page style:name=\"Default\"><draw:frame><draw:text-box><text:p>"
    "master@example.com</text:p></draw:text-box></draw:frame></style:master-page>"
    "</office:master-styles></office:document-styles>";

constexpr std::string_view kChart =
    "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:chart=\"urn:oasis:names:tc:opendocument:xmlns:chart:1.0\"><office:body><office:chart>"
    "<chart:chart><chart:title><text:p>title@example.com</text:p></chart:title><table:table>"
    "<table:table-rows><table:table-row><table:table-cell office:value-type=\"string\">"
    "<text:p>cat@example.com</text:p></table:table-cell></table:table-row></table:table-rows>"
    "</table:table></chart:chart></office:chart></office:body></office:document-content>";

bool addStored(zip_t* archive, const char* name, const void* data, std::size_t size) {
    zip_source_t* source = zip_source_buffer(archive, data, size, 0);
    if (source == nullptr) {
        return false;
    }
    const zip_int64_t index = zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    return zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) ==
           0;
}

// The package around `content`, or nothing when libzip cannot make it.
std::vector<std::byte> packageAround(const std::uint8_t* content, std::size_t size) {
    std::vector<std::byte> bytes;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (buffer == nullptr) {
        return bytes;
    }
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
    if (archive == nullptr) {
        zip_source_free(buffer);
        return bytes;
    }
    if (!addStored(archive, "mimetype", kMimetype.data(), kMimetype.size()) ||
        !addStored(archive, "content.xml", content, size) ||
        !addStored(archive, "META-INF/manifest.xml", kManifest.data(), kManifest.size()) ||
        !addStored(archive, "styles.xml", kStyles.data(), kStyles.size()) ||
        !addStored(archive, "Object 1/content.xml", kChart.data(), kChart.size()) ||
        zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(buffer);
        return bytes;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0) {
        bytes.resize(static_cast<std::size_t>(stat.size));
        const zip_int64_t read = zip_source_read(buffer, bytes.data(), bytes.size());
        zip_source_close(buffer);
        bytes.resize(read < 0 ? 0 : static_cast<std::size_t>(read));
    }
    zip_source_free(buffer);
    return bytes;
}

// Each input is read twice: the exact reading, and the wider one with every kind.
void read(std::span<const std::byte> bytes) {
    quorvane::host::ReadLimits wider;
    wider.include = quorvane::host::IncludedKinds::all();
    for (const quorvane::host::ReadLimits& limits : {quorvane::host::ReadLimits{}, wider}) {
        try {
            quorvane::host::readPresentationBytes(bytes, limits);
        } catch (const quorvane::host::ReadError&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= 4 && std::memcmp(data, "PK\x03\x04", 4) == 0) {
        read(std::as_bytes(std::span<const std::uint8_t>(data, size)));
        return 0;
    }
    const std::vector<std::byte> package = packageAround(data, size);
    if (!package.empty()) {
        read(package);
    }
    return 0;
}
