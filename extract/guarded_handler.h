#pragma once
// A handler whose numbered steps are guarded: a step that fails is reported once, with the
// handler's location and the step's number, and the handler goes on with its next step.

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "extract/application_error.h"

namespace quorvane::extract {

// Thrown when the program is closing in the middle of a handler: it passes every guard
// unreported, so the handler's remaining steps never run and the program can end at once.
struct HandlerAbandoned {};

class GuardedHandler {
  public:
    GuardedHandler(std::string_view location, ErrorReporter& reporter)
        : location_(location), reporter_(reporter) {}

    // Runs one numbered step. Returns true when it completed, false when it failed (and was
    // reported); the caller then carries on with whatever step follows.
    template <typename Step>
    bool step(int number, Step&& body) {
        current_ = number;
        try {
            std::forward<Step>(body)();
            return true;
        } catch (const HandlerAbandoned&) {
            throw;
        } catch (const std::exception& failure) {
            reporter_.showApplicationError(location_, number, failure.what());
        } catch (...) {
            reporter_.showApplicationError(location_, number, "Unknown failure.");
        }
        return false;
    }

    int currentStep() const { return current_; }

  private:
    std::string_view location_;
    ErrorReporter& reporter_;
    int current_ = 0;
};

}  // namespace quorvane::extract
