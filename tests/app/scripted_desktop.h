/*
 * Stands in for the platform desktop in tests. Every override appends a readable entry to calls,
 * in the order the code under test made them, and answers from a public field the test set
 * beforehand. Message boxes are also kept whole in messages, and an optional onMessage hook runs
 * while each one is being shown, so a test can act at that moment. Settings live in an in-memory
 * map that setting reads and setSetting writes. The dialogs that check failing throw after their
 * call has been recorded.
 */
#pragma once
// A desktop whose answers a test scripts and which records every call in order, so the window's
// handlers and its start-up run without a modal window.

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/desktop.h"

namespace quorvane::testing {

// One message box as it was asked for, kept in the order shown.
struct ShownMessage {
    std::string text;
    services::MessageStyle style;
    std::string title;
};

class ScriptedDesktop : public services::Desktop {
  public:
    // Callers push their log entry before calling this, so a scripted failure still leaves the
    // attempt in calls.
    void failIfAsked(const std::string& dialog) const {
        if (dialog == failing) {
            throw std::runtime_error("The dialog cannot be shown.");
        }
    }
    // The message is stored before onMessage runs, so the hook's argument is messages.back(). Only
    // YesNo boxes consult answerYes; every other style answers Ok.
    services::Answer titledMessageBox(std::string_view text, services::MessageStyle style,
                                      std::string_view title) override {
        messages.push_back({std::string(text), style, std::string(title)});
        calls.push_back("message " + std::string(text));
        if (onMessage) {
            onMessage(messages.back());
        }
        if (style == services::MessageStyle::YesNo) {
            return answerYes ? services::Answer::Yes : services::Answer::No;
        }
        return services::Answer::Ok;
    }
    // The mode is logged as its underlying integer and also kept in pointers for direct
    // comparison.
    void setPointer(services::PointerMode mode) override {
        pointers.push_back(mode);
        calls.push_back("pointer " + std::to_string(static_cast<int>(mode)));
    }
    // Reports success for any path and keeps nothing but the log entry.
    bool loadCustomPointer(const std::string& path) override {
        calls.push_back("custom pointer " + path);
        return true;
    }
    // A key missing from settings gives nullopt, so a test sees first-run behaviour unless it
    // fills the map beforehand.
    std::optional<std::string> setting(std::string_view key) override {
        calls.push_back("read setting " + std::string(key));
        const auto found = settings.find(std::string(key));
        if (found == settings.end()) {
            return std::nullopt;
        }
        return found->second;
    }
    // Overwrites any earlier value, so a later read in the same test sees what was stored.
    void setSetting(std::string_view key, std::string_view value) override {
        calls.push_back("store setting " + std::string(key) + "=" + std::string(value));
        settings[std::string(key)] = std::string(value);
    }
    void openUrl(std::string_view address) override {
        calls.push_back("open " + std::string(address));
    }
    void openFolder(const std::string& path) override { calls.push_back("open folder " + path); }
    // The entry holds the prompt and the default in brackets. The answer is inputAnswer unless
    // "input" is the scripted failure.
    std::string inputBox(std::string_view prompt, std::string_view defaultText) override {
        calls.push_back("input " + std::string(prompt) + " [" + std::string(defaultText) + "]");
        failIfAsked("input");
        return inputAnswer;
    }
    // The filters are kept for filterTexts before the failure check, so they are recorded even
    // when the dialog throws.
    std::vector<std::string> openFileNames(
        std::string_view title, const std::vector<services::FileFilter>& shown) override {
        calls.push_back("open dialog " + std::string(title));
        filters = shown;
        failIfAsked("open dialog");
        return picks;
    }
    std::string pickFolder(std::string_view title) override {
        calls.push_back("folder dialog " + std::string(title));
        failIfAsked("folder dialog");
        return folderAnswer;
    }
    // Unlike the other file dialogs, this one never consults failing.
    std::string saveFileName(std::string_view title,
                             const std::vector<services::FileFilter>& shown) override {
        calls.push_back("save dialog " + std::string(title));
        filters = shown;
        return saveAnswer;
    }
    // When clipboardWorks is false, the text is dropped and clipboard keeps its previous value,
    // empty if never set.
    bool setClipboardText(const std::string& text) override {
        calls.push_back("clipboard");
        if (clipboardWorks) {
            clipboard = text;
        }
        return clipboardWorks;
    }

    std::vector<std::string> messageTexts() const {
        std::vector<std::string> texts;
        for (const auto& message : messages) {
            texts.push_back(message.text);
        }
        return texts;
    }

    // Each filter as the last file dialog was given it: description and pattern.
    std::vector<std::string> filterTexts() const {
        std::vector<std::string> texts;
        for (const auto& filter : filters) {
            texts.push_back(filter.description + "|" + filter.pattern);
        }
        return texts;
    }

    // The answer to every YesNo box; it cannot differ from one box to the next.
    bool answerYes = true;
    // The dialog that fails when shown ("open dialog", "input", "folder dialog"), if any.
    std::string failing;
    std::vector<services::FileFilter> filters;
    std::string inputAnswer;
    std::vector<std::string> picks;
    std::string folderAnswer;
    std::string saveAnswer;
    bool clipboardWorks = true;
    std::optional<std::string> clipboard;
    // Runs synchronously inside titledMessageBox, before the answer is returned to the caller.
    std::function<void(const ShownMessage&)> onMessage;
    std::map<std::string, std::string> settings;
    std::vector<ShownMessage> messages;
    std::vector<services::PointerMode> pointers;
    std::vector<std::string> calls;
};

}  // namespace quorvane::testing
