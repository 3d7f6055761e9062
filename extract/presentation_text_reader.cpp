#include "extract/presentation_text_reader.h"

#include <memory>
#include <span>

#include "extract/guarded_handler.h"
#include "extract/handler_steps.h"

namespace quorvane::extract {
namespace {

host::Application& require(const host::ApplicationRef& reference) {
    if (!reference) {
        throw host::HostError("Object variable or With block variable not set");
    }
    return *reference;
}

}  // namespace

void DoItByFile(const std::string& path, ReaderContext& context) {
    using namespace reader_step;
    GuardedHandler guard(location::kDoItByFile, context.reporter);
    host::ApplicationRef created;
    host::ApplicationRef attached;
    // Shared with the host rather than copied: a shape's text can be tens of megabytes.
    std::shared_ptr<const std::string> currentText;

    guard.step(kCreate,
               [&] { created = context.automation.createObject(host::kPresentationProgId); });
    guard.step(kAttach,
               [&] { attached = context.automation.getObject(host::kPresentationProgId); });
    guard.step(kShow, [&] { require(created).setVisible(true); });
    // After a file that did not open, or a slide count that cannot be read, there is nothing to
    // walk: going on would read whatever presentation the host happens to hold.
    // One top-level shape: its text frame's text to the scanner.
    auto scanShape = [&](int slide, int shape) {
        // A test that fails goes on into its body: the text is read regardless.
        bool hasTextFrame = true;
        guard.step(kHasTextFrame,
                   [&] { hasTextFrame = require(attached).hasTextFrame(slide, shape); });
        if (!hasTextFrame) {
            return;
        }
        // A failed read keeps the text of the shape before.
        guard.step(kReadText,
                   [&] { currentText = require(attached).sharedShapeText(slide, shape); });
        if (!currentText || currentText->empty()) {
            return;
        }
        guard.step(kScan, [&] {
            if (context.beforeScan) {
                context.beforeScan(slide, shape, nullptr);
            }
            ScanTextForEmails(*currentText, context.scan);
        });
    };
    // A run abandoned in the middle of a file (the window was closed) still quits the host, so
    // that no instance is left running with nothing to read for a later run.
    struct QuitOnAbandon {
        host::ApplicationRef& host;
        bool armed = true;
        ~QuitOnAbandon() {
            if (armed && host) {
                try {
                    host->quit();
                } catch (...) {
                    // Ending anyway: nothing to report to a window that is gone.
                }
            }
        }
    } quitOnAbandon{attached};
    int slides = 0;
    if (guard.step(kOpen, [&] { require(attached).openPresentation(path); }) &&
        guard.step(kSlideCount, [&] { slides = require(attached).slideCount(); })) {
        for (int slide = 1; slide <= slides; ++slide) {
            int shapes = 0;
            if (!guard.step(kShapeCount, [&] { shapes = require(attached).shapeCount(slide); })) {
                continue;
            }
            // The wider reading's texts, when asked for: each where its shape stands, the rest
            // after the slide's shapes.
            std::span<const host::IncludedText> included;
            guard.step(kReadIncluded, [&] { included = require(attached).includedTexts(slide); });
            std::size_t nextIncluded = 0;
            auto scanIncludedUpTo = [&](int shape) {
                while (nextIncluded < included.size() &&
                       (shape == 0 || (included[nextIncluded].shape != 0 &&
                                       included[nextIncluded].shape <= shape))) {
                    const host::IncludedText& text = included[nextIncluded++];
                    if (text.text.empty()) {
                        continue;
                    }
                    guard.step(kScan, [&] {
                        if (context.beforeScan) {
                            context.beforeScan(slide, text.shape, &text);
                        }
                        ScanTextForEmails(text.text, context.scan);
                    });
                }
            };
            for (int shape = 1; shape <= shapes; ++shape) {
                scanShape(slide, shape);
                scanIncludedUpTo(shape);
            }
            scanIncludedUpTo(0);
        }
    }
    quitOnAbandon.armed = false;
    guard.step(kQuit, [&] { require(attached).quit(); });
}

}  // namespace quorvane::extract
