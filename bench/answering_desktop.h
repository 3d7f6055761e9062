#pragma once
// A desktop for benchmark runs of the window: every message box is answered at once (Yes to a
// question, Ok otherwise) and its text is kept, so a whole run proceeds without a modal window
// and the tool can still say what the run told the user.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/desktop.h"

namespace quorvane::bench {

class AnsweringDesktop : public services::Desktop {
  public:
    services::Answer titledMessageBox(std::string_view text, services::MessageStyle style,
                                      std::string_view) override {
        messages.emplace_back(text);
        return style == services::MessageStyle::YesNo ? services::Answer::Yes
                                                      : services::Answer::Ok;
    }
    void setPointer(services::PointerMode) override {}
    bool loadCustomPointer(const std::string&) override { return false; }
    std::optional<std::string> setting(std::string_view) override { return std::nullopt; }
    void setSetting(std::string_view, std::string_view) override {}
    void openUrl(std::string_view) override {}
    void openFolder(const std::string&) override {}
    // The dialogs answer what the tool set, cancelling by default.
    std::string inputBox(std::string_view, std::string_view) override { return inputAnswer; }
    std::vector<std::string> openFileNames(std::string_view,
                                           const std::vector<services::FileFilter>&) override {
        return {};
    }
    std::string pickFolder(std::string_view) override { return folderAnswer; }
    std::string saveFileName(std::string_view, const std::vector<services::FileFilter>&) override {
        return saveAnswer;
    }
    bool setClipboardText(const std::string& text) override {
        clipboardBytes = text.size();
        return true;
    }

    std::vector<std::string> messages;
    std::string inputAnswer;
    std::string folderAnswer;
    std::string saveAnswer;
    std::size_t clipboardBytes = 0;
};

}  // namespace quorvane::bench
