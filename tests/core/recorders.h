/*
 * Each class implements one extract interface by appending every call's arguments to public
 * vectors, so a test drives the extraction through them and then inspects those vectors.
 * ScriptedUi answers YesNo boxes from answerYes and everything else with Ok, and it notes the
 * pointer mode in force when each box appears. EditableInputRows hands out increasing ids, so rows
 * keep their identity while a test adds or removes them during a run.
 */
#pragma once
// Test doubles that record what the extraction shows the user and appends to the results.

#include <optional>
#include <string>
#include <vector>

#include "extract/address_scanner.h"
#include "extract/application_error.h"
#include "extract/extraction_run.h"
#include "extract/user_interface.h"

namespace quorvane::testing {

struct RecordedError {
    std::string location;
    int step;
    std::string description;
};

class RecordingReporter : public extract::ErrorReporter {
  public:
    void showApplicationError(std::string_view location, int step,
                              std::string_view description) override {
        errors.push_back({std::string(location), step, std::string(description)});
    }
    // Returns only the step numbers, in the order they were reported, so a test can compare them
    // as one vector.
    std::vector<int> steps() const {
        std::vector<int> numbers;
        for (const auto& error : errors) {
            numbers.push_back(error.step);
        }
        return numbers;
    }
    std::vector<RecordedError> errors;
};

class RecordingResults : public extract::ResultsList {
  public:
    void append(const std::string& address) override { rows.push_back(address); }
    std::vector<std::string> rows;
};

// Answers message boxes from a script (Yes unless told otherwise) and records everything.
class ScriptedUi : public extract::UserInterface {
  public:
    extract::Answer messageBox(std::string_view text, extract::MessageStyle style) override {
        messages.emplace_back(text);
        styles.push_back(style);
        // Stores the pointer mode current when the box was shown, so a test can check what pointer
        // the user saw during each message.
        pointerWhileMessage.push_back(pointer);
        if (style == extract::MessageStyle::YesNo) {
            return answerYes ? extract::Answer::Yes : extract::Answer::No;
        }
        return extract::Answer::Ok;
    }
    void setPointer(extract::PointerMode mode) override {
        // pointer is the current mode that messageBox reads, and pointers keeps every change in
        // order.
        pointer = mode;
        pointers.push_back(mode);
    }

    bool answerYes = true;
    extract::PointerMode pointer = extract::PointerMode::Default;
    std::vector<std::string> messages;
    std::vector<extract::MessageStyle> styles;
    std::vector<extract::PointerMode> pointerWhileMessage;
    std::vector<extract::PointerMode> pointers;
};

// An Input list whose rows a test can change while a run is in progress.
class EditableInputRows : public extract::InputRows {
  public:
    explicit EditableInputRows(const std::vector<std::string>& paths) {
        for (const auto& path : paths) {
            add(path);
        }
    }
    // Ids start at 1 and are never reused, even after removeAt, so rowText returns nullopt for the
    // id of a removed row.
    void add(const std::string& path) { rows.push_back({nextId++, path}); }
    // index must be below rows.size(), and erasing shifts later rows without changing their ids.
    void removeAt(std::size_t index) { rows.erase(rows.begin() + static_cast<long>(index)); }

    std::vector<RowId> rowIds() const override {
        std::vector<RowId> ids;
        for (const auto& row : rows) {
            ids.push_back(row.id);
        }
        return ids;
    }
    // Searches linearly by id, and an id with no row gives nullopt.
    std::optional<std::string> rowText(RowId id) const override {
        for (const auto& row : rows) {
            if (row.id == id) {
                return row.path;
            }
        }
        return std::nullopt;
    }

    struct Row {
        RowId id;
        std::string path;
    };
    std::vector<Row> rows;
    RowId nextId = 1;
};

}  // namespace quorvane::testing
