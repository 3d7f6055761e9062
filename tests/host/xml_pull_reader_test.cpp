// The pull reader hands out what the pugixml tree we read parts with before held, and refuses
// what it refused: each input is read both ways and the two dumps compared.

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "host/model/read_error.h"
#include "host/xml/xml_pull_reader.h"
#include "tests/host/ooxml_test_support.h"
#include "tests/support/xml_skip_outcome.h"

namespace quorvane::testing {
namespace {

using host::PartBytes;
using host::XmlPullReader;
using host::XmlToken;
using host::XmlWhitespace;

// Writes elements as <name a=[v]>…</name> and text or CDATA as T[…], recursing into children;
// comments, processing instructions, declarations and doctype nodes are left out, since the stream
// dump has no token for them. A self-closing element therefore dumps as an open and close pair, so
// <a/> gives <a></a>.
void dumpNode(pugi::xml_node node, std::string& out) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            out += '<';
            out += child.name();
            for (pugi::xml_attribute attribute : child.attributes()) {
                out += std::string(" ") + attribute.name() + "=[" + attribute.value() + "]";
            }
            out += '>';
            dumpNode(child, out);
            out += std::string("</") + child.name() + ">";
        } else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            out += std::string("T[") + child.value() + "]";
        }
    }
}

// Takes the text by value because load_buffer_inplace parses into the buffer and changes it; the
// buffer is a local copy that outlives the local document.
std::string treeDump(std::string xml, XmlWhitespace whitespace) {
    pugi::xml_document document;
    // Keep maps to parse_ws_pcdata, which keeps every whitespace-only text node.
    // DropBetweenElements maps to parse_ws_pcdata_single, which keeps whitespace-only text only
    // when it is an element's sole child, so "<a> </a>" still gives T[ ].
    const unsigned options =
        pugi::parse_default |
        (whitespace == XmlWhitespace::Keep ? pugi::parse_ws_pcdata : pugi::parse_ws_pcdata_single);
    // encoding_auto lets pugixml detect UTF-16 and UTF-32, with or without a byte order mark. Any
    // parse failure collapses to "refused", the same string streamDump returns for a Corrupt
    // error.
    if (!document.load_buffer_inplace(xml.data(), xml.size(), options, pugi::encoding_auto)) {
        return "refused";
    }
    std::string out;
    dumpNode(document, out);
    return out;
}

// Builds the same notation as dumpNode token by token, so a correct reader yields a string equal
// to treeDump's.
std::string streamDump(std::string_view xml, XmlWhitespace whitespace,
                       const host::ReadLimits& limits = {}) {
    std::string out;
    try {
        // The reader owns a copy of the bytes, so the caller's view need not outlive it.
        XmlPullReader reader(PartBytes::copyOf(xml), "test.xml", limits, whitespace);
        for (;;) {
            switch (reader.next()) {
                case XmlToken::StartElement: {
                    out += '<';
                    out += reader.name();
                    host::XmlAttributeCursor cursor(reader.attributes());
                    std::string_view name;
                    // The value is a C string, so appending it stops at an embedded NUL, as
                    // pugixml's attribute.value() does; the "&#0;cut" case relies on both dumps
                    // cutting there.
                    const char* value = nullptr;
                    while (cursor.next(name, value)) {
                        out += " " + std::string(name) + "=[" + value + "]";
                    }
                    out += '>';
                    break;
                }
                case XmlToken::EndElement:
                    out += "</" + std::string(reader.name()) + ">";
                    break;
                case XmlToken::Text:
                    out += "T[" + std::string(reader.text()) + "]";
                    break;
                // The switch has no default, so every token kind must return or break; only this
                // one leaves the loop.
                case XmlToken::EndOfDocument:
                    return out;
            }
        }
    } catch (const host::ReadError& error) {
        // Corrupt maps to "refused" so refusals match the tree dump. Every other failure kind
        // reads as a bound being hit.
        return error.kind() == host::ReadFailure::Corrupt ? "refused" : "too large";
    }
}

void expectSameAsTree(std::string_view xml) {
    // Both whitespace modes are checked for each input. PrintToString escapes control and
    // non-ASCII bytes in the failure message.
    for (XmlWhitespace whitespace : {XmlWhitespace::DropBetweenElements, XmlWhitespace::Keep}) {
        EXPECT_EQ(streamDump(xml, whitespace), treeDump(std::string(xml), whitespace))
            << "input: " << ::testing::PrintToString(std::string(xml));
    }
}

TEST(XmlPullReader, ReadsTextAndAttributesAsTheTreeParserDid) {
    const char* cases[] = {
        "<a>x</a>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<a b='1' c=\"2\"/>",
        "<a>line\r\nnext\rlast\n</a>",
        "<a v=\"tab\there\r\nCRLF\rCR\nLF &#10; &#x9;\"/>",
        "<a>&lt;&gt;&amp;&apos;&quot; &#65;&#x42;&#X43; &#x1F600; &#233;</a>",
        "<a>&unknown; &am; &amp &#; &#x; &#12a; &#xZ; & &#xFFFFFFFFF; &#4294967361;</a>",
        "<a v=\"&#0;cut\">before&#0;after</a>",
        "<a><![CDATA[<b>&amp;\r\n]]]]><![CDATA[x]]></a>",
        "<a><!-- c -- still --><?pi x?>t<?x?></a>",
        "<!DOCTYPE a [<!ENTITY e \"x\"><!-- > --><![IGNORE[ ]]>]><a>&e;</a>",
        "\xEF\xBB\xBF<a>bom</a>",
        "<a> </a><!-- trailing -->  ",
        "<a> <b/> <c> </c> <d> <!--x--> </d><e><![CDATA[]]> </e>\t</a>",
        "<a>\n  <b>x</b>\n  y <c/>\n</a>",
        "<a/><b>second root</b>",
        "text before <a/> text after",
        "<a x=\"1\" y = '2'\n z\t=\"3\" ></a >",
        "<a:b xmlns:a=\"u\" a:c=\"v\">\xC3\xA9</a:b>",
        "<a>\x00hidden</a>",
        "<a/>\x00garbage<<",
        "<a v='\"'>'</a>",
        "<a v='<'>></a>",
    };
    for (const char* xml : cases) {
        expectSameAsTree(xml);
    }
    // The explicit length of 12 (8 for "<a>x</a>", 1 NUL, 3 for "<b>") lets the NUL and the bytes
    // after it reach both parsers; a C string would end at the NUL.
    expectSameAsTree(std::string_view("<a>x</a>\0<b>", 12));
}

TEST(XmlPullReader, RefusesWhatTheTreeParserRefused) {
    const char* cases[] = {
        "",
        "   ",
        "text",
        "<a>",
        "<a></b>",
        "<a></a></a>",
        "</a>",
        "<a b=1/>",
        "<a b/>",
        "<a b='1'c='2'/>",
        "<a b='1>",
        "<a/",
        "<a <",
        "<a>&</a",
        "<a><!-- x</a>",
        "<a><![CDATA[x</a>",
        "<a><?pi</a>",
        "<a><!DOCTYPE a></a>",
        "<!DOCTYPE a [",
        "<a>x<",
        "<a/><",
        "<1a/>",
        "<a><!x></a>",
        "<a></a x>",
        "<a><</a>",
        "<? ?><a/>",
        "<!-a/>",
    };
    for (const char* xml : cases) {
        expectSameAsTree(xml);
        // Agreement alone could hide a tree parser that accepts the input; this check pins that
        // both sides refuse.
        EXPECT_EQ(streamDump(xml, XmlWhitespace::Keep), "refused") << xml;
    }
}

TEST(XmlPullReader, DetectsEncodingsAsTheTreeParserDid) {
    // Widens each ASCII byte to a two-byte unit, with the zero byte first for big-endian. The
    // optional mark is FE FF for big-endian and FF FE for little-endian.
    auto utf16 = [](std::string_view ascii, bool bigEndian, bool bom) {
        std::string out;
        if (bom) {
            out += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        }
        for (char c : ascii) {
            out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        }
        return out;
    };
    // Covers all four combinations of byte order and mark.
    for (bool big : {false, true}) {
        for (bool bom : {false, true}) {
            expectSameAsTree(utf16("<a b='c'>d&#233;</a>", big, bom));
        }
    }
    // A lone surrogate is dropped; a pair becomes one character.
    expectSameAsTree(std::string("\xFF\xFE<\0a\0>\0\x00\xD8x\0\x3D\xD8\x00\xDE<\0/\0a\0>\0", 24));
    std::string utf32;
    // Each byte becomes a little-endian four-byte unit with no mark, so the byte E9 becomes the
    // unit 0xE9.
    for (char c : std::string_view("<a>\xE9</a>")) {
        utf32 += std::string{c, '\0', '\0', '\0'};
    }
    expectSameAsTree(utf32);
    // These declare single-byte encodings in which bytes above 0x7F are whole characters rather
    // than UTF-8 lead bytes.
    expectSameAsTree("<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9t\xE9</a>");
    expectSameAsTree("<?xml version='1.0' encoding=\"latin1\"?><a v='\xFF'/>");
    expectSameAsTree("<?xml version='1.0' encoding='windows-1252'?><a>\xE9</a>");
}

TEST(XmlPullReader, RefusesInputBeyondTheBounds) {
    // With a depth of 4, a to d pass and e is a fifth level. With 5 nodes, a plus five b elements
    // makes 6. With 3 attributes, x, y and z pass and w makes four. With 8 name bytes, "abcdefghi"
    // is 9, for an element and for an attribute name alike.
    host::ReadLimits limits;
    limits.maxXmlDepth = 4;
    limits.maxXmlNodes = 5;
    limits.maxXmlAttributes = 3;
    limits.maxXmlNameBytes = 8;
    // The inputs that fit show the reader still dumps normally, so "too large" below comes from
    // the bound and not from a parse failure.
    EXPECT_EQ(streamDump("<a><b><c><d/></c></b></a>", XmlWhitespace::Keep, limits),
              "<a><b><c><d></d></c></b></a>");
    EXPECT_EQ(streamDump("<a><b><c><d><e/></d></c></b></a>", XmlWhitespace::Keep, limits),
              "too large");
    EXPECT_EQ(streamDump("<a><b/><b/><b/><b/><b/></a>", XmlWhitespace::Keep, limits), "too large");
    EXPECT_EQ(streamDump("<a x='' y='' z=''/>", XmlWhitespace::Keep, limits),
              "<a x=[] y=[] z=[]></a>");
    EXPECT_EQ(streamDump("<a w='' x='' y='' z=''/>", XmlWhitespace::Keep, limits), "too large");
    EXPECT_EQ(streamDump("<abcdefghi/>", XmlWhitespace::Keep, limits), "too large");
    EXPECT_EQ(streamDump("<a abcdefghi=''/>", XmlWhitespace::Keep, limits), "too large");
}

// Skipping an element steps over it without decoding, yet must leave the same tokens around it
// and refuse exactly what pulling each of its tokens refuses, with the same error; each case is
// tried with every one of its elements skipped in turn.
void expectSkipSameAsPulling(std::string_view xml, const host::ReadLimits& limits = {}) {
    // Tries element numbers 1 to 8 in both whitespace modes. The two calls differ only in the
    // third argument and must give equal outcomes.
    for (std::size_t skipped = 1; skipped <= 8; ++skipped) {
        for (XmlWhitespace whitespace : {XmlWhitespace::DropBetweenElements, XmlWhitespace::Keep}) {
            EXPECT_EQ(xmlSkipOutcome(xml, skipped, true, limits, whitespace),
                      xmlSkipOutcome(xml, skipped, false, limits, whitespace))
                << "input: " << ::testing::PrintToString(std::string(xml)) << ", element "
                << skipped;
        }
    }
}

TEST(XmlPullReaderSkip, LeavesTheSameTokensAroundTheSkippedElement) {
    const char* cases[] = {
        "<a><b x='1' y=\"2\"><c/>text<d>more</d></b><e>after</e></a>",
        "<a><b/><c></c><d>&amp;&#65;&bogus;</d></a>",
        "<r><s><!-- c <x> --><?pi <y>?><![CDATA[<z></z>]]></s>tail</r>",
        "<r><s v='a>b' w=\"c/>d\" q='\"'/><t/></r>",
        "<r><s>\r\n  <t>\tx</t>\n</s></r>",
        "<a:b xmlns:a='u'><a:c a:d='e'><a:f/></a:c></a:b >",
        "<r><s></s ><t/ ></r>",
        "<a><b>x</b></a>\0<c>",
        "<a><b v='&#0;'>x&#0;y</b></a>",
        "<a><b>text without an end",
    };
    // These inputs include text cut off without an end tag, so skipping is compared on failing
    // input as well as on input that reads.
    for (const char* xml : cases) {
        expectSkipSameAsPulling(xml);
    }
}

TEST(XmlPullReaderSkip, RefusesWhatPullingRefuses) {
    const char* cases[] = {
        "<a><b><c></b></a>",          // mismatched end tag inside
        "<a><b><c></c></bb></a>",     // an end tag longer than the name
        "<a><bb><c></c></b></a>",     // shorter
        "<a><b><c>",                  // unclosed
        "<a><b></b",                  // an end tag cut at the end
        "<a><b></b x></a>",           // junk in an end tag
        "<a><b v='<'></b></a>",       // '<' in a value is kept
        "<a><b v='x></b></a>",        // an unclosed value
        "<a><b v=x></b></a>",         // an unquoted value
        "<a><b v></b></a>",           // an attribute without a value
        "<a><b v='1'w='2'></b></a>",  // attributes without space between
        "<a><b v = '1' ></b></a>",
        "<a><b v='1' =></b></a>",
        "<a><b/ ></a>",
        "<a><b <c/></b></a>",
        "<a><b><!-- unclosed </b></a>",
        "<a><b><!- x --></b></a>",
        "<a><b><![CDATA[ unclosed </b></a>",
        "<a><b><![CDAT[x]]></b></a>",
        "<a><b><?pi unclosed</b></a>",
        "<a><b><? x?></b></a>",
        "<a><b><!DOCTYPE x></b></a>",
        "<a><b><!x></b></a>",
        "<a><b><1c/></b></a>",
        "<a><b>< c/></b></a>",
        "<a><b>x<",
        "<a><b>x</",
        "<a><b><c/",
        "<a><b><c v='1'",
        "<a><b><c v='1'/",
        "<a><b><c>\0</c></b></a>",
        "<a><b><c v='\0'/></b></a>",
        "<a><b>&unknown; &#xZZ; & </b></a>",
        "<a><b\x01/></a>",                            // a control character in a name
        "<a><b x\x01='1'/></a>",                      // and in an attribute's
        "<a><b>\x01\xFF\xFE</b></a>",                 // bytes that are no text are kept
        "<a><\xC3\xA9 \xC3\xA9='1'></\xC3\xA9></a>",  // any byte above 0x7F counts as a letter
        "<a><b><bb></b></bb></a>",                    // crossed
        "<a><b>x</b><b></a>",                         // the element after the skipped one left open
    };
    for (const char* xml : cases) {
        // Each of these inputs is malformed inside or around the element being skipped, so
        // skipping must not step past the fault unseen.
        expectSkipSameAsPulling(xml);
    }
    // The input ends where a '>' is taken as the last byte.
    expectSkipSameAsPulling("<a><b><c/></b></a");
    // A well-formed input whose value needs no decoding, checked the same way.
    expectSkipSameAsPulling("<a><b v='1'></b></a>");
}

TEST(XmlPullReaderSkip, BoundsWhatItSkipsAsPullingDoes) {
    // Tighter than the bounds above. With 6 nodes, a, b and five c elements make 7. With 2
    // attributes, z is the third. With 4 name bytes, "abcde" is 5.
    host::ReadLimits limits;
    limits.maxXmlDepth = 4;
    limits.maxXmlNodes = 6;
    limits.maxXmlAttributes = 2;
    limits.maxXmlNameBytes = 4;
    // The last case's end tag is both too long a name and a mismatch for <c>. Skipping must report
    // the same failure as pulling.
    const char* cases[] = {
        "<a><b><c><d/></c></b></a>",
        "<a><b><c><d><e/></d></c></b></a>",    // too deep inside
        "<a><b><c/><c/><c/><c/><c/></b></a>",  // too many elements inside
        "<a><b><c x='' y=''/></b></a>",
        "<a><b><c x='' y='' z=''/></b></a>",  // too many attributes
        "<a><b><abcde/></b></a>",             // a name too long
        "<a><b><c abcde=''/></b></a>",        // an attribute name too long
        "<a><b><c></abcde></b></a>",
    };
    for (const char* xml : cases) {
        // The limits are passed through, so skipping is held to the same bounds as pulling.
        expectSkipSameAsPulling(xml, limits);
    }
}

}  // namespace
}  // namespace quorvane::testing
