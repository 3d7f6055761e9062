#pragma once
// A presentation host whose answers and failures a test scripts, and which records every call.

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/automation/automation.h"
#include "host/model/presentation.h"

namespace quorvane::testing {

struct ScriptedHostState {
    bool installed = true;
    bool running = false;
    std::string name = "Microsoft PowerPoint";
    // What Open makes active, by path; a path not listed fails to open.
    std::map<std::string, host::Presentation> files;
    // Operation names (as recorded in `calls`) that fail, each with how many times; -1 = always.
    std::map<std::string, int> failures;
    std::vector<std::string> calls;
    std::string active;  // path of the active presentation, empty when none
    int instancesStarted = 0;
};

class ScriptedApplication : public host::Application {
  public:
    explicit ScriptedApplication(std::shared_ptr<ScriptedHostState> state)
        : state_(std::move(state)) {}

    std::string name() override;
    void setVisible(bool visible) override;
    void openPresentation(const std::string& fileName) override;
    int slideCount() override;
    int shapeCount(int slide) override;
    bool hasTextFrame(int slide, int shape) override;
    std::string shapeText(int slide, int shape) override;
    void quit() override;
    std::span<const host::IncludedText> includedTexts(int slide) override;

  private:
    void call(const std::string& operation);
    const host::Shape& shapeAt(int slide, int shape);
    std::shared_ptr<ScriptedHostState> state_;
};

class ScriptedAutomation : public host::Automation {
  public:
    ScriptedAutomation() : state(std::make_shared<ScriptedHostState>()) {}
    host::ApplicationRef createObject(std::string_view progId) override;
    host::ApplicationRef getObject(std::string_view progId) override;

    std::shared_ptr<ScriptedHostState> state;
};

// A presentation whose slides hold text shapes with the given texts.
host::Presentation deckOf(const std::vector<std::vector<std::string>>& slideTexts);

}  // namespace quorvane::testing
