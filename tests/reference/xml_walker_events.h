#pragma once
// What an XML walker hands its reader, written out as a list of events, so that the streaming
// walker (the program's) and the walker over a pugixml tree (the reference) can be compared on
// any part without running whole readers twice.
//
// The events: an element entered, with its depth, its name as resolved (namespace and local
// name) and its attributes as written with the namespace each resolves to; its text, as the
// walker hands it out; an element left; and, instead of all of these, a refusal with its kind.
//
// Where the two are comparable, and so where the seam lies:
//   - Namespaces: names are compared resolved, as every reader asks for them (XmlNamespace
//     values, so two spellings of one vocabulary are one namespace); attribute names as written,
//     with their resolved namespace beside them.
//   - Markup compatibility: the walk that descends everywhere (Walk::Everything) sees what the
//     readers see, mc:AlternateContent already replaced by the branch taken, its wrappers not
//     visited and not counted in the depth. The walk of mixed content (Walk::Content) resolves
//     nothing, as nextContent() resolves nothing, so it compares the markup as written.
//   - Whitespace: each walk runs in both modes, whitespace between elements dropped (what the
//     OOXML readers use) and kept (what the OpenDocument reader uses).
//   - Skipping: Walk::Skipping skips or takes the text of two elements in every three, so
//     that the skip over markup nobody reads is held to refuse what the tree refuses.
//   - Element left: derived from the depths of what comes next (an element entered, or text in
//     the element the walker stands in), as the walker's face has no event for it; what is
//     still open shows as left at the end.
//   - Refusals: the tree is parsed whole before the first event, the stream refuses where it
//     meets the fault, so a refusal replaces every event; only its kind is compared, not where
//     it came nor its description. A nesting, attribute count or name length beyond the caps is
//     refused by the stream wherever it is, skipped markup included, and by the tree walker
//     only where it enters: see exceedsStreamingBounds().

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/model/read_error.h"
#include "host/model/read_limits.h"
#include "host/xml/xml_names.h"
#include "host/xml/xml_pull_reader.h"
#include "host/xml/xml_stream_walker.h"
#include "host/zip/part_bytes.h"

namespace quorvane::host::reference {

enum class Walk : std::uint8_t {
    Everything,  // next() into every element
    Content,     // next() onto the root, then nextContent() through the whole part
    Skipping,  // next(), with the second of every three elements skipped and the third read as text
};

inline constexpr Walk kEveryWalk[] = {Walk::Everything, Walk::Content, Walk::Skipping};

// The events, or "refused <kind>".
template <class Walker>
std::string walkerEvents(std::string_view xml, XmlWhitespace whitespace, const ReadLimits& limits,
                         Walk walk);

// Whether the part, parsed as a tree, nests deeper, has more attributes on an element, or
// longer names than the limits allow; true as well when the tree cannot parse it, as the stream
// may meet the bound before the fault.
bool exceedsStreamingBounds(std::string_view xml, const ReadLimits& limits);

// Whether a refusal is one of the bounds the stream keeps wherever it reads (see above).
bool isStreamingBound(const ReadError& error);

// Whether the stream's events agree with the tree's for this part: the same, or the stream
// refusing for one of its bounds where the part exceeds it.
bool eventsAgree(const std::string& stream, const std::string& tree, std::string_view xml,
                 const ReadLimits& limits);

namespace detail {

template <class Walker>
class EventWriter {
  public:
    explicit EventWriter(Walker& walker) : walker_(walker) {}

    void entered() {
        const std::uint32_t depth = walker_.depth();
        leaveDownTo(depth);
        const XmlName& name = walker_.name();
        out_ += '+' + std::to_string(depth) + ' ' + std::to_string(static_cast<int>(name.ns)) +
                ':' + std::string(name.local);
        XmlAttributeCursor cursor(walker_.attributeRecords());
        std::string_view attribute;
        const char* value = nullptr;
        while (cursor.next(attribute, value)) {
            const XmlName resolved = walker_.scope().attributeName(attribute.data());
            out_ += ' ' + std::string(attribute) + '/' +
                    std::to_string(static_cast<int>(resolved.ns)) + "=[" + value + ']';
        }
        out_ += '\n';
        open_.push_back(depth);
    }
    // Text inside the element the walker stands in, which closes any element entered after it.
    void text(std::string_view text) {
        leaveDownTo(walker_.depth() + 1);
        out_ += "T[" + std::string(text) + "]\n";
    }
    // Text of the element just entered, read by appendText().
    void ownText(std::string_view text) { out_ += "T[" + std::string(text) + "]\n"; }
    std::string finish() {
        leaveDownTo(0);
        return std::move(out_);
    }

  private:
    // An element entered at `depth` closes every open one at that depth or deeper.
    void leaveDownTo(std::uint32_t depth) {
        while (!open_.empty() && open_.back() >= depth) {
            out_ += "-" + std::to_string(open_.back()) + '\n';
            open_.pop_back();
        }
    }

    Walker& walker_;
    std::string out_;
    std::vector<std::uint32_t> open_;
};

template <class Walker>
std::string walk(Walker& walker, Walk kind) {
    EventWriter<Walker> events(walker);
    std::uint64_t count = 0;
    if (kind == Walk::Content) {
        if (walker.next()) {
            events.entered();
            for (;;) {
                const XmlContent content = walker.nextContent();
                if (content == XmlContent::End) {
                    break;
                }
                if (content == XmlContent::Text) {
                    events.text(walker.contentText());
                } else {
                    events.entered();
                }
            }
            while (walker.next()) {
                events.entered();  // not reached: a part has one root
            }
        }
        return events.finish();
    }
    while (walker.next()) {
        events.entered();
        ++count;
        if (kind == Walk::Skipping && count % 3 == 2) {
            walker.skipChildren();
        } else if (kind == Walk::Skipping && count % 3 == 0) {
            std::string text;
            walker.appendText(text);
            events.ownText(text);
        }
    }
    return events.finish();
}

}  // namespace detail

template <class Walker>
std::string walkerEvents(std::string_view xml, XmlWhitespace whitespace, const ReadLimits& limits,
                         Walk walk) {
    try {
        Walker walker(PartBytes::copyOf(xml), "part.xml", limits, whitespace);
        std::string events = detail::walk(walker, walk);
        walker.checkRest();
        return events;
    } catch (const ReadError& error) {
        return "refused " + std::to_string(static_cast<int>(error.kind())) +
               (isStreamingBound(error) ? " (bound)" : "");
    }
}

}  // namespace quorvane::host::reference
