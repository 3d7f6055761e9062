#pragma once
// Packages that aim at what the wider reading follows besides the slides' shapes: masters and
// layouts crowded with shapes, charts with countless cached categories, embedded packages that
// name themselves or nest deep, and huge comments. Each slide (page) also holds a text box with
// hostile@example.com, so that a reader that reads the file shows it.

#include <cstddef>
#include <string>

namespace quorvane::testing {

// A master and a layout holding `shapes` text boxes each, besides their title placeholder.
std::string pptxCrowdedMaster(std::size_t shapes);
// A chart whose category cache (c:strCache) holds `categories` points.
std::string pptxChartWithCategories(std::size_t categories);
// An object whose relationship leads back to the slide that shows it, beside one holding the
// deck as it was before the objects were added: no bytes can hold themselves, so names are how
// a package embeds itself.
std::string pptxSelfEmbedding();
// A deck embedding a deck that embeds a deck, `levels` deep.
std::string pptxNestedObjects(int levels);
// A comments part whose one comment holds `bytes` bytes of words.
std::string pptxComment(std::size_t bytes);

// A master page and a page layout of `shapes` shapes each.
std::string odpCrowdedMaster(std::size_t shapes);
// A chart object ("Object 1") whose data table has `rows` rows of one text cell.
std::string odpChartWithRows(std::size_t rows);
// Objects naming the package itself, its content, or the folder that holds them.
std::string odpSelfEmbedding();
// Presentation packages stored inside the one above them as objects, `levels` deep.
std::string odpNestedPackages(int levels);
// Object folders nested inside each other in one package, `levels` deep.
std::string odpNestedFolders(int levels);
// A page whose annotation holds `bytes` bytes of words.
std::string odpComment(std::size_t bytes);
// A page holding `count` annotations of one letter each.
std::string odpAnnotations(std::size_t count);
// A page whose one text frame links to `count` distinct targets.
std::string odpLinks(std::size_t count);

}  // namespace quorvane::testing
