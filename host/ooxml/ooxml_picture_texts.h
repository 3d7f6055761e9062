#pragma once
// The text in a slide's pictures, asked for with the `pictures` kind: picture shapes, picture
// fills of shapes and the slide's background picture, each read from the media part its
// relationship names. A metafile's text records are read as drawn; any other picture goes to
// the run's recognition (ReadLimits::pictures).

#include <map>
#include <string>

#include "host/model/presentation.h"
#include "host/model/read_limits.h"
#include "host/zip/zip_package.h"

namespace quorvane::host {

// What one file's pictures gave, by media part, so that a picture shown on many slides is
// read once.
using OoxmlPictureTexts = std::map<std::string, std::string, std::less<>>;

// Whether a run reads pictures at all: only then is any picture byte read.
bool readsOoxmlPictures(const ReadLimits& limits);

// Adds to slide.included the texts of the slide part's pictures: a picture shape's or a
// shape's picture fill at the shape's place (with its group path inside groups, when groups
// are asked for), the background picture first among the texts after all shapes. Pictures
// whose relationship or part is missing, or that show no text, are left out; a picture the
// recognition refuses does not fail the file. `textBytesBefore` is the text of the file's
// earlier slides. Throws ReadError for the slide part's markup and the file's text bounds.
void addOoxmlPictureTexts(ZipPackage& package, const std::string& slidePart,
                          const ReadLimits& limits, std::uint64_t textBytesBefore,
                          OoxmlPictureTexts& cache, Slide& slide);

}  // namespace quorvane::host
