/*
 * Every Application call is logged in the shared state and can be scripted to throw a HostError
 * before it answers from the scripted files. ScriptedAutomation hands out applications that share
 * one state, so getObject succeeds only after createObject has marked the host running, and quit
 * makes it fail again. Slide and shape numbers are 1-based.
 */
#include "tests/core/scripted_host.h"

namespace quorvane::testing {

void ScriptedApplication::call(const std::string& operation) {
    state_->calls.push_back(operation);
    auto failure = state_->failures.find(operation);
    // A count of 0 means the failure is used up, a positive count drops by one at each throw, and
    // a negative count fails forever. For example, failures["quit"] = 2 fails the first two quit
    // calls, and the third succeeds.
    if (failure != state_->failures.end() && failure->second != 0) {
        if (failure->second > 0) {
            --failure->second;
        }
        throw host::HostError(operation + " failed");
    }
}

std::string ScriptedApplication::name() {
    call("name");
    return state_->name;
}

void ScriptedApplication::setVisible(bool visible) {
    call(visible ? "visible" : "invisible");
}

void ScriptedApplication::openPresentation(const std::string& fileName) {
    call("open " + fileName);
    // The open is logged, and may fail by script, before the path is checked.
    if (!state_->files.count(fileName)) {
        throw host::HostError("cannot open " + fileName);
    }
    state_->active = fileName;
}

int ScriptedApplication::slideCount() {
    call("slides");
    // Only slideCount checks for an active presentation. The other lookups go through .at(), so a
    // bad path or number throws std::out_of_range, not HostError.
    if (state_->active.empty()) {
        throw host::HostError("no active presentation");
    }
    return static_cast<int>(state_->files.at(state_->active).slides.size());
}

int ScriptedApplication::shapeCount(int slide) {
    call("shapes " + std::to_string(slide));
    return static_cast<int>(state_->files.at(state_->active)
                                .slides.at(static_cast<std::size_t>(slide - 1))
                                .shapes.size());
}

// Not logged, because each caller logs its own operation before the lookup.
const host::Shape& ScriptedApplication::shapeAt(int slide, int shape) {
    return state_->files.at(state_->active)
        .slides.at(static_cast<std::size_t>(slide - 1))
        .shapes.at(static_cast<std::size_t>(shape - 1));
}

bool ScriptedApplication::hasTextFrame(int slide, int shape) {
    call("hasTextFrame " + std::to_string(slide) + "." + std::to_string(shape));
    return shapeAt(slide, shape).hasTextFrame;
}

std::string ScriptedApplication::shapeText(int slide, int shape) {
    call("text " + std::to_string(slide) + "." + std::to_string(shape));
    return shapeAt(slide, shape).text;
}

// Neither logged nor able to fail by script, and the span points into the shared state.
std::span<const host::IncludedText> ScriptedApplication::includedTexts(int slide) {
    return state_->files.at(state_->active).slides.at(static_cast<std::size_t>(slide - 1)).included;
}

void ScriptedApplication::quit() {
    call("quit");
    // Clearing running means the next createObject counts as a newly started instance.
    state_->running = false;
    state_->active.clear();
}

host::ApplicationRef ScriptedAutomation::createObject(std::string_view progId) {
    state->calls.push_back("create " + std::string(progId));
    if (!state->installed) {
        throw host::HostError("ActiveX component can't create object");
    }
    // A createObject while the host is already running reuses it and leaves instancesStarted
    // unchanged.
    if (!state->running) {
        state->running = true;
        ++state->instancesStarted;
    }
    return std::make_shared<ScriptedApplication>(state);
}

// The call is logged even when it fails.
host::ApplicationRef ScriptedAutomation::getObject(std::string_view progId) {
    state->calls.push_back("get " + std::string(progId));
    if (!state->running) {
        throw host::HostError("ActiveX component can't create object");
    }
    return std::make_shared<ScriptedApplication>(state);
}

host::Presentation deckOf(const std::vector<std::vector<std::string>>& slideTexts) {
    host::Presentation deck;
    for (const auto& texts : slideTexts) {
        host::Slide slide;
        for (const auto& text : texts) {
            // Each shape is a plain Shape with a text frame holding the given text.
            slide.shapes.push_back({host::ShapeKind::Shape, true, text});
        }
        deck.slides.push_back(std::move(slide));
    }
    return deck;
}

}  // namespace quorvane::testing
