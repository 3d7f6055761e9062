#pragma once
// The few things the extraction asks of the user interface: plain message boxes and the
// window's pointer. The window implements it with real dialogs; tests script the answers.

#include <string>
#include <string_view>

namespace quorvane::extract {

inline constexpr std::string_view kApplicationTitle = "Quorvane";

// Message-box styles by their platform values.
enum class MessageStyle { Ok = 0, YesNo = 4, OkExclamation = 48 };
enum class Answer { Ok = 1, Yes = 6, No = 7 };
enum class PointerMode { Default = 0, Hourglass = 11, Custom = 99 };

class UserInterface {
  public:
    virtual ~UserInterface() = default;
    // A modal message box with the application title; returns the button pressed.
    virtual Answer messageBox(std::string_view text, MessageStyle style) = 0;
    virtual void setPointer(PointerMode mode) = 0;
};

}  // namespace quorvane::extract
