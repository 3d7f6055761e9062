/*
 * A hand-written argument loop that produces the same CommandLine as parseCommandLine for the
 * options it knows. differenceFromHandParser runs both parsers on the same arguments and renders
 * each result, or each refusal, as one string through outcome and described. It reports a
 * difference only when neither the string comparison, nor both refusing, nor differsByDesign
 * accounts for it. Both parsers get the same default number of jobs, so an untouched default
 * compares equal.
 */
#include "tests/cli/hand_command_line.h"

namespace quorvane::testing {
namespace {

using cli::CommandLine;
using cli::UsageError;

// Accepts one to four decimal digits and nothing else: no sign, space or empty text. stoul
// therefore cannot overflow, and the value stays at most 9999. For example, "0012" gives 12. "0"
// is stored but refused.
bool parseJobs(const std::string& text, unsigned& jobs) {
    if (text.empty() || text.size() > 4 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    jobs = static_cast<unsigned>(std::stoul(text));
    return jobs >= 1;
}

// Enums are printed as their integer values, and every path is bracketed so that an empty path is
// still visible in the text.
std::string described(const CommandLine& command) {
    std::string text = std::to_string(static_cast<int>(command.action)) + " format " +
                       std::to_string(static_cast<int>(command.options.format)) + " jobs " +
                       std::to_string(command.options.jobs) + " show [" + command.showTextFile +
                       "] paths";
    for (const auto& path : command.paths) {
        text += " [" + path + "]";
    }
    return text;
}

std::string outcome(const std::vector<std::string>& arguments, bool hand) {
    try {
        return described(hand ? handParsedCommandLine(arguments, 7)
                              : cli::parseCommandLine(arguments, 7));
    } catch (const UsageError& error) {
        return std::string("usage error: ") + error.what();
    }
}

// An argument that begins with a single dash, is longer than two characters and is not "-j..."
// counts as compacted short options; for example, "-hj4" matches this rule.
bool differsByDesign(const std::vector<std::string>& arguments, const std::string& old,
                     const std::string& now) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.starts_with("-j=") || argument.starts_with("--show-text=") ||
            argument.starts_with("--files-from") || argument == "-0" || argument == "--null" ||
            argument.starts_with("--include") || argument.starts_with("--merge") ||
            argument.starts_with("--ocr-languages") || argument.starts_with("--no-cache") ||
            (argument == "--show-text" && i + 1 < arguments.size() && arguments[i + 1].empty()) ||
            (argument.size() > 2 && argument[0] == '-' && argument[1] != '-' &&
             argument[1] != 'j')) {
            return true;
        }
    }
    // Help or version: the old loop stopped at them, before or after a mistake; the new parser
    // answers them whenever the options themselves are all known.
    return old.starts_with("2 ") || old.starts_with("3 ") || now.starts_with("2 ") ||
           now.starts_with("3 ");
}

}  // namespace

// Empty arguments, a lone "-", anything not starting with '-', and everything after "--" are
// paths. Help and version return at once, ignoring what follows them. A repeated --jobs or format
// option keeps the last value, although every jobs value is still checked.
CommandLine handParsedCommandLine(const std::vector<std::string>& arguments, unsigned defaultJobs) {
    CommandLine command;
    command.options.jobs = defaultJobs;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            command.paths.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            command.action = CommandLine::Action::Help;
            return command;
        } else if (arg == "--version") {
            command.action = CommandLine::Action::Version;
            return command;
        } else if (arg == "--csv") {
            command.options.format = cli::OutputFormat::CommaDelimited;
        } else if (arg == "--json") {
            command.options.format = cli::OutputFormat::Json;
        } else if (arg == "--show-text") {
            // The next argument is taken as the file whatever it looks like, so "--show-text
            // --csv" names a file called "--csv".
            if (++i >= arguments.size()) {
                throw UsageError("--show-text needs a FILE");
            }
            command.showTextFile = arguments[i];
        } else if (arg == "--jobs" || arg == "-j") {
            if (++i >= arguments.size() || !parseJobs(arguments[i], command.options.jobs)) {
                throw UsageError(arg + " needs a number of threads from 1 to 9999");
            }
        } else if (arg.starts_with("--jobs=") || (arg.starts_with("-j") && arg.size() > 2)) {
            const std::size_t valueAt = arg.starts_with("--jobs=") ? 7 : 2;
            if (!parseJobs(arg.substr(valueAt), command.options.jobs)) {
                throw UsageError("--jobs needs a number of threads from 1 to 9999");
            }
        } else {
            throw UsageError("unknown option '" + arg + "'");
        }
    }
    // An empty --show-text value leaves showTextFile empty, so it counts as not given and the
    // arguments fall through to the path checks.
    if (!command.showTextFile.empty()) {
        if (!command.paths.empty()) {
            throw UsageError("--show-text takes one FILE and no other paths");
        }
        command.action = CommandLine::Action::ShowText;
        return command;
    }
    if (command.paths.empty()) {
        throw UsageError("no PATH given");
    }
    return command;
}

// The same argument list is parsed twice, once by each parser, before the two outcomes are
// compared.
std::string differenceFromHandParser(const std::vector<std::string>& arguments) {
    const std::string old = outcome(arguments, true);
    const std::string now = outcome(arguments, false);
    // Both refusing is agreement: which mistake is named first may differ.
    if (old == now || (old.starts_with("usage error") && now.starts_with("usage error")) ||
        differsByDesign(arguments, old, now)) {
        return {};
    }
    return "hand-written: " + old + "; QCommandLineParser: " + now;
}

}  // namespace quorvane::testing
