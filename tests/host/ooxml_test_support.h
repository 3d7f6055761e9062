#pragma once
// Reading decks made by our writer, and matchers for the failures the reader reports.

#include <gmock/gmock.h>

#include <span>
#include <string>
#include <string_view>

#include "host/reader/presentation_reader.h"

namespace quorvane::testing {

inline host::Presentation readDeckBytes(std::string_view bytes,
                                        const host::ReadLimits& limits = {}) {
    return host::readPresentationBytes(std::as_bytes(std::span(bytes.data(), bytes.size())),
                                       limits);
}

// Texts of one slide's shapes, in order.
inline std::vector<std::string> shapeTexts(const host::Slide& slide) {
    std::vector<std::string> texts;
    for (const auto& shape : slide.shapes) {
        texts.push_back(shape.text);
    }
    return texts;
}

inline std::vector<host::ShapeKind> shapeKinds(const host::Slide& slide) {
    std::vector<host::ShapeKind> kinds;
    for (const auto& shape : slide.shapes) {
        kinds.push_back(shape.kind);
    }
    return kinds;
}

// Expects `statement` to throw a ReadError of `kind` whose description contains `words`.
#define EXPECT_READ_ERROR(statement, failureKind, words)            \
    do {                                                            \
        try {                                                       \
            statement;                                              \
            ADD_FAILURE() << "no ReadError from " #statement;       \
        } catch (const ::quorvane::host::ReadError& error) {        \
            EXPECT_EQ(error.kind(), failureKind) << error.what();   \
            EXPECT_THAT(error.what(), ::testing::HasSubstr(words)); \
        }                                                           \
    } while (false)

}  // namespace quorvane::testing
