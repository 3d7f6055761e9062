#pragma once
// Our own writers of the documents a slide embeds, for tests: workbooks and word-processing
// documents as Office Open XML packages, OpenDocument objects, and the OLE storages and
// Ole10Native streams that wrap them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::testing {

struct WorkbookCell {
    // "B3"; left out of the markup when empty.
    std::string ref;
    // The t attribute: "s" (value is a shared string index), "inlineStr", "b", "str", "e", or
    // "" for a number.
    std::string type;
    std::string value;
};

struct WorkbookRow {
    std::uint32_t number = 1;
    std::vector<WorkbookCell> cells;
};

struct WorkbookPlan {
    std::vector<std::string> sharedStrings{};
    // The sheets' rows, in order.
    std::vector<std::vector<WorkbookRow>> sheets{};
    // The oleSize range; none when empty.
    std::string oleSize{};
    // The workbook view's active tab; none when negative.
    int activeTab = -1;
};

std::string writeWorkbook(const WorkbookPlan& workbook);

// A document whose body holds `bodyXml` (w: markup), with `embeddings` as parts under
// word/embeddings/.
std::string writeWordDocument(
    std::string_view bodyXml,
    const std::vector<std::pair<std::string, std::string>>& embeddings = {});
// One w:p of one run per text.
std::string wordParagraphs(const std::vector<std::string>& texts);

// A presentation package of one text box per string on one slide, with `embeddings` as parts
// under ppt/embeddings/.
std::string writeEmbeddedDeck(
    const std::vector<std::string>& texts,
    const std::vector<std::pair<std::string, std::string>>& embeddings = {});

// content.xml with `body` inside office:body (e.g. "<office:text>...</office:text>") and
// `automaticStyles` inside office:automatic-styles.
std::string odfContentXml(std::string_view body, std::string_view automaticStyles = {});
// settings.xml whose first view shows `area` (left, top, width, height in 1/100 mm) of
// `activeTable`.
struct OdfVisibleArea {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
};
std::string odfSettingsXml(const OdfVisibleArea& area, std::string_view activeTable = {});
// An OpenDocument package of the given media type, content and settings.
std::string writeOdfPackage(std::string_view mimetype, const std::string& content,
                            const std::optional<std::string>& settings = std::nullopt);

// An OLE object storage holding `bytes` as its stream `streamName` ("Package", "CONTENTS",
// "\x01Ole10Native", ...).
std::string oleStorage(const std::string& bytes, const std::string& streamName = "Package");
// An Ole10Native stream around `file`: packaged by the Object Packager (label, paths) or as
// bare native data.
std::string oleNativeStream(const std::string& file, bool packaged = true);

}  // namespace quorvane::testing
