#include "output/merged_runs.h"

#include <array>
#include <nlohmann/json.hpp>

namespace quorvane::output {
namespace {

enum class LineEnd { Newline, EndOfInput, TooLong };

// One line without its end. A run ends every record with a line feed, so input that stops
// inside a line (a run cut short, a copy not finished) is told apart from a whole line.
LineEnd readLine(std::streambuf& in, std::string& line) {
    line.clear();
    for (;;) {
        const int c = in.sbumpc();
        if (c == std::char_traits<char>::eof()) {
            return LineEnd::EndOfInput;
        }
        if (c == '\n') {
            return LineEnd::Newline;
        }
        if (line.size() == MergedRuns::kMaxLineBytes) {
            return LineEnd::TooLong;
        }
        line.push_back(static_cast<char>(c));
    }
}

// Takes from one line what the merge needs, the address, and checks that the line is a record
// of a --json run: an object with "address" and "file" texts and "slide" and "shape" numbers,
// holding nothing nested deeper than the group path's list of numbers. Parsing events instead
// of building the document keeps hostile lines cheap: a line of a hundred million "[" stops at
// the third one.
class RecordCheck {
  public:
    using json = nlohmann::json;

    bool null() { return value(Kind::Other); }
    bool boolean(bool) { return value(Kind::Other); }
    bool number_integer(json::number_integer_t) { return value(Kind::Integer); }
    bool number_unsigned(json::number_unsigned_t) { return value(Kind::Integer); }
    bool number_float(json::number_float_t, const std::string&) { return value(Kind::Other); }
    bool binary(json::binary_t&) { return value(Kind::Other); }
    bool string(std::string& text) {
        if (depth_ == 1 && key_ == "address") {
            address_ = std::move(text);
        }
        return value(Kind::Text);
    }
    bool start_object(std::size_t) { return open(depth_ == 0); }
    bool start_array(std::size_t) { return open(depth_ == 1); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(std::string& name) {
        key_ = std::move(name);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        problem_ = "not JSON";
        return false;
    }

    // What is wrong with the line once parsed; empty when nothing is.
    std::string problem() const {
        if (!problem_.empty()) {
            return problem_;
        }
        if (address_.empty() || !has_[kAddress]) {
            return "no \"address\"";
        }
        if (!has_[kFile]) {
            return "no \"file\"";
        }
        if (!has_[kSlide] || !has_[kShape]) {
            return "no \"slide\" or \"shape\" number";
        }
        return {};
    }
    std::string& address() { return address_; }

  private:
    enum class Kind { Integer, Text, Other };
    enum Field { kAddress, kFile, kSlide, kShape, kFields };

    bool value(Kind kind) {
        if (depth_ == 0) {
            problem_ = "not a JSON object";
            return false;
        }
        if (depth_ == 1) {
            has_[kAddress] = has_[kAddress] || (key_ == "address" && kind == Kind::Text);
            has_[kFile] = has_[kFile] || (key_ == "file" && kind == Kind::Text);
            has_[kSlide] = has_[kSlide] || (key_ == "slide" && kind == Kind::Integer);
            has_[kShape] = has_[kShape] || (key_ == "shape" && kind == Kind::Integer);
        }
        return true;
    }
    bool open(bool allowed) {
        if (!allowed) {
            problem_ = depth_ == 0 ? "not a JSON object" : "nested deeper than any record";
            return false;
        }
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

    int depth_ = 0;
    std::string key_;
    std::string address_;
    std::array<bool, kFields> has_{};
    std::string problem_;
};

[[noreturn]] void fail(const std::string& name, std::size_t lineNumber, const std::string& why) {
    throw MergeInputError(name + ":" + std::to_string(lineNumber) + ": " + why +
                          " (not the output of quorvane-extract --json)");
}

}  // namespace

void MergedRuns::add(std::istream& in, const std::string& name) {
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr) {
        throw MergeInputError(name + ": cannot be read");
    }
    std::string line;
    for (std::size_t lineNumber = 1;; ++lineNumber) {
        const LineEnd end = readLine(*buffer, line);
        if (end == LineEnd::TooLong) {
            fail(name, lineNumber, "a line longer than any record");
        }
        if (end == LineEnd::EndOfInput) {
            if (!line.empty()) {
                fail(name, lineNumber, "the last line is cut short");
            }
            return;
        }
        RecordCheck record;
        nlohmann::json::sax_parse(line, &record);
        if (const std::string problem = record.problem(); !problem.empty()) {
            fail(name, lineNumber, problem);
        }
        ++recordsRead_;
        std::string key = extract::addressKey(record.address());
        if (seen_.exists(key)) {
            continue;
        }
        seen_.add(std::move(key));
        records_.push_back({std::move(record.address()), line});
    }
}

}  // namespace quorvane::output
