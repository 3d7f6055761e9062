/*
 * Turns the program's arguments into a CommandLine: the action, output format, thread count,
 * included kinds of text, recogniser languages, cache use, paths and path lists. A pre-pass
 * rejects one-letter long options and tracks which arguments are option values; then the arguments
 * are passed as Latin-1 to QCommandLineParser, and its errors are reworded. Options are then read
 * in a fixed order: help and version return first, then merge and show-text return before the
 * final check that some path was given. Every bad usage throws UsageError with a message in the
 * program's own wording.
 */
#include "cli/command_line.h"

#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <stdexcept>

#include "host/picture/language_data.h"

namespace quorvane::cli {

const char* const kUsage =
    "Usage: quorvane-extract [options] PATH...\n"
    "       quorvane-extract --merge [--csv | --json] FILE...\n"
    "Prints the distinct e-mail addresses found in the slide text of presentation files,\n"
    "one per line, in the order they are found.\n"
    "\n"
    "A file is read whatever its name. A folder is walked with all its subfolders; of its\n"
    "files, those that are not presentations are counted and left out.\n"
    "\n"
    "Options:\n"
    "  --csv              write one comma-delimited line instead (each address followed by a "
    "comma)\n"
    "  --json             write one JSON object per address, with the file, slide, shape\n"
    "                     and kind of text where it was first found\n"
    "  --show-text FILE   list each slide's shapes with their kind, text frame and text\n"
    "                     (with --include, also the texts it adds, where they are read)\n"
    "  --include LIST     also read, besides the text frames of the slides' shapes:\n"
    "                     tables (every cell), groups (shapes inside groups), diagrams\n"
    "                     (SmartArt), notes (speaker notes), links (hyperlink targets),\n"
    "                     masters (shapes shown from the layout and master), charts,\n"
    "                     objects (embedded documents), comments (review comments),\n"
    "                     wordart (legacy WordArt), pictures (text recognised in\n"
    "                     pictures); kinds separated by commas, or all (every kind but\n"
    "                     pictures); repeated, they add up\n"
    "  --ocr-languages LIST  the languages of the text in pictures, by the recogniser's\n"
    "                     names joined by '+' (default: eng; Debian's tesseract-ocr-LANG\n"
    "                     packages hold their data)\n"
    "  --no-cache         recognise every picture again instead of taking its text from\n"
    "                     the cache of earlier runs ($XDG_CACHE_HOME/quorvane)\n"
    "  -j, --jobs N       read files on N threads (default: all cores)\n"
    "  --files-from FILE  read more paths from FILE, one per line ('-': standard input);\n"
    "                     with the paths given here they make one run\n"
    "  -0, --null         the paths in FILE end with a NUL byte instead (find -print0)\n"
    "  --merge            read the --json outputs of runs over consecutive slices of one\n"
    "                     list, given in slice order ('-': standard input), and print what\n"
    "                     one run over the whole list prints\n"
    "  --help             show this help\n"
    "  --version          show the version\n"
    "\n"
    "Exit status: 0 when every file was read, 1 when some failed, 2 for a usage error\n"
    "or a list of paths that cannot be read. With --merge: 0 when every output was merged,\n"
    "1 when the results cannot be written, 2 for an output that cannot be read or is not\n"
    "one of --json (then nothing is printed); the slices' own failures are in their exit\n"
    "status.\n";

namespace {

// Paths on Linux are bytes, not text: a name that is not valid UTF-8 must reach open() as it
// came. Latin-1 maps every byte to one character and back, and leaves the ASCII option names
// as they are, so the parser sees the options and the paths come back unchanged.
QString fromBytes(const std::string& bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string toBytes(const QString& text) {
    // Each character here came from fromBytes, so each maps back to the byte it was made from.
    return text.toLatin1().toStdString();
}

// The digit check and the limit of four characters keep the range to 1..9999. "0012" gives 12, "0"
// fails on jobs < 1, and "+8" parses with toUInt but fails the digit check.
unsigned jobsFrom(const QString& value) {
    bool ok = false;
    const unsigned jobs = value.toUInt(&ok);
    // Digits only: toUInt would also take "+8" and " 8".
    const bool digits = !value.isEmpty() && value.size() <= 4 &&
                        std::all_of(value.begin(), value.end(), [](QChar c) {
                            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
                        });
    if (!ok || !digits || jobs < 1) {
        throw UsageError("--jobs needs a number of threads from 1 to 9999");
    }
    return jobs;
}

// Every --include adds its kinds to those before it.
host::IncludedKinds includedFrom(const QStringList& lists) {
    // Repeated lists merge as a union: "--include tables --include notes,groups" gives tables,
    // notes and groups. A bad list's invalid_argument becomes a UsageError prefixed with
    // "--include: ".
    host::IncludedKinds kinds;
    for (const QString& list : lists) {
        try {
            const host::IncludedKinds more = host::IncludedKinds::parse(toBytes(list));
            for (const host::IncludedKind kind : host::kAllIncludedKinds) {
                if (more.has(kind)) {
                    kinds.add(kind);
                }
            }
        } catch (const std::invalid_argument& error) {
            throw UsageError(std::string("--include: ") + error.what());
        }
    }
    return kinds;
}

// A value is missing only after the last argument, since the parser takes whatever follows.
std::string missingValue(const std::string& last) {
    if (last == "--show-text" || last == "--files-from") {
        return last + " needs a FILE";
    }
    if (last == "--include") {
        return last + " needs a LIST of kinds (" + host::includedKindChoices() + ")";
    }
    if (last == "--ocr-languages") {
        return last + " needs a LIST of language names such as eng+deu";
    }
    if (last == "-j" || last == "--jobs") {
        return last + " needs a number of threads from 1 to 9999";
    }
    return {};
}

// QCommandLineParser says "Unknown option 'x'." with the dashes gone; ours names the option as
// it was written.
std::string parserError(const QCommandLineParser& parser,
                        const std::vector<std::string>& arguments) {
    // Checked in this order: unknown options, then a value missing after the last argument, then
    // the parser's text. An unknown name of one character gets one dash ("x" becomes "-x"); a
    // longer one gets two.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString& name = unknown.first();
        return "unknown option '" + std::string(name.size() == 1 ? "-" : "--") + toBytes(name) +
               "'";
    }
    if (!arguments.empty()) {
        if (std::string message = missingValue(arguments.back()); !message.empty()) {
            return message;
        }
    }
    // The parser's text is brought into the style of the other messages, with no final full stop
    // and a lower-case first letter: "Abc." becomes "abc".
    std::string text = toBytes(parser.errorText());
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    if (!text.empty() && text.front() >= 'A' && text.front() <= 'Z') {
        text.front() = static_cast<char>(text.front() - 'A' + 'a');
    }
    return text;
}

}  // namespace

// defaultJobs stands unless --jobs is given. Each option is declared with an empty description,
// because the help comes from kUsage.
CommandLine parseCommandLine(const std::vector<std::string>& arguments, unsigned defaultJobs) {
    const QCommandLineOption help({"h", "help"}, "");
    const QCommandLineOption version("version", "");
    const QCommandLineOption csv("csv", "");
    const QCommandLineOption json("json", "");
    const QCommandLineOption showText("show-text", "", "FILE");
    const QCommandLineOption jobs({"j", "jobs"}, "", "N");
    const QCommandLineOption filesFrom("files-from", "", "FILE");
    const QCommandLineOption null({"0", "null"}, "");
    const QCommandLineOption include("include", "", "LIST");
    const QCommandLineOption ocrLanguages("ocr-languages", "", "LIST");
    const QCommandLineOption noCache("no-cache", "");
    const QCommandLineOption merge("merge", "");
    QCommandLineParser parser;
    parser.addOptions({help, version, csv, json, showText, jobs, filesFrom, null, include,
                       ocrLanguages, noCache, merge});

    // The parser treats the first argument as the program name, so one is put in front.
    QStringList qtArguments{QStringLiteral("quorvane-extract")};
    bool optionsEnded = false;
    bool isValue = false;  // follows an option that takes the next argument as its value
    for (const auto& argument : arguments) {
        // Once "--" is seen, the rest is positional. A "--" that is the value of an option does
        // not count: in "--files-from --", the "--" is the file.
        optionsEnded = optionsEnded || (argument == "--" && !isValue);
        // QCommandLineParser takes "--j" for "-j" (and "--h", "--0"): one letter behind two
        // dashes names no option of ours, so it stays a mistake, as it always was here.
        if (!optionsEnded && !isValue && argument.starts_with("--") && argument.size() >= 3 &&
            (argument.size() == 3 || argument[3] == '=')) {
            throw UsageError("unknown option '" + argument.substr(0, 3) + "'");
        }
        // isValue marks the argument after a value-taking option, so that argument is never itself
        // taken for an option or for "--". It is reset after one argument, and "--jobs=4" does not
        // set it.
        isValue =
            !optionsEnded && !isValue &&
            (argument == "--show-text" || argument == "--files-from" || argument == "-j" ||
             argument == "--jobs" || argument == "--include" || argument == "--ocr-languages");
        qtArguments << fromBytes(argument);
    }
    if (!parser.parse(qtArguments)) {
        throw UsageError(parserError(parser, arguments));
    }

    CommandLine command;
    command.options.jobs = defaultJobs;
    // Help and version return before any value is checked, so "--help --jobs 0" shows the help
    // instead of a jobs error.
    if (parser.isSet(help)) {
        command.action = CommandLine::Action::Help;
        return command;
    }
    if (parser.isSet(version)) {
        command.action = CommandLine::Action::Version;
        return command;
    }
    // The last of --csv and --json counts.
    for (const QString& name : parser.optionNames()) {
        if (name == QLatin1String("csv")) {
            command.options.format = OutputFormat::CommaDelimited;
        } else if (name == QLatin1String("json")) {
            command.options.format = OutputFormat::Json;
        }
    }
    // Every value is checked, and the last one counts.
    for (const QString& value : parser.values(jobs)) {
        command.options.jobs = jobsFrom(value);
    }
    // The kinds are parsed before the action is decided, so a bad --include is reported even
    // alongside --merge or --show-text.
    command.options.include = includedFrom(parser.values(include));
    // The last one counts, each is checked.
    for (const QString& value : parser.values(ocrLanguages)) {
        try {
            command.options.ocrLanguages = picture::languageNames(toBytes(value));
        } catch (const std::invalid_argument& error) {
            throw UsageError(std::string("--ocr-languages: ") + error.what());
        }
    }
    command.options.pictureCache = !parser.isSet(noCache);
    // Positional arguments include those after "--", and each keeps its bytes through toBytes.
    for (const QString& path : parser.positionalArguments()) {
        command.paths.push_back(toBytes(path));
    }
    for (const QString& list : parser.values(filesFrom)) {
        command.pathLists.push_back(toBytes(list));
    }
    // "--null" without "--files-from" is a usage error rather than being ignored.
    if (parser.isSet(null)) {
        if (command.pathLists.empty()) {
            throw UsageError("--null is for the lists of --files-from");
        }
        command.pathListSeparator = inputs::PathSeparator::Nul;
    }
    // Merge takes the positional FILEs as the runs' JSON outputs. --csv, --json and --jobs are
    // allowed, but options that change what is read are refused: "--merge --no-cache x" names
    // "--no-cache", the last of that option's names.
    if (parser.isSet(merge)) {
        // What was read, and how, the runs decided; merging cannot change it.
        for (const auto* option : {&showText, &filesFrom, &include, &ocrLanguages, &noCache}) {
            if (parser.isSet(*option)) {
                throw UsageError("--merge takes the outputs of earlier runs; --" +
                                 toBytes(option->names().constLast()) + " belongs to those runs");
            }
        }
        if (command.paths.empty()) {
            throw UsageError("--merge needs the FILEs of the runs' --json outputs");
        }
        command.action = CommandLine::Action::Merge;
        return command;
    }
    // Merge is checked first, so "--merge --show-text F" fails as a merge error. --show-text's
    // value is its only file, and any positional path or --files-from is refused.
    if (parser.isSet(showText)) {
        if (!command.paths.empty() || !command.pathLists.empty()) {
            throw UsageError("--show-text takes one FILE and no other paths");
        }
        command.action = CommandLine::Action::ShowText;
        command.showTextFile = toBytes(parser.value(showText));
        return command;
    }
    // Otherwise the command keeps the action CommandLine starts with, with the paths and lists
    // collected above.
    if (command.paths.empty() && command.pathLists.empty()) {
        throw UsageError("no PATH given");
    }
    return command;
}

}  // namespace quorvane::cli
