#pragma once
// The presentation host as the program reaches it: an application object found or created by
// its programmatic identifier, offering exactly the operations the extraction needs. Our own
// reader stands behind it (reader_automation.h); tests script their own hosts.

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/model/included_text.h"

namespace quorvane::host {

inline constexpr std::string_view kPresentationProgId = "PowerPoint.Application";

// A failing host operation. what() is the description the host supplies.
class HostError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The host's application object. Slides and shapes are numbered from 1. Every operation is
// synchronous and throws HostError (or another std::exception) on failure.
class Application {
  public:
    virtual ~Application() = default;

    // The default property: the application's name.
    virtual std::string name() = 0;
    virtual void setVisible(bool visible) = 0;
    // Presentations.Open with fileName; the opened file becomes the active presentation.
    virtual void openPresentation(const std::string& fileName) = 0;
    // ActivePresentation.Slides.Count
    virtual int slideCount() = 0;
    // ActivePresentation.Slides(slide).Shapes.Count
    virtual int shapeCount(int slide) = 0;
    // ActivePresentation.Slides(slide).Shapes(shape).HasTextFrame
    virtual bool hasTextFrame(int slide, int shape) = 0;
    // ActivePresentation.Slides(slide).Shapes(shape).TextFrame.TextRange.Text, in UTF-8.
    virtual std::string shapeText(int slide, int shape) = 0;
    // The same text, shared with the host where it keeps one instead of copied: a shape's text
    // can be tens of megabytes. Hosts that keep none get the copy.
    virtual std::shared_ptr<const std::string> sharedShapeText(int slide, int shape) {
        return std::make_shared<const std::string>(shapeText(slide, shape));
    }
    virtual void quit() = 0;
    // The wider reading's texts of a slide (Slide::included), valid while the presentation is
    // open; none from a host that reads only text frames.
    virtual std::span<const IncludedText> includedTexts(int slide) {
        (void)slide;
        return {};
    }
};

using ApplicationRef = std::shared_ptr<Application>;

// Creating and finding application objects by programmatic identifier.
class Automation {
  public:
    virtual ~Automation() = default;
    // Returns the running instance when one runs, otherwise starts a new one.
    virtual ApplicationRef createObject(std::string_view progId) = 0;
    // Returns the running instance; throws when none runs. Never starts one.
    virtual ApplicationRef getObject(std::string_view progId) = 0;
};

}  // namespace quorvane::host
