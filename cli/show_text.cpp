#include "cli/show_text.h"

#include "host/reader/presentation_reader.h"
#include "output/json_record.h"

namespace quorvane::cli {

int showText(const std::string& path, std::ostream& out, std::ostream& err) {
    host::Presentation deck;
    try {
        deck = host::readPresentationFile(path);
    } catch (const std::exception& failure) {
        err << "quorvane-extract: " << path << ": " << failure.what() << '\n';
        return 1;
    }
    out << path << ": " << deck.format << ", " << deck.slides.size() << " slides\n";
    for (std::size_t i = 0; i < deck.slides.size(); ++i) {
        const auto& shapes = deck.slides[i].shapes;
        out << "slide " << i + 1 << ": " << shapes.size() << " shapes\n";
        for (std::size_t j = 0; j < shapes.size(); ++j) {
            const host::Shape& shape = shapes[j];
            out << "  shape " << j + 1 << ": " << host::shapeKindName(shape.kind)
                << ", HasTextFrame " << (shape.hasTextFrame ? "true" : "false");
            if (shape.hasTextFrame) {
                out << ", text " << output::jsonString(shape.text);
            }
            out << '\n';
        }
    }
    return 0;
}

}  // namespace quorvane::cli
