/*
 * Reads an embedded object's content by sniffing its bytes as a zip package or a compound file,
 * unwrapping compound files and Ole10Native streams, and descending into a document's or
 * presentation's embeddings folder. One ObjectReader lives for each public call, holding the
 * file's limits and the shared ObjectReadBudget. Each branch caps its reading at the budget's
 * current remainder, then spends the bytes its package or stream took and every text it keeps.
 * Read errors other than TooLarge become an empty result.
 */
#include "host/objects/embedded_object_texts.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "host/cfb/byte_source.h"
#include "host/cfb/cfb_file.h"
#include "host/model/read_failures.h"
#include "host/objects/odf_object_texts.h"
#include "host/objects/ole_native.h"
#include "host/objects/ooxml_object_texts.h"
#include "host/ooxml/opc_relationships.h"
#include "host/ppt/compound_presentation.h"
#include "host/reader/format_detect.h"
#include "host/reader/package_readers.h"
#include "host/xml/xml_stream_walker.h"

namespace quorvane::host {
namespace {

using namespace relationship_type;

// Compound files and Ole10Native streams around one object's content.
constexpr int kMaxWrappers = 4;

// A view over the same memory, nothing copied: the caller's bytes must outlive every span and
// package built on it.
std::span<const std::byte> asBytes(std::string_view bytes) {
    return std::as_bytes(std::span(bytes.data(), bytes.size()));
}

std::string_view asText(std::span<const std::byte> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A damaged object costs only its own text; caps still end the file's reading.
bool isDamage(const ReadError& error) {
    // CannotOpen, NotAPresentation, Corrupt and PasswordProtected all count as damage, so an
    // encrypted package inside an object also just gives nothing.
    return error.kind() != ReadFailure::TooLarge;
}

class ObjectReader {
  public:
    ObjectReader(const ReadLimits& limits, ObjectReadBudget& budget)
        : limits_(limits), budget_(budget) {}

    EmbeddedObjectTexts read(std::string_view bytes, int depth, int wrappers) {
        const Container container = detectContainer(asBytes(bytes));
        if (container != Container::Zip && container != Container::CompoundFile) {
            // A picture or a file of another program: nothing to read at any depth.
            return {};
        }
        // Depth and wrappers are checked only after the sniff, so a picture at level 3 still gives
        // nothing quietly, while a package or compound file there throws.
        checkDepth(depth);
        // Wrappers start at 0 and grow by one per stream peeled in readCompound; container content
        // reached at 5 throws, while other content there is still just empty.
        if (wrappers > kMaxWrappers) {
            throw tooLargeError("an embedded object is wrapped in more than " +
                                std::to_string(kMaxWrappers) + " containers");
        }
        return container == Container::Zip ? readPackage(bytes, depth)
                                           : readCompound(bytes, depth, wrappers);
    }

    EmbeddedObjectTexts readOdfFolder(ZipPackage& package, std::string_view folder, int depth) {
        checkDepth(depth);
        const ReadLimits inner = budget_.limitsForObject(limits_);
        // The outer package's counter already holds every earlier part read from it, so only its
        // growth during this call is this object's cost, spent on success and on failure alike.
        const std::uint64_t before = package.bytesRead();
        EmbeddedObjectTexts result;
        try {
            std::optional<std::vector<std::string>> texts =
                readOdfObjectTexts(package, folder, inner);
            budget_.spendBytes(package.bytesRead() - before);
            if (texts) {
                result.read = true;
                keep(result, std::move(*texts));
            }
        } catch (const ReadError& error) {
            budget_.spendBytes(package.bytesRead() - before);
            if (!isDamage(error)) {
                throw;
            }
            return {};
        }
        return result;
    }

  private:
    // With kMaxObjectDepth at 2, levels 1 and 2 pass and level 3 throws.
    static void checkDepth(int depth) {
        if (depth > kMaxObjectDepth) {
            throw tooLargeError("its embedded objects are nested more than " +
                                std::to_string(kMaxObjectDepth) + " levels deep");
        }
    }

    // Each text is spent before it is kept; the first one that passes the text budget throws
    // TooLarge out of the whole reading.
    void keep(EmbeddedObjectTexts& result, std::vector<std::string> texts) {
        for (std::string& text : texts) {
            budget_.spendText(text.size());
            result.texts.push_back(std::move(text));
        }
    }

    EmbeddedObjectTexts readPackage(std::string_view bytes, int depth) {
        const ReadLimits inner = budget_.limitsForObject(limits_);
        // Optional so the catch can tell a package that never opened, which read nothing to spend,
        // from one that failed part-way.
        std::optional<ZipPackage> package;
        EmbeddedObjectTexts result;
        try {
            package.emplace(ZipPackage::openBuffer(asBytes(bytes), inner));
            result = readPackageContent(*package, inner, depth);
        } catch (const ReadError& error) {
            if (package) {
                budget_.spendBytes(package->bytesRead());
            }
            if (!isDamage(error)) {
                throw;
            }
            return {};
        }
        budget_.spendBytes(package->bytesRead());
        return result;
    }

    EmbeddedObjectTexts readPackageContent(ZipPackage& package, const ReadLimits& inner,
                                           int depth) {
        EmbeddedObjectTexts result;
        // Checked before the relationships, so a package with either part is read as OpenDocument
        // even if it also has Office Open XML parts.
        if (package.hasPart("content.xml") || package.hasPart("mimetype")) {
            // An OpenDocument package: its own content only, not its sub-documents.
            std::optional<std::vector<std::string>> texts = readOdfObjectTexts(package, "", inner);
            if (texts) {
                result.read = true;
                keep(result, std::move(*texts));
            }
            return result;
        }
        // Nothing is read, and read stays false, when the root relationships are missing, name no
        // officeDocument target, or point outside the package.
        const std::optional<Relationships> relationships = Relationships::read(package, "/", inner);
        const Relationship* main =
            relationships
                ? relationships->findByType({kOfficeDocumentTransitional, kOfficeDocumentStrict})
                : nullptr;
        if (main == nullptr || main->external) {
            return result;
        }
        const MainDocument kind = mainDocument(package, main->target, inner);
        if (kind == MainDocument::Workbook) {
            result.read = true;
            WorkbookTexts workbook = readWorkbookTexts(package, main->target, inner);
            // A workbook without a named shown range gives every cell of its sheet, so the caller
            // should prefer the preview.
            result.previewFirst = !workbook.rangeNamed;
            keep(result, std::move(workbook.texts));
            // The objects on a sheet may lie outside the range shown: none is read.
            return result;
        }
        if (kind == MainDocument::Document) {
            result.read = true;
            keep(result, readWordDocumentTexts(package, main->target, inner));
        } else if (kind == MainDocument::Presentation) {
            result.read = true;
            keep(result, presentationTexts(readPackagePresentation(package, inner)));
        } else {
            return result;
        }
        // Only documents and presentations reach this: workbooks returned above and other kinds
        // read nothing.
        readInnerObjects(package, main->target, depth, result);
        return result;
    }

    // The objects a document or presentation embeds: every part in its embeddings folder, in
    // name order, as objects of the next level.
    void readInnerObjects(ZipPackage& package, const std::string& mainPart, int depth,
                          EmbeddedObjectTexts& result) {
        // Example: main part "/word/document.xml" gives folder "word/embeddings/"; a main part
        // with no slash gives npos + 1 = 0, so the folder is "embeddings/" at the package root.
        const std::size_t slash = mainPart.rfind('/');
        std::string folder = partLookupKeyOf(mainPart.substr(0, slash + 1)) + "embeddings/";
        std::vector<std::string> names;
        for (std::uint64_t i = 0; i < package.entryCount(); ++i) {
            std::string name = package.entryName(i);
            std::string key = partLookupKeyOf(name);
            // Both sides are lowercased keys, so the match ignores ASCII case; the strict size
            // test skips the folder entry itself but keeps parts in its subfolders.
            if (key.size() > folder.size() && key.compare(0, folder.size(), folder) == 0) {
                names.push_back(std::move(name));
            }
        }
        // Sorted by the entry names as stored, so the order does not depend on where entries lie
        // in the zip.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            std::optional<PartBytes> bytes = package.readPart(name);
            if (!bytes) {
                continue;
            }
            // Each inner object starts again with no wrappers; its texts were already spent by its
            // own keep, so moving them here spends nothing twice, and its read and previewFirst
            // flags are dropped.
            EmbeddedObjectTexts inner = read(bytes->view(), depth + 1, 0);
            std::move(inner.texts.begin(), inner.texts.end(), std::back_inserter(result.texts));
        }
    }

    static std::string partLookupKeyOf(std::string_view name) {
        std::string key;
        // Drops one leading slash and lowercases only A to Z: "/Word/Embeddings/X.bin" becomes
        // "word/embeddings/x.bin".
        for (const char c : name.substr(!name.empty() && name.front() == '/' ? 1 : 0)) {
            key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        }
        return key;
    }

    // The main part's root element, by namespace and local name.
    enum class MainDocument { Other, Workbook, Document, Presentation };

    static MainDocument mainDocument(ZipPackage& package, const std::string& part,
                                     const ReadLimits& inner) {
        // The root element's start tag, with its namespace declarations, fits in the first
        // bytes of the part: the rest is never inflated here.
        std::optional<PartBytes> start = package.readPartStart(part, 64 << 10);
        if (!start) {
            return MainDocument::Other;
        }
        try {
            XmlStreamWalker walker(std::move(*start), part, inner);
            // Only the first element is looked at; anything else, including an unknown root, gives
            // Other.
            if (!walker.next()) {
                return MainDocument::Other;
            }
            if (walker.is(XmlNamespace::SpreadsheetML, "workbook")) {
                return MainDocument::Workbook;
            }
            if (walker.is(XmlNamespace::WordprocessingML, "document")) {
                return MainDocument::Document;
            }
            if (walker.is(XmlNamespace::PresentationML, "presentation")) {
                return MainDocument::Presentation;
            }
        } catch (const ReadError&) {
            // Not well-formed even in its first bytes: the readers below would refuse it too.
        }
        return MainDocument::Other;
    }

    // One text per shape whose text is not empty, slides in order and shapes in z-order; a slide's
    // included texts are not taken.
    static std::vector<std::string> presentationTexts(const Presentation& presentation) {
        std::vector<std::string> texts;
        for (const Slide& slide : presentation.slides) {
            for (const Shape& shape : slide.shapes) {
                if (!shape.text.empty()) {
                    texts.push_back(shape.text);
                }
            }
        }
        return texts;
    }

    EmbeddedObjectTexts readCompound(std::string_view bytes, int depth, int wrappers) {
        const ReadLimits inner = budget_.limitsForObject(limits_);
        const MemoryByteSource source(asBytes(bytes));
        try {
            CompoundFile file(source, inner);
            // A binary deck is read from the whole object buffer, so all its bytes are spent up
            // front, before reading.
            if (file.has("PowerPoint Document")) {
                budget_.spendBytes(bytes.size());
                EmbeddedObjectTexts result;
                result.read = true;
                keep(result,
                     presentationTexts(readCompoundFilePresentation(asBytes(bytes), inner)));
                return result;
            }
            // Package is tried before the Ole10Native stream and only the first one present is
            // read; a Package stream's bytes are taken as they are, the other's are first
            // unwrapped.
            for (const std::string_view name : {"Package", "\x01Ole10Native"}) {
                std::optional<std::vector<std::byte>> stream = file.readStream(name);
                if (!stream) {
                    continue;
                }
                budget_.spendBytes(stream->size());
                std::string_view content = asText(*stream);
                if (name != "Package") {
                    const std::optional<std::string_view> wrapped = oleNativeContent(content);
                    if (!wrapped) {
                        // An Ole10Native stream that cannot be unwrapped gives nothing rather than
                        // an error.
                        return {};
                    }
                    content = *wrapped;
                }
                return read(content, depth, wrappers + 1);
            }
        } catch (const ReadError& error) {
            // Damage falls through to the empty result below; caps, including the budget spends
            // above, propagate.
            if (!isDamage(error)) {
                throw;
            }
        }
        return {};
    }

    // Held by reference: each reader lives only for one public call, while the caller's limits and
    // budget outlive it.
    const ReadLimits& limits_;
    ObjectReadBudget& budget_;
};

}  // namespace

EmbeddedObjectTexts readEmbeddedObjectTexts(std::span<const std::byte> bytes,
                                            const ReadLimits& limits, int depth,
                                            ObjectReadBudget& budget) {
    return readEmbeddedObjectTexts(asText(bytes), limits, depth, budget);
}

EmbeddedObjectTexts readEmbeddedObjectTexts(std::string_view bytes, const ReadLimits& limits,
                                            int depth, ObjectReadBudget& budget) {
    return ObjectReader(limits, budget).read(bytes, depth, 0);
}

EmbeddedObjectTexts readOdfSubdocumentTexts(ZipPackage& package, std::string_view folder,
                                            const ReadLimits& limits, int depth,
                                            ObjectReadBudget& budget) {
    return ObjectReader(limits, budget).readOdfFolder(package, folder, depth);
}

}  // namespace quorvane::host
