/*
 * Tests a ReaderAutomation built around a loader callback that turns a path into a shared
 * Presentation. createObject starts the one running instance or returns it, getObject only
 * attaches to it, and quit ends it so that later calls on it throw HostError. The instance answers
 * slide and shape queries by 1-based indices over whatever the loader returned, and a ReadError
 * from the loader passes out of openPresentation. The instance is shared across ReaderAutomation
 * objects, so each test that creates one quits it before ending, and the next test starts with
 * none running.
 */
#include <gtest/gtest.h>

#include "host/model/read_error.h"
#include "host/automation/reader_automation.h"

using namespace quorvane::host;

namespace {

// Slide 1 holds a text shape whose text keeps a carriage return, plus a picture with no text
// frame. Slide 2 stays empty, which gives the zero shape count and the out-of-range checks below.
std::shared_ptr<const Presentation> twoSlides() {
    Presentation deck;
    deck.slides.resize(2);
    deck.slides[0].shapes.push_back({ShapeKind::Shape, true, "Hello\rWorld"});
    deck.slides[0].shapes.push_back({ShapeKind::Picture, false, ""});
    return std::make_shared<const Presentation>(std::move(deck));
}

// The loader accepts only the path "good" and throws NotAPresentation for every other path, so
// openPresentation can be shown failing.
ReaderAutomation scriptedReader() {
    return ReaderAutomation([](const std::string& path) -> std::shared_ptr<const Presentation> {
        if (path == "good") {
            return twoSlides();
        }
        throw ReadError(ReadFailure::NotAPresentation, "not a presentation");
    });
}

}  // namespace

TEST(ReaderAutomation, SingleInstanceFromCreationUntilQuit) {
    ReaderAutomation automation = scriptedReader();
    EXPECT_THROW(automation.getObject(kPresentationProgId), HostError);  // never starts one
    EXPECT_FALSE(readerInstanceRunning());

    // Two creates and an attach all compare equal, so there is one instance rather than one per
    // call.
    ApplicationRef created = automation.createObject(kPresentationProgId);
    ApplicationRef again = automation.createObject(kPresentationProgId);
    ApplicationRef attached = automation.getObject(kPresentationProgId);
    EXPECT_EQ(created, again);
    EXPECT_EQ(created, attached);
    EXPECT_EQ(attached->name(), kReaderApplicationName);
    EXPECT_NE(attached->name(), "Microsoft PowerPoint");  // the running-host guard never fires
    created->setVisible(true);

    // Quitting through any handle ends the shared instance, including for the handle held in
    // created.
    attached->quit();
    EXPECT_FALSE(readerInstanceRunning());
    EXPECT_THROW(automation.getObject(kPresentationProgId), HostError);
    EXPECT_THROW(created->name(), HostError);  // a quit instance answers nothing more
    // After a quit, createObject starts a fresh instance that differs from the old one. It is quit
    // at once so that no instance is left running.
    EXPECT_NE(automation.createObject(kPresentationProgId), created);
    automation.getObject(kPresentationProgId)->quit();
}

TEST(ReaderAutomation, UnknownClassesAreRefused) {
    ReaderAutomation automation = scriptedReader();
    EXPECT_THROW(automation.createObject("Word.Application"), HostError);
    EXPECT_THROW(automation.getObject("powerpoint.application"), HostError);
}

TEST(ReaderAutomation, AnswersTheObjectModelOfTheOpenedPresentation) {
    ReaderAutomation automation = scriptedReader();
    ApplicationRef app = automation.createObject(kPresentationProgId);
    EXPECT_THROW(app->slideCount(), HostError);  // nothing open yet
    // A failed open leaves nothing open, as the second slideCount shows.
    EXPECT_THROW(app->openPresentation("bad"), ReadError);
    EXPECT_THROW(app->slideCount(), HostError);

    app->openPresentation("good");
    EXPECT_EQ(app->slideCount(), 2);
    EXPECT_EQ(app->shapeCount(1), 2);
    EXPECT_EQ(app->shapeCount(2), 0);
    EXPECT_TRUE(app->hasTextFrame(1, 1));
    EXPECT_FALSE(app->hasTextFrame(1, 2));
    EXPECT_EQ(app->shapeText(1, 1), "Hello\rWorld");
    // Indices are 1-based and checked. The picture's text, slide 0, slide 3 of a two-slide deck
    // and shape 3 on slide 1 all throw.
    EXPECT_THROW(app->shapeText(1, 2), HostError);
    EXPECT_THROW(app->shapeCount(0), HostError);
    EXPECT_THROW(app->shapeCount(3), HostError);
    EXPECT_THROW(app->hasTextFrame(1, 3), HostError);
    app->quit();
}

// The instance outlives the ReaderAutomation that started it; once it quits, it keeps nothing
// its opener held, even while someone still holds a handle to it.
TEST(ReaderAutomation, AQuitInstanceKeepsNothingItsOpenerHeld) {
    // watch does not own the deck, so it expires only once every owner is gone: the local, the
    // loader's captured copy and the instance's open presentation.
    std::shared_ptr<const Presentation> deck = twoSlides();
    const std::weak_ptr<const Presentation> watch = deck;
    ApplicationRef app;
    {
        ReaderAutomation automation([deck](const std::string&) { return deck; });
        // The lambda captured its own copy, so after this reset the loader holds the only
        // reference.
        deck.reset();
        app = automation.createObject(kPresentationProgId);
    }
    // A fresh ReaderAutomation attaches to the instance made by the destroyed one. Opening "any"
    // still gives two slides, so the instance reads through its creator's loader.
    ReaderAutomation later;
    later.getObject(kPresentationProgId)->openPresentation("any");
    EXPECT_EQ(app->slideCount(), 2);
    // Quitting releases the loader and the open deck, so watch expires even though app still holds
    // a handle.
    app->quit();
    EXPECT_TRUE(watch.expired());
}
