#pragma once
// The text in a slide's pictures, asked for with the `pictures` kind: picture shapes, picture
// fills of shapes and the slide's background picture, each read from the media part its
// relationship names. A metafile's text records are read as drawn; any other picture goes to
// the run's recognition (ReadLimits::pictures).

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/model/deck_picture_memo.h"
#include "host/model/presentation.h"
#include "host/model/read_limits.h"
#include "host/ooxml/opc_relationships.h"
#include "host/zip/zip_package.h"

namespace quorvane::host {

// What one file's pictures gave, by media part, so that a picture shown on many slides is
// read once; and the layouts and masters whose pictures a slide has shown.
class OoxmlPictureState {
  public:
    // Where the deck's pictures may be remembered across runs: a file of its own, read with
    // `slideCount` slides. Without it every slide's pictures are read.
    void beginDeck(const ZipPackage& package, const ReadLimits& limits, std::size_t slideCount);
    // Whether the slide whose markup is given needs its pictures walked: it can name one, and
    // the deck's pictures are not known from an earlier run (looked up at the first slide that
    // can show a picture).
    bool walksSlide(std::string_view markup, const ReadLimits& limits);
    // Once the deck is read whole: has the run remember what its pictures gave.
    void endDeck(const ReadLimits& limits);

    // The text a picture shows, read on its first use; null when it shows none or is not in
    // the file.
    const std::string* textOf(ZipPackage& package, const Relationship& media,
                              const ReadLimits& limits);
    // The pictures' texts that the slide whose relationships are given shows from its layout
    // and master and no earlier slide showed, master first, each as IncludedKind::Picture at
    // shape 0 with its media part as source: only pictures that are no placeholders.
    std::vector<IncludedText> newMasterTexts(ZipPackage& package,
                                             const Relationships& slideRelationships,
                                             const ReadLimits& limits);

  private:
    friend void addOoxmlPictureTexts(ZipPackage&, const std::string&, std::optional<PartBytes>,
                                     const ReadLimits&, std::uint64_t, OoxmlPictureState&, Slide&);
    enum class Memo : std::uint8_t { Off, NotLookedUp, Recording, Replaying };
    void lookUpDeck(const ReadLimits& limits);
    // The slide's texts as remembered, counting their pictures as read; false when the memo
    // does not fit the slide, which is then read as usual.
    bool putBack(ZipPackage& package, const ReadLimits& limits, std::uint64_t textBytesBefore,
                 Slide& slide);

    struct Layout {
        bool showsMasterShapes = true;
        std::string master;  // empty when it names none
    };
    std::vector<IncludedText> partTexts(ZipPackage& package, const std::string& part,
                                        const ReadLimits& limits, bool& showsMasterShapes);

    std::map<std::string, std::string, std::less<>> texts_;
    std::map<std::string, Layout, std::less<>> layouts_;
    std::set<std::string, std::less<>> mastersShown_;

    Memo memo_ = Memo::Off;
    std::string deckPlace_;
    std::size_t slideCount_ = 0;
    std::size_t slidesDone_ = 0;
    DeckPictureMemo deck_;
    std::set<std::string, std::less<>> countedAsRead_;
};

// Whether a run reads pictures at all: only then is any picture byte read.
bool readsOoxmlPictures(const ReadLimits& limits);

// Whether a part's markup can name a picture or, when masters are read, hide its master's
// shapes: a part that does neither (most slides) need not be walked again for pictures.
// Markup in UTF-16 or UTF-32 is always walked.
bool ooxmlPartMayNamePictures(std::string_view markup, const ReadLimits& limits);

// Adds to slide.included the texts of the slide part's pictures, walking `slideBytes` (a copy
// of the slide part taken before its text was read; nothing when state.walksSlide said it
// need not be walked), or as an earlier run over the unchanged file kept them: a picture
// shape's or a
// shape's picture fill at the shape's place (with its group path inside groups, when groups
// are asked for), the background picture first among the texts after all shapes. Pictures
// whose relationship or part is missing, or that show no text, are left out; a picture the
// recognition refuses does not fail the file. With masters asked for and shown, also the
// pictures of its layout and master (newMasterTexts) after their texts. `textBytesBefore` is the
// text of the file's earlier slides. Throws ReadError for the slide part's markup and the file's
// text bounds.
void addOoxmlPictureTexts(ZipPackage& package, const std::string& slidePart,
                          std::optional<PartBytes> slideBytes, const ReadLimits& limits,
                          std::uint64_t textBytesBefore, OoxmlPictureState& state, Slide& slide);

}  // namespace quorvane::host
