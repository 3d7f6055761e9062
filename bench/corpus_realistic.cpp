/*
 * Turns a CorpusDeck into a .pptx whose slide XML imitates PowerPoint's own. writeRealisticPptx
 * seeds one CorpusRandom from the deck's markupSeed and gives it to a RealisticSlide for each
 * slide. Each RealisticSlide's write turns the slide's texts, table, group, diagram, notes and
 * pictures into testing::SlidePlan shapes, which testing::writeDeck packages. Every random draw
 * comes from that one shared generator in a fixed order, so the same deck yields the same bytes,
 * and adding, removing or reordering a draw anywhere changes all markup after it. Texts go into
 * the markup unchanged apart from run splitting and escaping; the random parts are attributes, ids
 * and extra shapes without text of their own.
 */
#include "bench/corpus_realistic.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "bench/corpus_text.h"
#include "tests/support/deck_writer.h"
#include "tests/support/xml_escape.h"

namespace quorvane::bench {
namespace {

using testing::escapeXml;

// Namespace URIs for extension, markup-compatibility and math elements; each use declares its
// prefix inline on the element that carries it.
constexpr const char* kA14 = "http://schemas.microsoft.com/office/drawing/2010/main";
constexpr const char* kA16 = "http://schemas.microsoft.com/office/drawing/2014/main";
constexpr const char* kP14 = "http://schemas.microsoft.com/office/powerpoint/2010/main";
constexpr const char* kMc = "http://schemas.openxmlformats.org/markup-compatibility/2006";
constexpr const char* kMath = "http://schemas.openxmlformats.org/officeDocument/2006/math";

// A Latin typeface with its PANOSE string; fontList writes both fields to a:latin and to a:cs.
struct Font {
    const char* typeface;
    const char* panose;
};
constexpr std::array<Font, 4> kFonts = {{
    {"Calibri", "020F0502020204030204"},
    {"Segoe UI", "020B0502040204020203"},
    {"Arial", "020B0604020202020204"},
    {"Calibri Light", "020F0302020204030204"},
}};
// Languages for the runs that runProperties does not tag en-US (its 88% draw failed).
constexpr std::array<const char*, 5> kLanguages = {"en-GB", "de-DE", "fr-FR", "es-ES", "it-IT"};
// RGB values picked when a Look asks for a direct colour (fill 2).
constexpr std::array<const char*, 6> kColours = {"1F4E79", "C00000", "404040",
                                                 "2E75B6", "7F7F7F", "00B050"};
// Theme colour names picked when a Look asks for a scheme colour (fill 1).
constexpr std::array<const char*, 6> kSchemeColours = {"tx1",     "tx2",     "accent1",
                                                       "accent2", "accent5", "bg2"};

// Writes one slide. It is built fresh for each slide, so shape ids restart while the random
// generator carries on from the previous slide.
class RealisticSlide {
  public:
    RealisticSlide(CorpusRandom& random, int slideNumber)
        : random_(random), slideNumber_(slideNumber) {}

    // Shapes are added in a fixed order: title, first text as the body placeholder, other texts as
    // text boxes, link, optional decoration and equation, table, group, diagram, pictures,
    // optional connector, and the slide number last. Both the reader's frame order and the random
    // sequence depend on this order. Example: the title gets shape id 2 and the first text box id
    // 3.
    testing::SlidePlan write(const CorpusSlide& slide, bool titleSlide) {
        testing::SlidePlan out;
        out.hidden = slide.hidden;
        // Placeholder index 0 is the title; the title slide uses the centred-title type.
        out.shapes.push_back(
            placeholder(titleSlide ? "ctrTitle" : "title", 0, "Title", {{slide.title}}));
        for (std::size_t i = 0; i < slide.textBoxes.size(); ++i) {
            if (i == 0) {
                // Index 1 marks the body placeholder, the only placeholder written with bullets.
                // On other slides the type is empty, so no type attribute is written.
                out.shapes.push_back(placeholder(titleSlide ? "subTitle" : "", 1,
                                                 titleSlide ? "Subtitle" : "Content Placeholder",
                                                 slide.textBoxes[i]));
            } else {
                out.shapes.push_back(textBox(slide.textBoxes[i]));
            }
        }
        // The wider reading's pieces PowerPoint writes much as our plain writer does: a linked
        // run, a diagram frame with its data part, a notes slide.
        if (slide.link) {
            // Built with the shared plain helpers, so it takes no id from shapeId_ and draws
            // nothing from random_.
            out.shapes.push_back(testing::textBox(
                {testing::Paragraph{testing::linkedRun(slide.link->text, slide.link->target)}}));
        }
        // The draw happens on every slide, so it moves the random sequence on even when no
        // decoration is added.
        if (random_.chance(35)) {
            out.shapes.push_back(decoration());
        }
        // The equation's choice branch reads as kEquationText, and its fallback reads as a single
        // space.
        if (random_.chance(12)) {
            out.shapes.push_back(equation());
        }
        if (!slide.table.empty()) {
            out.shapes.push_back(table(slide.table));
        }
        if (!slide.groupTexts.empty()) {
            out.shapes.push_back(group(slide.groupTexts));
        }
        if (!slide.diagramNodes.empty()) {
            out.shapes.push_back(testing::diagram(slide.diagramNodes));
        }
        if (!slide.notes.empty()) {
            out.notes = slide.notes;
        }
        for (std::size_t bytes : slide.pictureBytes) {
            // Keeps the picture plan made for the bytes and replaces only its markup; the blip's
            // r:embed carries the literal token {rId}.
            testing::ShapePlan shape = testing::picture(bytes);
            shape.xml = picture();
            out.shapes.push_back(std::move(shape));
        }
        if (random_.chance(20)) {
            out.shapes.push_back(connector());
        }
        // Always added last, so it takes the highest shape id on the slide.
        out.shapes.push_back(slideNumberPlaceholder());
        out.trailingXml = trailing();
        return out;
    }

  private:
    // Decimal text of random_.between(low, high). Several callers append zeros to scale it, e.g.
    // 18 followed by "00" becomes sz 1800.
    std::string number(std::size_t low, std::size_t high) {
        return std::to_string(random_.between(low, high));
    }

    // Braced GUID of 32 uppercase hex digits from two 64-bit draws. Digits 0–15 come from the
    // first draw and 16–31 from the second, each taking the nibble at 4·(i mod 16) from the low
    // end, so digit 17 is bits 4–7 of the second draw. Dashes before digits 8, 12, 16 and 20 give
    // the 8-4-4-4-12 layout.
    std::string guid() {
        static constexpr char kHex[] = "0123456789ABCDEF";
        std::string text = "{";
        const std::uint64_t high = random_.next();
        const std::uint64_t low = random_.next();
        for (int i = 0; i < 32; ++i) {
            if (i == 8 || i == 12 || i == 16 || i == 20) {
                text += '-';
            }
            const std::uint64_t word = i < 16 ? high : low;
            text += kHex[(word >> (4 * (i % 16))) & 0xF];
        }
        return text + "}";
    }

    // Extension list with a freshly drawn creation-id GUID; each non-visual drawing property gets
    // one.
    std::string creationIdList() {
        return "<a:extLst><a:ext uri=\"{FF2B5EF4-FFF2-40B4-BE49-F238E27FC236}\"><a16:creationId "
               "xmlns:a16=\"" +
               std::string(kA16) + "\" id=\"" + guid() + "\"/></a:ext></a:extLst>";
    }

    // Hands out the next shape id (the first call on a slide gives 2) and names the shape with
    // that id minus one, e.g. id 3 is named "TextBox 2". Each call also draws two values for the
    // GUID.
    std::string drawingProperties(const std::string& name) {
        const int id = ++shapeId_;
        return "<p:cNvPr id=\"" + std::to_string(id) + "\" name=\"" + name + " " +
               std::to_string(id - 1) + "\">" + creationIdList() + "</p:cNvPr>";
    }

    // Random offset and extent in EMUs, drawn in the order x, y, cx, cy. The element parameter
    // lets a graphic frame write p:xfrm.
    std::string transform(const char* element = "a:xfrm") {
        return "<" + std::string(element) + "><a:off x=\"" + number(300000, 6000000) + "\" y=\"" +
               number(200000, 4000000) + "\"/><a:ext cx=\"" + number(1500000, 10000000) +
               "\" cy=\"" + number(400000, 4500000) + "\"/></" + element + ">";
    }

    std::string presetGeometry(const char* preset) {
        return "<a:prstGeom prst=\"" + std::string(preset) + "\"><a:avLst/></a:prstGeom>";
    }

    // Half the time the scheme colour is lightened with lumMod 75000 and lumOff 25000; otherwise
    // it is used as is.
    std::string schemeFill(const char* colour) {
        std::string fill = "<a:solidFill><a:schemeClr val=\"" + std::string(colour) + "\"";
        if (random_.chance(50)) {
            return fill + "><a:lumMod val=\"75000\"/><a:lumOff val=\"25000\"/></a:schemeClr>" +
                   "</a:solidFill>";
        }
        return fill + "/></a:solidFill>";
    }

    // The attribute text ends in "/>", so a:latin and a:cs are both self-closing and share
    // typeface, PANOSE, pitch family and charset.
    std::string fontList(const Font& font) {
        const std::string attributes = " typeface=\"" + std::string(font.typeface) +
                                       "\" panose=\"" + font.panose +
                                       "\" pitchFamily=\"34\" charset=\"0\"/>";
        return "<a:latin" + attributes + "<a:cs" + attributes;
    }

    // A shape's text keeps one look; its runs differ in language and spelling marks, as the
    // proofing tools split them.
    struct Look {
        // Font size in hundredths of a point; empty leaves sz out, so the size is inherited.
        std::string size;
        bool bold = false;
        int fill = 0;  // 0 none, 1 scheme colour, 2 RGB colour
        // Points into kFonts, which outlives every Look; null writes no font elements.
        const Font* font = nullptr;
    };

    // A rich look may get a size (half the time), a fill kind from 0 to 2 and a font (60%); a
    // plain look can only become bold. Because of short-circuiting a plain look makes one draw, so
    // the rich and plain paths consume different numbers of values.
    Look look(bool rich) {
        Look chosen;
        if (rich && random_.chance(50)) {
            // E.g. a draw of 24 gives "2400", a 24-point size.
            chosen.size = number(12, 32) + "00";
        }
        chosen.bold = random_.chance(10);
        chosen.fill = rich ? static_cast<int>(random_.below(3)) : 0;
        chosen.font = rich && random_.chance(60) ? &kFonts[random_.below(kFonts.size())] : nullptr;
        return chosen;
    }

    // Language and the spelling-error mark are drawn on each call, so runs sharing one Look still
    // differ, as proofing splits do. With no colour and no font the element self-closes. Otherwise
    // the element is closed with the same name, which also serves a:endParaRPr.
    std::string runProperties(const Look& style, const char* element = "a:rPr") {
        std::string xml = "<" + std::string(element) + " lang=\"" +
                          (random_.chance(88) ? "en-US" : kLanguages[random_.below(5)]) + "\"";
        if (!style.size.empty()) {
            xml += " sz=\"" + style.size + "\"";
        }
        if (style.bold) {
            xml += " b=\"1\"";
        }
        xml += " dirty=\"0\"";
        if (random_.chance(10)) {
            xml += " err=\"1\"";
        }
        std::string inner;
        if (style.fill == 1) {
            inner += schemeFill(kSchemeColours[random_.below(kSchemeColours.size())]);
        } else if (style.fill == 2) {
            inner += "<a:solidFill><a:srgbClr val=\"" +
                     std::string(kColours[random_.below(kColours.size())]) + "\"/></a:solidFill>";
        }
        if (style.font != nullptr) {
            inner += fontList(*style.font);
        }
        if (inner.empty()) {
            return xml + "/>";
        }
        return xml + ">" + inner + "</" + element + ">";
    }

    // Only the text is escaped; the run properties hold generated values.
    std::string run(const Look& style, std::string_view text) {
        return "<a:r>" + runProperties(style) + "<a:t>" + escapeXml(text) + "</a:t></a:r>";
    }

    // Cuts between two ASCII characters only, so no piece ends inside a UTF-8 sequence.
    std::string runs(const Look& style, const std::string& text) {
        std::string xml;
        std::size_t start = 0;
        // Texts under 8 bytes stay one run; an empty text becomes one empty run, and below() is
        // never called with zero. Longer texts aim for between(1, 4) pieces, fewer if a cut runs
        // off the end.
        const std::size_t pieces = text.size() < 8 ? 1 : random_.between(1, 4);
        for (std::size_t piece = 1; piece < pieces; ++piece) {
            // The cut lies after start and at most at the end. Example: 14 ASCII bytes, start 0
            // and below(14) giving 5 put the cut at 6, so the first run is bytes 0–5.
            std::size_t cut = start + 1 + random_.below(text.size() - start);
            // Moves right until the bytes on both sides of the cut are ASCII, so a multi-byte
            // character is never split.
            while (cut < text.size() && (static_cast<unsigned char>(text[cut]) >= 0x80 ||
                                         static_cast<unsigned char>(text[cut - 1]) >= 0x80)) {
                ++cut;
            }
            // A cut at the end would leave an empty last run, so splitting stops and the rest of
            // the text becomes one run.
            if (cut >= text.size()) {
                break;
            }
            xml += run(style, std::string_view(text).substr(start, cut - start));
            start = cut;
        }
        // The pieces cover the text exactly once, so joining the runs gives back the input.
        return xml + run(style, std::string_view(text).substr(start));
    }

    // A plain paragraph gets either an explicit left alignment or no properties. A bulleted one
    // gets a hanging indent of 342900 EMU with an Arial bullet; 40% of those also get scaled
    // spacing, e.g. draws of 100 and 8 give 100000 line spacing and 800 before.
    std::string paragraphProperties(bool bulleted) {
        if (!bulleted) {
            return random_.chance(50) ? "<a:pPr algn=\"l\"/>" : "";
        }
        std::string xml = "<a:pPr marL=\"342900\" indent=\"-342900\">";
        if (random_.chance(40)) {
            xml += "<a:lnSpc><a:spcPct val=\"" + number(90, 120) +
                   "000\"/></a:lnSpc><a:spcBef><a:spcPts val=\"" + number(6, 12) +
                   "00\"/></a:spcBef>";
        }
        return xml + "<a:buFont typeface=\"Arial\" panose=\"020B0604020202020204\" " +
               "pitchFamily=\"34\" charset=\"0\"/><a:buChar char=\"\xE2\x80\xA2\"/></a:pPr>";
    }

    std::string paragraph(const CorpusParagraph& pieces, const Look& style, bool bulleted) {
        std::string xml = "<a:p>" + paragraphProperties(bulleted);
        for (const std::string& piece : pieces) {
            // A piece that is exactly "\v" is a line break, written as a:br with its own run
            // properties; any other piece is text split into runs.
            xml += piece == "\v" ? "<a:br>" + runProperties(style) + "</a:br>" : runs(style, piece);
        }
        // Each paragraph ends with end-paragraph run properties in the body's look.
        return xml + runProperties(style, "a:endParaRPr") + "</a:p>";
    }

    std::string textBody(const CorpusFrame& frame, const std::string& bodyProperties, bool bulleted,
                         const char* element = "p:txBody") {
        // One look per text body, rich for about 70% of bodies, so all runs in a frame share size,
        // weight, colour and font.
        const Look style = look(random_.chance(70));
        // The element is a:txBody inside table cells and p:txBody in shapes.
        std::string xml = "<" + std::string(element) + ">" + bodyProperties + "<a:lstStyle/>";
        for (const CorpusParagraph& pieces : frame) {
            xml += paragraph(pieces, style, bulleted);
        }
        return xml + "</" + element + ">";
    }

    testing::ShapePlan placeholder(const std::string& type, int index, const std::string& name,
                                   const CorpusFrame& frame) {
        std::string xml = "<p:sp><p:nvSpPr>" + drawingProperties(name) +
                          "<p:cNvSpPr><a:spLocks noGrp=\"1\"/></p:cNvSpPr><p:nvPr><p:ph";
        // An empty type writes no type attribute; index 0 writes no idx.
        if (!type.empty()) {
            xml += " type=\"" + type + "\"";
        }
        if (index > 0) {
            xml += " idx=\"" + std::to_string(index) + "\"";
        }
        xml += "/></p:nvPr></p:nvSpPr>";
        // Half the placeholders have empty shape properties and half an explicit random transform.
        xml += random_.chance(50) ? "<p:spPr/>" : "<p:spPr>" + transform() + "</p:spPr>";
        // The other half shrink their text with autofit, e.g. draws of 85 and 1 give fontScale
        // 85000 and lnSpcReduction 10000.
        const std::string bodyProperties = random_.chance(50)
                                               ? "<a:bodyPr/>"
                                               : "<a:bodyPr><a:normAutofit fontScale=\"" +
                                                     number(70, 95) + "000\" lnSpcReduction=\"" +
                                                     number(1, 2) + "0000\"/></a:bodyPr>";
        // Only index 1, the body placeholder, is bulleted.
        return testing::rawShape(xml + textBody(frame, bodyProperties, index == 1) + "</p:sp>");
    }

    // Free text box with a random transform, no fill and auto-fit to its text; its paragraphs are
    // never bulleted.
    testing::ShapePlan textBox(const CorpusFrame& frame) {
        std::string xml = "<p:sp><p:nvSpPr>" + drawingProperties("TextBox") +
                          "<p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr><p:spPr>" + transform() +
                          presetGeometry("rect") + "<a:noFill/></p:spPr>";
        return testing::rawShape(
            xml +
            textBody(frame, "<a:bodyPr wrap=\"square\" rtlCol=\"0\"><a:spAutoFit/></a:bodyPr>",
                     false) +
            "</p:sp>");
    }

    // The style part of an autoshape: references into the theme's line, fill, effect and font
    // styles.
    std::string shapeStyle() {
        return "<p:style><a:lnRef idx=\"2\"><a:schemeClr val=\"accent1\"><a:shade "
               "val=\"50000\"/></a:schemeClr></a:lnRef><a:fillRef idx=\"1\"><a:schemeClr "
               "val=\"accent1\"/></a:fillRef><a:effectRef idx=\"0\"><a:schemeClr "
               "val=\"accent1\"/></a:effectRef><a:fontRef idx=\"minor\"><a:schemeClr "
               "val=\"lt1\"/></a:fontRef></p:style>";
    }

    // Outer shadow with a random blur radius and a fixed distance, direction and 35% black.
    std::string effects() {
        return "<a:effectLst><a:outerShdw blurRad=\"" + number(30000, 60000) +
               "\" dist=\"23000\" dir=\"5400000\" rotWithShape=\"0\"><a:srgbClr "
               "val=\"000000\"><a:alpha val=\"35000\"/></a:srgbClr></a:outerShdw></a:effectLst>";
    }

    // An autoshape for looks: its text body holds one empty paragraph.
    std::string autoshape(const char* preset, const std::string& text) {
        // Every autoshape is named Rectangle whatever its preset. It is filled with accent1
        // (possibly lightened), has no outline, has an optional shadow and carries the theme style
        // references.
        std::string xml = "<p:sp><p:nvSpPr>" + drawingProperties("Rectangle") +
                          "<p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>" + transform() +
                          presetGeometry(preset) + schemeFill("accent1") +
                          "<a:ln><a:noFill/></a:ln>" + (random_.chance(50) ? effects() : "") +
                          "</p:spPr>" + shapeStyle() +
                          "<p:txBody><a:bodyPr rtlCol=\"0\" anchor=\"ctr\"/><a:lstStyle/>";
        const Look style = look(true);
        // Empty text gives a centred paragraph holding only end-paragraph properties, so the frame
        // reads as empty; otherwise the text is split into runs like any body.
        if (text.empty()) {
            return xml + "<a:p><a:pPr algn=\"ctr\"/>" + runProperties(style, "a:endParaRPr") +
                   "</a:p></p:txBody></p:sp>";
        }
        return xml + "<a:p><a:pPr algn=\"ctr\"/>" + runs(style, text) +
               runProperties(style, "a:endParaRPr") + "</a:p></p:txBody></p:sp>";
    }

    testing::ShapePlan decoration() {
        // Textless plain or rounded rectangle, added only for weight.
        return testing::rawShape(autoshape(random_.chance(50) ? "rect" : "roundRect", ""));
    }

    // An equation as PowerPoint saves it: the math in a branch for readers that know it, and
    // a shape standing in for it in the fallback, whose text is a single space.
    testing::ShapePlan equation() {
        // The choice branch holds a math paragraph whose single italic Cambria Math run is
        // kEquationText.
        std::string choice = "<p:sp><p:nvSpPr>" + drawingProperties("TextBox") +
                             "<p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr><p:spPr>" + transform() +
                             presetGeometry("rect") +
                             "<a:noFill/></p:spPr><p:txBody><a:bodyPr wrap=\"none\" " +
                             "rtlCol=\"0\"><a:spAutoFit/></a:bodyPr><a:lstStyle/><a:p>" +
                             "<a14:m><m:oMathPara xmlns:m=\"" + kMath +
                             "\"><m:oMathParaPr><m:jc m:val=\"centerGroup\"/></m:oMathParaPr>" +
                             "<m:oMath><m:r><a:rPr lang=\"en-US\" i=\"1\"><a:latin " +
                             "typeface=\"Cambria Math\" panose=\"02040503050406030204\" " +
                             "pitchFamily=\"18\" charset=\"0\"/></a:rPr><m:t>" + kEquationText +
                             "</m:t></m:r></m:oMath></m:oMathPara></a14:m>" +
                             "<a:endParaRPr lang=\"en-US\" dirty=\"0\"/></a:p></p:txBody></p:sp>";
        // Without this step the fallback would take a new id and every later shape id would shift
        // by one.
        --shapeId_;  // the fallback stands for the same shape
        // The fallback draws its own GUID and transform. Its one run is a space with no fill,
        // which is what a reader skipping the math branch sees.
        std::string fallback = "<p:sp><p:nvSpPr>" + drawingProperties("TextBox") +
                               "<p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr><p:spPr>" +
                               transform() + presetGeometry("rect") +
                               "<a:noFill/></p:spPr><p:txBody><a:bodyPr wrap=\"none\" " +
                               "rtlCol=\"0\"><a:spAutoFit/></a:bodyPr><a:lstStyle/><a:p>" +
                               "<a:r><a:rPr lang=\"en-US\"><a:noFill/></a:rPr><a:t> </a:t>" +
                               "</a:r></a:p></p:txBody></p:sp>";
        // The a14 prefix is declared on the Choice, which names it in Requires.
        return testing::rawShape("<mc:AlternateContent xmlns:mc=\"" + std::string(kMc) +
                                 "\"><mc:Choice xmlns:a14=\"" + kA14 + "\" Requires=\"a14\">" +
                                 choice + "</mc:Choice><mc:Fallback>" + fallback +
                                 "</mc:Fallback></mc:AlternateContent>");
    }

    // Four 1-point (12700 EMU) borders in bg1, then a fill of accent1 or bg2 that schemeFill may
    // lighten.
    std::string cellProperties() {
        std::string xml = "<a:tcPr>";
        for (const char* side : {"a:lnL", "a:lnR", "a:lnT", "a:lnB"}) {
            xml += "<" + std::string(side) +
                   " w=\"12700\" cap=\"flat\" cmpd=\"sng\" algn=\"ctr\"><a:solidFill><a:schemeClr "
                   "val=\"bg1\"/></a:solidFill><a:prstDash val=\"solid\"/><a:round/></" +
                   side + ">";
        }
        return xml + schemeFill(random_.chance(50) ? "accent1" : "bg2") + "</a:tcPr>";
    }

    // The grid has as many columns as the widest row, and shorter rows are padded with empty cells
    // so every row has that many. Example: rows of 3 and 2 texts give 3 grid columns and a second
    // row ending in an empty cell.
    testing::ShapePlan table(const std::vector<std::vector<std::string>>& rows) {
        std::size_t columns = 0;
        for (const auto& row : rows) {
            columns = std::max(columns, row.size());
        }
        std::string xml =
            "<p:graphicFrame><p:nvGraphicFramePr>" + drawingProperties("Table") +
            "<p:cNvGraphicFramePr><a:graphicFrameLocks noGrp=\"1\"/></p:cNvGraphicFramePr><p:nvPr>"
            "<p:extLst><p:ext uri=\"{D42A27DB-BD31-4B8C-83A1-F6EECF244321}\"><p14:modId "
            "xmlns:p14=\"" +
            std::string(kP14) + "\" val=\"" + number(100000, 4000000000) +
            "\"/></p:ext></p:extLst></p:nvPr></p:nvGraphicFramePr>" + transform("p:xfrm") +
            "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/"
            "table\"><a:tbl><a:tblPr firstRow=\"1\" bandRow=\"1\"><a:tableStyleId>"
            "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}</a:tableStyleId></a:tblPr><a:tblGrid>";
        // Each column's width and column id are fresh draws.
        for (std::size_t column = 0; column < columns; ++column) {
            xml += "<a:gridCol w=\"" + number(1500000, 4000000) +
                   "\"><a:extLst><a:ext uri=\"{9D8B030D-6E8A-4147-A177-3AD203B41FA5}\"><a16:colId "
                   "xmlns:a16=\"" +
                   kA16 + "\" val=\"" + number(10000, 4000000000) +
                   "\"/></a:ext></a:extLst></a:gridCol>";
        }
        xml += "</a:tblGrid>";
        for (const auto& row : rows) {
            // Row height is fixed at 370840 EMU.
            xml += "<a:tr h=\"370840\">";
            for (std::size_t column = 0; column < columns; ++column) {
                const std::string text = column < row.size() ? row[column] : std::string();
                // Each cell is a one-paragraph, unbulleted text body with its own look.
                xml += "<a:tc>" +
                       textBody({CorpusParagraph{text}}, "<a:bodyPr/>", false, "a:txBody") +
                       cellProperties() + "</a:tc>";
            }
            // Each row closes with its own random row id.
            xml +=
                "<a:extLst><a:ext uri=\"{0D108BD9-81ED-4DB2-BD59-A6C34878D82A}\"><a16:rowId "
                "xmlns:a16=\"" +
                std::string(kA16) + "\" val=\"" + number(10000, 4000000000) +
                "\"/></a:ext></a:extLst></a:tr>";
        }
        return testing::rawShape(xml + "</a:tbl></a:graphicData></a:graphic></p:graphicFrame>");
    }

    // The group's offset and extent are random, while its child space is fixed at 9000000 by
    // 3000000. Members are placed in that child space and scaled to the group's extent.
    testing::ShapePlan group(const std::vector<std::string>& members) {
        std::string xml = "<p:grpSp><p:nvGrpSpPr>" + drawingProperties("Group") +
                          "<p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr><a:xfrm><a:off x=\"" +
                          number(300000, 3000000) + "\" y=\"" + number(300000, 3000000) +
                          "\"/><a:ext cx=\"" + number(3000000, 9000000) + "\" cy=\"" +
                          number(1000000, 3000000) +
                          "\"/><a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"9000000\" "
                          "cy=\"3000000\"/></a:xfrm></p:grpSpPr>";
        // Each member text becomes one styled autoshape, a rounded rectangle or a chevron, whose
        // text is split into runs.
        for (const std::string& text : members) {
            xml += autoshape(random_.chance(50) ? "roundRect" : "chevron", text);
        }
        return testing::rawShape(xml + "</p:grpSp>");
    }

    // Locked aspect, stretched fill and a local-DPI extension; 40% of pictures also get a shadow.
    std::string picture() {
        return "<p:pic><p:nvPicPr>" + drawingProperties("Picture") +
               "<p:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></p:cNvPicPr><p:nvPr/></p:nvPicPr>"
               "<p:blipFill><a:blip r:embed=\"{rId}\"><a:extLst><a:ext "
               "uri=\"{28A0092B-C50C-407E-A947-70E740481C1C}\"><a14:useLocalDpi xmlns:a14=\"" +
               std::string(kA14) +
               "\" val=\"0\"/></a:ext></a:extLst></a:blip><a:stretch><a:fillRect/></a:stretch>"
               "</p:blipFill><p:spPr>" +
               transform() + presetGeometry("rect") + (random_.chance(40) ? effects() : "") +
               "</p:spPr></p:pic>";
    }

    // Straight line with an arrowhead at its tail; it has no text body.
    testing::ShapePlan connector() {
        return testing::rawShape(
            "<p:cxnSp><p:nvCxnSpPr>" + drawingProperties("Straight Connector") +
            "<p:cNvCxnSpPr/><p:nvPr/></p:nvCxnSpPr><p:spPr>" + transform() +
            presetGeometry("line") +
            "<a:ln w=\"19050\"><a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill>"
            "<a:tailEnd type=\"triangle\"/></a:ln></p:spPr><p:style><a:lnRef idx=\"1\">"
            "<a:schemeClr val=\"accent1\"/></a:lnRef><a:fillRef idx=\"0\"><a:schemeClr "
            "val=\"accent1\"/></a:fillRef><a:effectRef idx=\"0\"><a:schemeClr val=\"accent1\"/>"
            "</a:effectRef><a:fontRef idx=\"minor\"><a:schemeClr val=\"tx1\"/></a:fontRef>"
            "</p:style></p:cxnSp>");
    }

    // Uses the slide's number from the deck, not its position, with a fixed slide-number field id.
    testing::ShapePlan slideNumberPlaceholder() {
        return testing::rawShape(
            "<p:sp><p:nvSpPr>" + drawingProperties("Slide Number Placeholder") +
            "<p:cNvSpPr><a:spLocks noGrp=\"1\"/></p:cNvSpPr><p:nvPr><p:ph type=\"sldNum\" "
            "sz=\"quarter\" idx=\"12\"/></p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/>"
            "<a:lstStyle/><a:p><a:fld id=\"{B6F15528-21DE-4FAA-801E-634DDDAF4B2B}\" "
            "type=\"slidenum\"><a:rPr lang=\"en-US\"/><a:t>" +
            std::to_string(slideNumber_) +
            "</a:t></a:fld><a:endParaRPr lang=\"en-US\" dirty=\"0\"/></a:p></p:txBody></p:sp>");
    }

    // Build animations of the first shapes, one paragraph after another on click.
    std::string timing() {
        std::string steps;
        // The count of click steps comes from between(1, 4). Step i fades in paragraph i of shape
        // 3, the second id drawingProperties hands out, which is the body placeholder when the
        // slide has text boxes.
        const std::size_t count = random_.between(1, 4);
        for (std::size_t i = 0; i < count; ++i) {
            // Step i uses timing node ids 5+5i to 8+5i, e.g. 10 to 13 for i = 1. Ids never repeat
            // across steps and stay clear of the root (1) and main sequence (2).
            const std::string node = std::to_string(5 + 5 * i);
            steps += "<p:par><p:cTn id=\"" + node +
                     "\" fill=\"hold\"><p:stCondLst><p:cond "
                     "delay=\"indefinite\"/></p:stCondLst><p:childTnLst><p:par><p:cTn id=\"" +
                     std::to_string(6 + 5 * i) +
                     "\" presetID=\"10\" presetClass=\"entr\" presetSubtype=\"0\" fill=\"hold\" "
                     "nodeType=\"clickEffect\"><p:stCondLst><p:cond delay=\"0\"/></p:stCondLst>"
                     "<p:childTnLst><p:set><p:cBhvr><p:cTn id=\"" +
                     std::to_string(7 + 5 * i) +
                     "\" dur=\"1\" fill=\"hold\"><p:stCondLst><p:cond delay=\"0\"/></p:stCondLst>"
                     "</p:cTn><p:tgtEl><p:spTgt spid=\"3\"><p:txEl><p:pRg st=\"" +
                     std::to_string(i) + "\" end=\"" + std::to_string(i) +
                     "\"/></p:txEl></p:spTgt></p:tgtEl><p:attrNameLst><p:attrName>style."
                     "visibility</p:attrName></p:attrNameLst></p:cBhvr><p:to><p:strVal "
                     "val=\"visible\"/></p:to></p:set><p:animEffect transition=\"in\" "
                     "filter=\"fade\"><p:cBhvr><p:cTn id=\"" +
                     std::to_string(8 + 5 * i) +
                     "\" dur=\"500\"/><p:tgtEl><p:spTgt spid=\"3\"><p:txEl><p:pRg st=\"" +
                     std::to_string(i) + "\" end=\"" + std::to_string(i) +
                     "\"/></p:txEl></p:spTgt></p:tgtEl></p:cBhvr></p:animEffect></p:childTnLst>"
                     "</p:cTn></p:par></p:childTnLst></p:cTn></p:par>";
        }
        // The root and main sequence wrap the steps; the build list marks shape 3 as built by
        // paragraph.
        return "<p:timing><p:tnLst><p:par><p:cTn id=\"1\" dur=\"indefinite\" restart=\"never\" "
               "nodeType=\"tmRoot\"><p:childTnLst><p:seq concurrent=\"1\" nextAc=\"seek\"><p:cTn "
               "id=\"2\" dur=\"indefinite\" nodeType=\"mainSeq\"><p:childTnLst>" +
               steps +
               "</p:childTnLst></p:cTn><p:prevCondLst><p:cond evt=\"onPrev\" delay=\"0\">"
               "<p:tgtEl><p:sldTgt/></p:tgtEl></p:cond></p:prevCondLst><p:nextCondLst><p:cond "
               "evt=\"onNext\" delay=\"0\"><p:tgtEl><p:sldTgt/></p:tgtEl></p:cond></p:nextCondLst>"
               "</p:seq></p:childTnLst></p:cTn></p:par></p:tnLst><p:bldLst><p:bldP spid=\"3\" "
               "grpId=\"0\" build=\"p\"/></p:bldLst></p:timing>";
    }

    // Markup after the shape tree, in the order the slide schema wants it. That is an optional
    // fade transition (40%) in a compatibility branch with a plain fallback, optional timing
    // (30%), and always a creation id for the slide.
    std::string trailing() {
        std::string xml;
        if (random_.chance(40)) {
            xml += "<mc:AlternateContent xmlns:mc=\"" + std::string(kMc) +
                   "\"><mc:Choice xmlns:p14=\"" + kP14 +
                   "\" Requires=\"p14\"><p:transition spd=\"slow\" p14:dur=\"2000\"><p:fade/>"
                   "</p:transition></mc:Choice><mc:Fallback><p:transition spd=\"slow\"><p:fade/>"
                   "</p:transition></mc:Fallback></mc:AlternateContent>";
        }
        if (random_.chance(30)) {
            xml += timing();
        }
        return xml +
               "<p:extLst><p:ext uri=\"{BB962C8B-B14F-4D97-AF65-F5344CB8AC3E}\"><p14:creationId "
               "xmlns:p14=\"" +
               kP14 + "\" val=\"" + number(100000000, 4200000000) + "\"/></p:ext></p:extLst>";
    }

    // Shared with every other slide of the deck, so the draws made here decide the markup of all
    // later slides.
    CorpusRandom& random_;
    // Printed in the slide-number field.
    const int slideNumber_;
    // Last id handed out; it starts at 1, so the first shape gets 2.
    int shapeId_ = 1;
};

}  // namespace

// Slides are written in deck order with one generator, so the result is fixed for a given deck and
// markupSeed; only the first slide is written as a title slide.
std::string writeRealisticPptx(const CorpusDeck& deck) {
    CorpusRandom random(deck.markupSeed);
    testing::DeckPlan plan;
    for (std::size_t i = 0; i < deck.slides.size(); ++i) {
        RealisticSlide slide(random, deck.slides[i].number);
        plan.slides.push_back(slide.write(deck.slides[i], i == 0));
    }
    // Receives the deck and the plan but not the generator, so the random slide markup above does
    // not depend on it.
    planPptxOnlyKinds(deck, plan);
    return testing::writeDeck(plan);
}

}  // namespace quorvane::bench
