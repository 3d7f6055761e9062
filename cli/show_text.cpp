/*
 * Prints what the reader found in one presentation. showText reads the file with the given
 * included kinds and picture texts, and on success passes the deck to writeTextListing. The
 * listing walks each slide's shapes in order. After each shape it prints the included texts whose
 * shape number is at most that shape's 1-based number, and at the slide's end it prints the texts
 * that are left.
 */
#include "cli/show_text.h"

#include "host/reader/presentation_reader.h"
#include "output/json_record.h"

namespace quorvane::cli {
namespace {

// "table cell r1c2", "group member 2.1", "diagram", "notes", "link".
std::string placeOf(const host::IncludedText& included) {
    std::string place(output::foundInName(&included));
    if (included.kind == host::IncludedKind::Table) {
        // Table texts add the cell position, so row 1 and column 2 append " r1c2".
        place += " r" + std::to_string(included.row) + "c" + std::to_string(included.column);
    } else if (included.kind == host::IncludedKind::Group) {
        // Group members replace the found-in name entirely: groupPath {2, 1} gives "group member
        // 2.1".
        place = "group member ";
        for (std::size_t i = 0; i < included.groupPath.size(); ++i) {
            place += (i == 0 ? "" : ".") + std::to_string(included.groupPath[i]);
        }
    }
    return place;
}

}  // namespace

void writeTextListing(const std::string& path, const host::Presentation& deck, std::ostream& out) {
    out << path << ": " << deck.format << ", " << deck.slides.size() << " slides\n";
    for (std::size_t i = 0; i < deck.slides.size(); ++i) {
        const auto& shapes = deck.slides[i].shapes;
        const auto& included = deck.slides[i].included;
        std::size_t nextIncluded = 0;
        // The wider reading's texts up to a shape's place (0: all that are left), as the
        // extraction scans them; those of a shape stand indented under it.
        auto writeIncludedUpTo = [&](int shape) {
            // nextIncluded only moves forward, so included texts must already be ordered by shape.
            // An entry with shape 0 stops every per-shape call, and it and all texts after it wait
            // for the final writeIncludedUpTo(0).
            while (nextIncluded < included.size() &&
                   (shape == 0 ||
                    (included[nextIncluded].shape != 0 && included[nextIncluded].shape <= shape))) {
                const host::IncludedText& text = included[nextIncluded++];
                // Texts tied to a shape are indented four spaces under it; slide-level texts are
                // indented two.
                out << (text.shape == 0 ? "  " : "    ") << placeOf(text) << ", text "
                    << output::jsonString(text.text) << '\n';
            }
        };
        out << "slide " << i + 1 << ": " << shapes.size() << " shapes\n";
        for (std::size_t j = 0; j < shapes.size(); ++j) {
            const host::Shape& shape = shapes[j];
            out << "  shape " << j + 1 << ": " << host::shapeKindName(shape.kind)
                << ", HasTextFrame " << (shape.hasTextFrame ? "true" : "false");
            if (shape.hasTextFrame) {
                out << ", text " << output::jsonString(shape.text);
            }
            out << '\n';
            // Shapes are numbered from 1, matching IncludedText::shape, where 0 means no shape.
            writeIncludedUpTo(static_cast<int>(j + 1));
        }
        writeIncludedUpTo(0);
    }
}

int showText(const std::string& path, host::IncludedKinds include, std::ostream& out,
             std::ostream& err, host::PictureTexts* pictures) {
    host::Presentation deck;
    try {
        host::ReadLimits limits;
        limits.include = include;
        limits.pictures = pictures;
        deck = host::readPresentationFile(path, limits);
    } catch (const std::exception& failure) {
        err << "quorvane-extract: " << path << ": " << failure.what() << '\n';
        // Nothing goes to out when the read fails.
        return 1;
    }
    writeTextListing(path, deck, out);
    return 0;
}

}  // namespace quorvane::cli
