#pragma once
// Our own minimal writer of Office Open XML presentations, for tests and benchmarks. A test
// describes the slides and shapes it needs; the writer makes the package: the presentation
// part, slides, a slide master with one layout and a theme, content types and relationships.
// Odd cases are described with raw XML and with parts replaced, added or left out.

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::testing {

struct TextPiece {
    enum class Kind { Run, Field, Break, Equation };
    Kind kind = Kind::Run;
    std::string text;
    // Run: a hyperlink on the run (a:hlinkClick), an external target; none when empty.
    std::string link{};
};

TextPiece run(std::string text);
// A run whose hyperlink leads to `target` (an external relationship of the slide).
TextPiece linkedRun(std::string text, std::string target);
TextPiece field(std::string text);  // a slide-number field showing `text`
TextPiece lineBreak();
// An Office Math equation of one run; it needs a Choice that requires a14 around its shape.
TextPiece equation(std::string text);

using Paragraph = std::vector<TextPiece>;

// "\r" separates paragraphs and "\v" becomes a line break; the rest is one run per stretch.
std::vector<Paragraph> paragraphsOf(std::string_view text);

struct ShapePlan {
    enum class Kind {
        TextBox,
        EmptyPlaceholder,  // a title placeholder with no text of its own
        ShapeWithoutText,  // an autoshape without a text body
        Group,
        Table,
        Picture,
        Connector,
        AlternateContent,
        Diagram,
        Raw,
    };
    Kind kind = Kind::TextBox;
    std::vector<Paragraph> paragraphs;            // TextBox
    std::vector<ShapePlan> children;              // Group members; AlternateContent branches
    bool hasFallback = false;                     // AlternateContent: children[1] is the Fallback
    std::string choiceRequires = "p14";           // AlternateContent: prefixes the Choice needs
    std::vector<std::vector<std::string>> cells;  // Table rows
    std::size_t imageBytes = 0;                   // Picture: size of its media file
    std::vector<std::string> nodes;               // Diagram: node texts of its data part
    // TextBox, Picture: a hyperlink on the shape itself (p:cNvPr), an external target.
    std::string link;
    // Raw: written as given. Picture: when set, the picture's markup instead of the generated
    // one, with "{rId}" replaced by the relationship of its media.
    std::string xml;
};

ShapePlan textBox(std::string_view text);
ShapePlan textBox(std::vector<Paragraph> paragraphs);
ShapePlan emptyPlaceholder();
ShapePlan shapeWithoutText();
ShapePlan group(std::vector<ShapePlan> members);
ShapePlan table(std::vector<std::vector<std::string>> rows);
ShapePlan picture(std::size_t imageBytes);
ShapePlan connector();
// A diagram (SmartArt) frame; its data part holds one node per text, in this order.
ShapePlan diagram(std::vector<std::string> nodeTexts);
// The shape with a hyperlink on the shape itself.
ShapePlan linkedShape(ShapePlan shape, std::string target);
// The Choice requires a namespace only newer readers know; a reader of the base schema takes
// the Fallback.
ShapePlan alternateContent(ShapePlan choice, std::optional<ShapePlan> fallback);
// The same with a Choice that requires other prefixes (p14 and a14 are declared on it).
ShapePlan alternateContent(std::string requiredPrefixes, ShapePlan choice,
                           std::optional<ShapePlan> fallback);
// Shape markup written as given inside the shape tree; it may use the deck's prefixes.
ShapePlan rawShape(std::string xml);

// A part a slide names through a relationship of its own (a chart, an embedded object, a comment
// list), written as given.
struct RelatedPart {
    std::string id;    // the relationship's id, as the slide's markup names it
    std::string type;  // a full relationship type, or the last segment of an officeDocument one
    std::string name;  // the part's name in the package, without the leading "/"
    std::string content;
    std::string contentType = "application/xml";
};

struct SlidePlan {
    std::vector<ShapePlan> shapes{};
    // The slide's showMasterSp="0": it hides the shapes of its layout and master.
    bool hidesMasterShapes = false;
    // Parts named by the slide's relationships besides the generated ones.
    std::vector<RelatedPart> related{};
    bool hidden = false;
    // Written as the slide part instead of the generated one.
    std::optional<std::string> rawXml{};
    // Number in the part name (ppt/slides/slideN.xml); 0 means its position in the deck.
    int partNumber = 0;
    // Markup written after the colour map override, before the slide's end: transitions,
    // timing, extension lists.
    std::string trailingXml{};
    // Speaker notes: a notes slide whose body holds this text ("\r" between paragraphs),
    // beside a slide image and a slide number placeholder. No notes slide when absent.
    std::optional<std::string> notes{};
};

struct DeckPlan {
    std::vector<SlidePlan> slides{};
    // Strict conformance: purl.oclc.org namespaces and relationship types.
    bool strict = false;
    // Prefixes for the presentation, drawing and relationship namespaces; an empty
    // presentation prefix makes it the default namespace.
    std::string presentationPrefix = "p";
    std::string drawingPrefix = "a";
    std::string relationshipPrefix = "r";
    std::string presentationPart = "ppt/presentation.xml";
    std::string presentationContentType =
        "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml";
    bool withMasterAndLayout = true;
    // Shapes of the master's and the layout's shape trees after their title placeholder
    // (which holds a prompt).
    std::vector<ShapePlan> masterShapes{};
    std::vector<ShapePlan> layoutShapes{};
    // The layout's showMasterSp="0": it hides the master's shapes.
    bool layoutHidesMasterShapes = false;
    // The presentation's firstSlideNum attribute, written as given; left out when empty.
    std::string firstSlideNumber{};
    // Entries written as given, replacing generated parts of the same name or added.
    std::map<std::string, std::string> parts{};
    // Generated parts left out of the package.
    std::set<std::string> omittedParts{};
    // Media are stored rather than deflated, as pictures gain nothing from it.
    bool storeMedia = true;
};

// The bytes of the .pptx package.
std::string writeDeck(const DeckPlan& deck);

// A deck where slide i holds one text box per string; each string is the shape's text, "\r"
// between paragraphs and "\v" for line breaks.
std::string simplePptx(const std::vector<std::vector<std::string>>& slides);

// A zip holding the given entries, deflated, in this order.
std::string writeZip(const std::vector<std::pair<std::string, std::string>>& entries);

void writeBinaryFile(const std::string& path, std::string_view bytes);

}  // namespace quorvane::testing
