/*
 * Runs the built quorvane-extract through the shell, as a user would. Standard input, output and
 * error are redirected to files in a temporary folder, then read back into a CommandResult
 * together with the exit status. Each argument is single-quoted, so spaces and shell
 * metacharacters reach the program unchanged. linesOf splits the captured text into lines for
 * comparison.
 */
#include "tests/cli/command_runner.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/paths.h"
#include "tests/support/temp_dir.h"

namespace quorvane::testing {
namespace {

// Each embedded quote becomes '\'' (close the quote, an escaped quote, reopen). For example, it's
// becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace

// The given bytes always go through a file on standard input, so the program never reads the
// test's own input.
CommandResult runExtract(const std::vector<std::string>& arguments, const std::string& input) {
    TempDir capture;
    const std::string out = (capture.path() / "out").string();
    const std::string err = (capture.path() / "err").string();
    const std::string in = capture.write("in", input);
    std::string command = shellQuoted(binDir() + "/quorvane-extract");
    for (const auto& argument : arguments) {
        command += " " + shellQuoted(argument);
    }
    command += " >" + shellQuoted(out) + " 2>" + shellQuoted(err) + " <" + shellQuoted(in);
    const int raw = std::system(command.c_str());
    CommandResult result;
    // When the shell did not exit normally, for instance because it was killed by a signal, the
    // status is -1, which matches no real exit code.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = readAll(out);
    result.err = readAll(err);
    return result;
}

// getline drops each newline, so the final one adds no empty line. For example, "a\nb\n" gives
// {"a","b"}, "a\n\n" gives {"a",""}, and empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace quorvane::testing
