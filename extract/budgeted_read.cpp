#include "extract/budgeted_read.h"

#include <new>

#include "host/model/read_memory_gauge.h"

namespace quorvane::extract {
namespace {

// What one read has drawn from the budget.
class FileDraw : public host::ReadMemoryGauge {
  public:
    FileDraw(MemoryBudget& budget, std::size_t index) : budget_(budget), index_(index) {}

    void draw(std::size_t bytes) override {
        budget_.draw(index_, bytes);
        drawn_ += bytes;
    }

    // Draws or gives back so that exactly `bytes` stay drawn.
    void settleAt(std::size_t bytes) {
        if (bytes > drawn_) {
            draw(bytes - drawn_);
        } else {
            budget_.giveBack(drawn_ - bytes);
            drawn_ = bytes;
        }
    }

  private:
    MemoryBudget& budget_;
    std::size_t index_;
    std::size_t drawn_ = 0;
};

}  // namespace

std::size_t keptTextBytes(const host::Presentation& deck) {
    std::size_t bytes = 0;
    for (const host::Slide& slide : deck.slides) {
        for (const host::Shape& shape : slide.shapes) {
            bytes += shape.text.capacity();
        }
        for (const host::IncludedText& included : slide.included) {
            bytes += included.text.capacity();
        }
    }
    return bytes;
}

ListedFileOutcome readListedFileWithin(const std::shared_ptr<MemoryBudget>& budget,
                                       std::size_t index, const std::string& path, bool fromFolder,
                                       host::IncludedKinds include, host::PictureTexts* pictures) {
    FileDraw draw(*budget, index);
    ListedFileOutcome outcome;
    {
        const host::ScopedReadMemoryGauge gauge(draw);
        outcome = readListedFile(path, fromFolder, include, pictures);
    }
    if (!outcome.deck) {
        draw.settleAt(0);
        return outcome;
    }
    const std::size_t kept = keptTextBytes(*outcome.deck);
    draw.settleAt(kept);
    // The presentation is freed before its bytes go back, so a reader that the giving back
    // lets go finds them free.
    // When that wrapping finds no memory, its deleter has already given the bytes back.
    try {
        outcome.deck = std::shared_ptr<const host::Presentation>(
            outcome.deck.get(),
            [deck = outcome.deck, budget, kept](const host::Presentation*) mutable {
                deck.reset();
                budget->giveBack(kept);
            });
    } catch (const std::bad_alloc&) {
    }
    return outcome;
}

}  // namespace quorvane::extract
