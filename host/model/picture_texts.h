#pragma once
// Text in pictures, for the readers: a reader hands each picture's bytes to the run's
// PictureTexts (ReadLimits::pictures) and gets the recognised text, ready for the address
// scanner. The recognition itself lives apart (host/picture/), so that a reader, a test or a
// fuzz target never loads the recogniser unless a run asks for pictures.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::host {

// What one picture gave.
struct PictureReading {
    enum class Outcome : std::uint8_t {
        Read,      // text holds what was recognised (possibly nothing)
        TooSmall,  // under the smallest side worth reading: nothing to recognise
        Refused,   // not read at all; problem says why (too large, damaged, unknown format)
    };
    Outcome outcome = Outcome::Read;
    // Lines joined by CR, like a shape's paragraphs, cleaned of the recogniser's habits.
    std::string text{};
    // For the user, when something went wrong: why a picture was refused, or that its time
    // budget ran out and only the text recognised so far is kept. Empty otherwise.
    std::string problem{};
    bool operator==(const PictureReading&) const = default;
};

// The run's text recognition. One object serves every worker thread of a run.
class PictureTexts {
  public:
    virtual ~PictureTexts() = default;
    // Callable from any thread at once; blocks for at most the picture's time budget (and for
    // another thread that is reading the same bytes). Never throws for what the bytes hold.
    virtual PictureReading read(std::span<const std::uint8_t> bytes) = 0;

    // A picture known by where it is kept, so that a run over unchanged files need not read
    // its bytes again: `place` names the file and the entry such that the same place holds the
    // same bytes (the file's device, inode, size and modification time; the entry's name,
    // sizes and CRC-32). The reading remembered for that place, or nothing; then the caller
    // reads the bytes and calls readAndRemember(bytes, place).
    virtual std::optional<PictureReading> readKnown(std::string_view place) {
        (void)place;
        return std::nullopt;
    }
    // read(bytes), remembering the reading for `place`.
    virtual PictureReading readAndRemember(std::span<const std::uint8_t> bytes,
                                           std::string_view place) {
        (void)place;
        return read(bytes);
    }

    // What a whole deck's pictures gave (DeckPictureMemo's bytes), remembered by rememberDeck
    // for `place`: the file's place as above with what decides the reading (its format and
    // kinds). Nothing when unknown.
    virtual std::optional<std::string> readKnownDeck(std::string_view place) {
        (void)place;
        return std::nullopt;
    }
    // Called once a deck has been read whole; kept only when every picture's reading lasts.
    virtual void rememberDeck(std::string_view place, std::string memo) {
        (void)place;
        (void)memo;
    }
};

// A device-independent bitmap as kept without its file header (a binary deck's picture store,
// a clipboard format) made into a .bmp file the decoder reads. An empty result when the DIB's
// header is too short or declares sizes its bytes do not hold.
std::vector<std::uint8_t> bitmapFileOfDib(std::span<const std::uint8_t> dib);

}  // namespace quorvane::host
