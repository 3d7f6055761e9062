/*
 * Serves the presentation reader through the automation interface as one instance per process.
 * createObject and getObject share a mutex-guarded registry holding the running ReaderApplication:
 * the first creates it with its own opener when none is held, the second only returns it. The
 * application answers slide and shape queries by 1-based index into the presentation its opener
 * returned. It throws HostError when it has quit, has nothing open or is given an index out of
 * range. Quit leaves the registry empty, so the next createObject starts a fresh instance.
 */
#include "host/automation/reader_automation.h"

#include <mutex>

#include "host/reader/presentation_reader.h"

namespace quorvane::host {
namespace {

class ReaderApplication;

// The running-object registry: at most one running reader per process.
struct RunningObjects {
    // Guards `running` across createObject, getObject, quit and readerInstanceRunning, which may
    // be called from different threads.
    std::mutex mutex;
    std::shared_ptr<ReaderApplication> running;
};

RunningObjects& runningObjects() {
    static RunningObjects table;
    return table;
}

void checkProgId(std::string_view progId) {
    if (progId != kPresentationProgId) {
        throw HostError("Cannot create object: no application is registered as \"" +
                        std::string(progId) + "\".");
    }
}

class ReaderApplication : public Application,
                          public std::enable_shared_from_this<ReaderApplication> {
  public:
    explicit ReaderApplication(PresentationOpener opener) : opener_(std::move(opener)) {}

    std::string name() override {
        requireRunning();
        return std::string(kReaderApplicationName);
    }

    void setVisible(bool visible) override {
        requireRunning();
        visible_ = visible;  // no window to show; the value is only recorded
    }

    void openPresentation(const std::string& fileName) override {
        requireRunning();
        // The active presentation is replaced only when the opener returns. An opener that throws
        // leaves the previous one active, while one that returns null leaves none open.
        active_ = opener_(fileName);
        if (!active_) {
            throw HostError("The presentation could not be opened.");
        }
    }

    int slideCount() override { return static_cast<int>(activePresentation().slides.size()); }

    int shapeCount(int slide) override { return static_cast<int>(slideAt(slide).shapes.size()); }

    bool hasTextFrame(int slide, int shape) override { return shapeAt(slide, shape).hasTextFrame; }

    std::string shapeText(int slide, int shape) override { return textOf(slide, shape); }

    // Points into the open presentation, which it keeps alive.
    std::shared_ptr<const std::string> sharedShapeText(int slide, int shape) override {
        // The aliasing constructor shares ownership of active_ but points at the shape's text, so
        // the text stays valid after quit or a later open for as long as the caller holds the
        // result.
        return {active_, &textOf(slide, shape)};
    }

    std::span<const IncludedText> includedTexts(int slide) override {
        // The span borrows from active_ without sharing it, so it is valid only while that
        // presentation is still the one held.
        return slideAt(slide).included;
    }

    void quit() override {
        requireRunning();
        active_.reset();
        opener_ = {};  // what the opener holds goes with the instance, not with the last handle
        quit_ = true;
        auto& table = runningObjects();
        std::lock_guard lock(table.mutex);
        if (table.running.get() == this) {
            table.running.reset();
        }
    }

  private:
    const std::string& textOf(int slide, int shape) const {
        const Shape& s = shapeAt(slide, shape);
        if (!s.hasTextFrame) {
            throw HostError("This shape does not have a text frame.");
        }
        return s.text;
    }

    void requireRunning() const {
        if (quit_) {
            throw HostError("The presentation reader has quit.");
        }
    }

    const Presentation& activePresentation() const {
        requireRunning();
        if (!active_) {
            throw HostError("No presentation is open.");
        }
        return *active_;
    }

    const Slide& slideAt(int slide) const {
        const auto& slides = activePresentation().slides;
        // Slides are numbered from 1, so slide n is element n-1. Zero and negative numbers fail
        // the first test before the cast, which would turn them into huge sizes.
        if (slide < 1 || static_cast<std::size_t>(slide) > slides.size()) {
            throw HostError("Slide " + std::to_string(slide) + " is out of range.");
        }
        return slides[static_cast<std::size_t>(slide) - 1];
    }

    const Shape& shapeAt(int slide, int shape) const {
        const auto& shapes = slideAt(slide).shapes;
        if (shape < 1 || static_cast<std::size_t>(shape) > shapes.size()) {
            throw HostError("Shape " + std::to_string(shape) + " is out of range.");
        }
        return shapes[static_cast<std::size_t>(shape) - 1];
    }

    PresentationOpener opener_;
    std::shared_ptr<const Presentation> active_;
    bool visible_ = false;
    bool quit_ = false;
};

}  // namespace

PresentationOpener fileOpener(IncludedKinds include) {
    // The limits are built inside the opener on each call, so every open reads with the default
    // limits plus the kinds captured here by value, and nothing refers back to the caller.
    return [include](const std::string& path) {
        ReadLimits limits;
        limits.include = include;
        return std::make_shared<const Presentation>(readPresentationFile(path, limits));
    };
}

ReaderAutomation::ReaderAutomation(PresentationOpener opener) : opener_(std::move(opener)) {}

ApplicationRef ReaderAutomation::createObject(std::string_view progId) {
    checkProgId(progId);
    auto& table = runningObjects();
    std::lock_guard lock(table.mutex);
    // The opener is copied into the new instance, which keeps it until quit even if this
    // ReaderAutomation is destroyed first. Later calls from any ReaderAutomation return that same
    // instance and ignore their own opener.
    if (!table.running) {
        table.running = std::make_shared<ReaderApplication>(opener_);
    }
    return table.running;
}

ApplicationRef ReaderAutomation::getObject(std::string_view progId) {
    checkProgId(progId);
    auto& table = runningObjects();
    std::lock_guard lock(table.mutex);
    if (!table.running) {
        throw HostError("The presentation reader is not running.");
    }
    return table.running;
}

bool readerInstanceRunning() {
    auto& table = runningObjects();
    std::lock_guard lock(table.mutex);
    return table.running != nullptr;
}

}  // namespace quorvane::host
