#pragma once
// Our own minimal writer of OpenDocument presentations, for tests. A test gives each page's
// shapes as drawing markup (the helpers below write the usual ones, or a test writes its own);
// the writer puts the package around them: the mimetype entry, the manifest, content.xml with
// its namespace declarations and page styles, and a styles.xml whose master page holds text of
// its own. Odd packages are described with entries replaced, added or left out.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::testing {

inline constexpr std::string_view kOdpMimetype = "application/vnd.oasis.opendocument.presentation";
inline constexpr std::string_view kOtpMimetype =
    "application/vnd.oasis.opendocument.presentation-template";

struct OdpPage {
    std::vector<std::string> shapes{};  // drawing markup, in z-order
    bool hidden = false;                // hidden through the page's style, as LibreOffice does
    std::string notes{};                // markup inside the page's presentation:notes, if any
    std::string extra{};                // markup after the shapes (animations, forms, ...)
};

struct OdpDeck {
    std::vector<OdpPage> pages{};
    std::string mimetype = std::string(kOdpMimetype);
    bool withMimetype = true;
    // The manifest lists encryption data for content.xml, whose bytes are then not XML.
    bool encrypted = false;
    // Entries written as given, replacing generated ones of the same name or added.
    std::map<std::string, std::string> parts{};
    // Generated entries left out of the package.
    std::set<std::string> omittedParts{};
};

// The bytes of the package.
std::string writeOdp(const OdpDeck& deck);

// content.xml around the given markup inside office:body, with the writer's namespace
// declarations and page styles ("dp1" visible, "dp2" hidden).
std::string odpContentXml(std::string_view bodyMarkup);

// Text as paragraph markup, the way an OpenDocument writer encodes it: "\r" separates
// paragraphs, "\v" is a line break, "\t" a tab; the first space of a run after text is
// written as is and the others, or a run at the start of a paragraph or after an element, as
// text:s; markup characters are escaped.
std::string odpParagraphs(std::string_view text);

// Shapes; `paragraphs` is paragraph markup such as odpParagraphs() writes.
std::string odpTextFrame(std::string_view paragraphs);
// A presentation placeholder frame of the given class ("title", "outline", ...).
std::string odpPlaceholderFrame(std::string_view presentationClass, std::string_view paragraphs);
// A drawing shape holding paragraphs directly: "draw:custom-shape", "draw:rect", ...
std::string odpDrawingShape(std::string_view element, std::string_view paragraphs);
std::string odpGroup(const std::vector<std::string>& members);
// A table frame, followed by the preview picture LibreOffice writes beside the table.
std::string odpTableFrame(const std::vector<std::vector<std::string>>& rows);
std::string odpImageFrame();
// An embedded object (a chart) with its replacement picture.
std::string odpObjectFrame();
std::string odpConnector();
std::string odpLine();

}  // namespace quorvane::testing
