#pragma once
// What the pull reader hands out for a part when one of its elements is passed over, written
// out so that two ways of passing over it can be compared: pulling every token of the element
// and dropping them, or XmlPullReader::skipElement(). Both must leave the same tokens around
// the element and end the same way, with the same refusal, word for word.

#include <cstddef>
#include <string>
#include <string_view>

#include "host/model/read_error.h"
#include "host/xml/xml_pull_reader.h"

namespace quorvane::testing {

// The tokens outside the `skipped`-th start tag's element (counting from 1), then "end" or the
// refusal's kind and description.
inline std::string xmlSkipOutcome(std::string_view xml, std::size_t skipped, bool useSkip,
                                  const host::ReadLimits& limits,
                                  host::XmlWhitespace whitespace = host::XmlWhitespace::Keep) {
    std::string out;
    try {
        host::XmlPullReader reader(host::PartBytes::copyOf(xml), "part.xml", limits, whitespace);
        std::size_t starts = 0;
        std::size_t skipUntil = 0;  // while skipping by pulling: the depth the element closes to
        bool skipping = false;
        for (;;) {
            const host::XmlToken token = reader.next(false);
            if (token == host::XmlToken::EndOfDocument) {
                return out + "end";
            }
            if (skipping) {
                if (token == host::XmlToken::EndElement && reader.depth() == skipUntil) {
                    skipping = false;
                    out += "(skipped)";
                }
                continue;
            }
            switch (token) {
                case host::XmlToken::StartElement:
                    if (++starts == skipped) {
                        if (useSkip) {
                            reader.skipElement();
                            out += "(skipped)";
                        } else {
                            skipping = true;
                            skipUntil = reader.depth() - 1;
                        }
                        break;
                    }
                    out += "<" + std::string(reader.name()) + ">";
                    break;
                case host::XmlToken::EndElement:
                    out += "</" + std::string(reader.name()) + ">";
                    break;
                case host::XmlToken::Text:
                    out += "T[" + std::string(reader.text()) + "]";
                    break;
                case host::XmlToken::EndOfDocument:
                    break;
            }
        }
    } catch (const host::ReadError& error) {
        return out + "refused " + std::to_string(static_cast<int>(error.kind())) + ": " +
               error.what();
    }
}

}  // namespace quorvane::testing
