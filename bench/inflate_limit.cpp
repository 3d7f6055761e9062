// quorvane-inflate-limit: the least work any reader of .pptx slide text must do, as the
// reference whole runs of quorvane-extract are measured against. For every .pptx file it reads
// the zip directory (libzip), takes the slide parts (ppt/slides/slideN.xml) and inflates each
// whole into one buffer with libdeflate, checking its CRC-32 unless --no-crc is given. No XML
// parsing, no text, no addresses, one thread. It prints the totals, so the work is not
// optimised away and the corpus's slide XML is counted.

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Printed to stderr, with exit code 2, for an unknown option or when no path is given.
constexpr const char* kUsage =
    "Usage: quorvane-inflate-limit [--no-crc] PATH...\n"
    "Inflates the slide parts of every .pptx file in PATH (files or folders, walked with their\n"
    "subfolders) on one thread and prints the totals.\n";

// Bounds for hostile files, as in the reader: no part over 64 MB, no ratio over 2000.
constexpr std::uint64_t kMaxPartBytes = 64ull << 20;
// Applies only to deflated parts. For example, 10 KB compressed may claim up to 20,000 KB, which
// is still under the 64 MB part bound.
constexpr std::uint64_t kMaxInflateRatio = 2000;

// One instance gathers the counts across every file. files counts each path tried, unreadable ones
// included.
struct Totals {
    std::uint64_t files = 0;
    std::uint64_t parts = 0;
    std::uint64_t compressedBytes = 0;
    std::uint64_t inflatedBytes = 0;
    std::uint64_t checksum = 0;  // the CRC-32s added up, or the parts' first bytes without CRC
    // One archive can add several of these, one per failing part.
    std::uint64_t failures = 0;
};

// Matches raw names case-sensitively. "ppt/slides/slide12.xml" matches. "ppt/slides/slide.xml"
// fails the size check, and "ppt/slides/_rels/slide1.xml.rels" or "slide1a.xml" fail the other
// tests.
bool isSlidePart(std::string_view name) {
    constexpr std::string_view prefix = "ppt/slides/slide";
    constexpr std::string_view suffix = ".xml";
    if (!name.starts_with(prefix) || !name.ends_with(suffix) ||
        name.size() <= prefix.size() + suffix.size()) {
        return false;
    }
    const std::string_view number =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Used only while walking folders, so ".PPTX" counts too. Paths named directly are read whatever
// their extension.
bool hasPptxExtension(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".pptx";
}

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct DecompressorFreer {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// One decompressor and two buffers are reused for every part. The buffers keep the size of the
// largest part seen, which saves an allocation per part.
class SlideInflater {
  public:
    // Allocation can fail, so main checks ready() before any file is read.
    explicit SlideInflater(bool checkCrc)
        : checkCrc_(checkCrc), decompressor_(libdeflate_alloc_decompressor()) {}

    bool ready() const { return decompressor_ != nullptr; }

    // The file is counted before it is opened, so an unreadable path still adds to files and
    // failures. Entries are visited in directory order, and a negative count would leave the loop
    // empty.
    void file(const fs::path& path, Totals& totals) {
        ++totals.files;
        int error = 0;
        std::unique_ptr<zip_t, ZipCloser> archive(zip_open(path.c_str(), ZIP_RDONLY, &error));
        if (!archive) {
            fail(path, "not a readable zip archive", totals);
            return;
        }
        const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
        for (zip_int64_t i = 0; i < entries; ++i) {
            const auto index = static_cast<zip_uint64_t>(i);
            const char* name = zip_get_name(archive.get(), index, ZIP_FL_ENC_RAW);
            if (name != nullptr && isSlidePart(name)) {
                part(archive.get(), index, path, name, totals);
            }
        }
    }

  private:
    void fail(const fs::path& path, const std::string& why, Totals& totals) {
        ++totals.failures;
        std::cerr << "quorvane-inflate-limit: " << path.string() << ": " << why << '\n';
    }

    // All four stat fields must be valid, since the method, both sizes and the CRC are each used
    // below.
    void part(zip_t* archive, zip_uint64_t index, const fs::path& path, const char* name,
              Totals& totals) {
        zip_stat_t stat;
        if (zip_stat_index(archive, index, 0, &stat) != 0 ||
            (stat.valid &
             (ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC)) !=
                (ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC)) {
            fail(path, std::string(name) + ": no directory entry", totals);
            return;
        }
        const bool stored = stat.comp_method == ZIP_CM_STORE;
        if (!stored && stat.comp_method != ZIP_CM_DEFLATE) {
            fail(path, std::string(name) + ": neither stored nor deflated", totals);
            return;
        }
        // These bounds are checked before any buffer is sized from the directory's numbers.
        // max(comp_size, 1) keeps a zero compressed size from allowing nothing: it allows up to
        // 2000 bytes.
        if (stat.size > kMaxPartBytes || stat.comp_size > kMaxPartBytes ||
            (!stored && stat.size > kMaxInflateRatio * std::max<zip_uint64_t>(stat.comp_size, 1))) {
            fail(path, std::string(name) + ": too large", totals);
            return;
        }
        compressed_.resize(stat.comp_size);
        // ZIP_FL_COMPRESSED returns the raw stored bytes, so libzip neither inflates nor checks
        // them. That work is timed here with libdeflate.
        zip_file_t* entry = zip_fopen_index(archive, index, ZIP_FL_COMPRESSED);
        if (entry == nullptr) {
            fail(path, std::string(name) + ": cannot be opened", totals);
            return;
        }
        // The entry is closed before the count is checked, so it is closed on every path.
        const zip_int64_t read = zip_fread(entry, compressed_.data(), stat.comp_size);
        zip_fclose(entry);
        if (read < 0 || static_cast<zip_uint64_t>(read) != stat.comp_size) {
            fail(path, std::string(name) + ": truncated", totals);
            return;
        }

        const unsigned char* bytes = compressed_.data();
        if (!stored) {
            inflated_.resize(stat.size);
            std::size_t produced = 0;
            // The output buffer has exactly the declared size, and produced must match it, so a
            // stream shorter or longer than the directory says counts as corrupt.
            if (libdeflate_deflate_decompress(decompressor_.get(), compressed_.data(),
                                              compressed_.size(), inflated_.data(),
                                              inflated_.size(), &produced) != LIBDEFLATE_SUCCESS ||
                produced != stat.size) {
                fail(path, std::string(name) + ": corrupt deflate data", totals);
                return;
            }
            bytes = inflated_.data();
        }
        // With --no-crc the middle byte is still read so the inflation has an observable result.
        // An empty part adds nothing.
        if (checkCrc_) {
            const std::uint32_t crc = libdeflate_crc32(0, bytes, stat.size);
            if (crc != stat.crc) {
                fail(path, std::string(name) + ": CRC-32 mismatch", totals);
                return;
            }
            totals.checksum += crc;
        } else if (stat.size > 0) {
            totals.checksum += bytes[stat.size / 2];
        }
        // Counted only after every check passed, so failed parts add nothing to the byte totals.
        ++totals.parts;
        totals.compressedBytes += stat.comp_size;
        totals.inflatedBytes += stat.size;
    }

    bool checkCrc_;
    std::unique_ptr<libdeflate_decompressor, DecompressorFreer> decompressor_;
    std::vector<unsigned char> compressed_;
    std::vector<unsigned char> inflated_;
};

}  // namespace

// The steps run in order: fix TZ, parse the arguments, collect the files, inflate them one after
// another, then print a summary.
int main(int argc, char** argv) {
    // libzip converts every entry's DOS time with mktime(), which stats /etc/localtime on each
    // call while TZ is unset. The limit must not pay for that.
    setenv("TZ", ":/etc/localtime", 0);
    bool checkCrc = true;
    std::vector<fs::path> roots;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Options may come anywhere among the paths. Any other argument starting with "-" is
        // rejected, including a path that begins that way.
        if (arg == "--no-crc") {
            checkCrc = false;
        } else if (arg.starts_with("-")) {
            std::cerr << kUsage;
            return 2;
        } else {
            roots.emplace_back(arg);
        }
    }
    if (roots.empty()) {
        std::cerr << kUsage;
        return 2;
    }

    // The same order on every run: a folder's files sorted by path.
    std::vector<fs::path> files;
    // A root that is not a folder is passed on as a file, and if it cannot be opened it becomes a
    // failure later. Any filesystem error ends the program with exit code 1.
    for (const fs::path& root : roots) {
        std::error_code error;
        if (fs::is_directory(root, error)) {
            std::vector<fs::path> found;
            for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
                 it.increment(error)) {
                if (it->is_regular_file(error) && hasPptxExtension(it->path())) {
                    found.push_back(it->path());
                }
            }
            // Sorted within each root while the roots keep their command-line order. Nothing is
            // deduplicated, so a file reached twice is read twice.
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        } else {
            files.push_back(root);
        }
        if (error) {
            std::cerr << "quorvane-inflate-limit: " << root.string() << ": " << error.message()
                      << '\n';
            return 1;
        }
    }

    SlideInflater inflater(checkCrc);
    if (!inflater.ready()) {
        std::cerr << "quorvane-inflate-limit: cannot allocate a decompressor\n";
        return 1;
    }
    Totals totals;
    for (const fs::path& file : files) {
        inflater.file(file, totals);
    }
    std::cout << totals.files << " files, " << totals.parts << " slide parts, "
              << totals.compressedBytes << " bytes deflated, " << totals.inflatedBytes
              << " bytes inflated" << (checkCrc ? ", CRC-32 checked" : "") << ", checksum "
              << totals.checksum << ", " << totals.failures << " failed\n";
    // Exit code 1 means at least one file or part failed, even though the totals of the rest were
    // printed.
    return totals.failures == 0 ? 0 : 1;
}
