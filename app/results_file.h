#pragma once
// A file the results are saved to, written in full or not at all: the bytes go to a temporary
// file in the same folder, which takes the target's place only once everything was written and
// flushed. A failure, or a save abandoned half-way, leaves the file that was there untouched and
// no temporary file behind.

#include <QSaveFile>
#include <string>
#include <string_view>

namespace quorvane::app {

class ResultsFile {
  public:
    explicit ResultsFile(const std::string& path);

    // Each throws std::runtime_error with a description the user understands.
    void open();
    void write(std::string_view bytes);
    void commit();

  private:
    [[noreturn]] void fail(const char* what);
    std::string path_;
    QSaveFile file_;
};

}  // namespace quorvane::app
