/*
 * Tests parseCommandLine from the outside. The first test runs a list of argument sets through
 * both it and the hand-written parser and requires the two to agree. The later tests check the
 * parsed options and paths directly, and check the exact text of each refusal. usageErrorOf turns
 * a refusal into its message, so a wrong outcome shows up as a failed string comparison instead of
 * an uncaught exception. Every call passes 1 as the second argument, which the hand-written
 * counterpart takes as the default number of jobs.
 */
#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "tests/cli/hand_command_line.h"

using namespace quorvane::cli;

namespace {

// Returns the message of the UsageError, or "no error" when the arguments parse. An expected
// refusal that does not happen therefore fails as a mismatch of texts. Exceptions of any other
// type still escape and fail the test.
std::string usageErrorOf(const std::vector<std::string>& arguments) {
    try {
        parseCommandLine(arguments, 1);
    } catch (const UsageError& error) {
        return error.what();
    }
    return "no error";
}

}  // namespace

// differenceFromHandParser returns an empty string when the two parsers agree or differ only by
// design. The printed argument list tells which case failed.
TEST(CommandLine, AgreesWithTheHandWrittenLoopItReplaced) {
    // The cases span the edges of the jobs range: "0" and "99999" fall outside 1 to 9999, and "+4"
    // is refused because the sign is not a digit. A value can be missing or be the next option. A
    // lone "-", an empty string and anything after "--" are paths, even when they look like
    // options.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"a.pptx"},
        {"--csv", "a", "--json", "b"},
        {"--json", "--csv", "a"},
        {"-j", "3", "a"},
        {"-j3", "a"},
        {"--jobs", "12", "a"},
        {"--jobs=5", "a"},
        {"--jobs", "0", "a"},
        {"-j", "+4", "a"},
        {"--jobs=99999", "a"},
        {"--jobs", "a"},
        {"-j"},
        {"a", "--frobnicate"},
        {"-x", "a"},
        {"--csv=yes", "a"},
        {"--show-text", "d.pptx"},
        {"--show-text", "d.pptx", "extra"},
        {"--show-text"},
        {"--show-text", "--csv"},
        {"--", "--csv", "-j", "-"},
        {"-", "a"},
        {"", "a"},
        {"--help"},
        {"-h", "--frobnicate"},
        {"a", "--version"},
        {"a", "--jobs", "2", "--jobs", "3"},
        {"a", "--jobs", "x", "--jobs", "3"},  // every value is checked, not only the last
        {"\xa7", "--j=200"},                  // one letter behind two dashes is no option
    };
    for (const auto& arguments : cases) {
        EXPECT_EQ(quorvane::testing::differenceFromHandParser(arguments), "")
            << ::testing::PrintToString(arguments);
    }
}

// Paths must come back byte for byte, whether or not they are valid UTF-8. The "-j2" between the
// two names is read as the jobs option, not as a path.
TEST(CommandLine, PathsComeBackAsTheBytesTheyWere) {
    const std::string latin1Name = "caf\xE9.pptx";  // not UTF-8
    const std::string utf8Name = "caf\xC3\xA9 \xE2\x82\xAC.pptx";
    const CommandLine command = parseCommandLine({latin1Name, "-j2", utf8Name}, 1);
    EXPECT_EQ(command.paths, (std::vector<std::string>{latin1Name, utf8Name}));
    EXPECT_EQ(command.options.jobs, 2u);
    EXPECT_EQ(parseCommandLine({"--show-text", latin1Name}, 1).showTextFile, latin1Name);
}

TEST(CommandLine, UsageErrorsNameTheOptionAsWritten) {
    EXPECT_EQ(usageErrorOf({"a", "--frobnicate"}), "unknown option '--frobnicate'");
    EXPECT_EQ(usageErrorOf({"-x", "a"}), "unknown option '-x'");
    // Only the part before '=' is named: "--j=200" is reported as '--j', not as the whole
    // argument.
    EXPECT_EQ(usageErrorOf({"a", "--j=200"}), "unknown option '--j'");
    EXPECT_EQ(usageErrorOf({"--h"}), "unknown option '--h'");
    // After "--" the same text is no longer an option but a path.
    EXPECT_EQ(parseCommandLine({"--", "--j"}, 1).paths, (std::vector<std::string>{"--j"}));
    EXPECT_EQ(usageErrorOf({"a", "--show-text"}), "--show-text needs a FILE");
    EXPECT_EQ(usageErrorOf({"a", "-j"}), "-j needs a number of threads from 1 to 9999");
    // The "-j=" form is reported under the long name --jobs, while a bare "-j" without a value is
    // reported as written.
    EXPECT_EQ(usageErrorOf({"-j=0", "a"}), "--jobs needs a number of threads from 1 to 9999");
    EXPECT_EQ(usageErrorOf({}), "no PATH given");
}

// --include values accumulate across repeated options and across comma lists, a space after a
// comma included ("notes, links"). The kinds apply to --show-text as well as to a normal run.
TEST(CommandLine, IncludedKindsAddUpAndAnUnknownOneIsAUsageError) {
    using quorvane::host::IncludedKind;
    using quorvane::host::IncludedKinds;
    EXPECT_TRUE(parseCommandLine({"a"}, 1).options.include.empty());
    const IncludedKinds some =
        parseCommandLine({"--include", "tables", "a", "--include=notes, links"}, 1).options.include;
    EXPECT_TRUE(some.has(IncludedKind::Table) && some.has(IncludedKind::Notes) &&
                some.has(IncludedKind::Link));
    EXPECT_FALSE(some.has(IncludedKind::Group) || some.has(IncludedKind::Diagram));
    // "notes" is already within "all", so adding it changes nothing and the result equals
    // IncludedKinds::all().
    EXPECT_EQ(parseCommandLine({"--include", "notes", "--include", "all", "a"}, 1).options.include,
              IncludedKinds::all());
    const CommandLine show = parseCommandLine({"--include", "groups", "--show-text", "d"}, 1);
    EXPECT_EQ(show.action, CommandLine::Action::ShowText);
    EXPECT_TRUE(show.options.include.has(IncludedKind::Group));

    // "all" is every kind but pictures, which is asked for by name; the two add up.
    const IncludedKinds withPictures =
        parseCommandLine({"--include", "pictures,all", "a"}, 1).options.include;
    EXPECT_TRUE(withPictures.has(IncludedKind::Picture) && withPictures.has(IncludedKind::WordArt));
    EXPECT_FALSE(IncludedKinds::all().has(IncludedKind::Picture));

    // Every --include refusal ends with this list of accepted names, so each expectation appends
    // it.
    const std::string choices =
        " (tables, groups, diagrams, notes, links, masters, charts, objects, comments, wordart, "
        "pictures or all)";
    EXPECT_EQ(usageErrorOf({"--include", "tables,tabels", "a"}),
              "--include: unknown kind 'tabels'" + choices);
    // An empty value is a kind of its own and is refused, quoted as ''.
    EXPECT_EQ(usageErrorOf({"--include=", "a"}), "--include: unknown kind ''" + choices);
    EXPECT_EQ(usageErrorOf({"a", "--include"}), "--include needs a LIST of kinds" + choices);
    // The list is the option's value even when it looks like an option.
    EXPECT_EQ(usageErrorOf({"--include", "--csv", "a"}),
              "--include: unknown kind '--csv'" + choices);
}

// Without options the OCR languages are {"eng"} and the picture cache is on. "+" separates the
// names. An empty name anywhere, including after a trailing '+', gets one message. A value that is
// not a list of plain names, such as "../eng", gets another.
TEST(CommandLine, RecognitionLanguagesAndTheCache) {
    const CommandLine plain = parseCommandLine({"a"}, 1);
    EXPECT_EQ(plain.options.ocrLanguages, std::vector<std::string>{"eng"});
    EXPECT_TRUE(plain.options.pictureCache);
    const CommandLine chosen = parseCommandLine(
        {"--include", "pictures", "--ocr-languages", "eng+deu", "--no-cache", "a"}, 1);
    EXPECT_EQ(chosen.options.ocrLanguages, (std::vector<std::string>{"eng", "deu"}));
    EXPECT_FALSE(chosen.options.pictureCache);
    EXPECT_EQ(parseCommandLine({"--ocr-languages=chi_sim", "a"}, 1).options.ocrLanguages,
              std::vector<std::string>{"chi_sim"});

    EXPECT_EQ(usageErrorOf({"--ocr-languages", "", "a"}),
              "--ocr-languages: an empty language name in ''");
    EXPECT_EQ(usageErrorOf({"--ocr-languages", "eng+", "a"}),
              "--ocr-languages: an empty language name in 'eng+'");
    EXPECT_EQ(usageErrorOf({"--ocr-languages", "../eng", "a"}),
              "--ocr-languages: '../eng' is not a list of language names such as eng+deu");
    EXPECT_EQ(usageErrorOf({"a", "--ocr-languages"}),
              "--ocr-languages needs a LIST of language names such as eng+deu");
}

// --merge keeps the output format and takes "-" as a path. Options that change how decks are read
// are refused, and the message names the refused option.
TEST(CommandLine, MergeTakesOutputsAndTheirFormatButNothingThatDecidesAReading) {
    const CommandLine merge = parseCommandLine({"--merge", "--csv", "a.json", "-"}, 1);
    EXPECT_EQ(merge.action, CommandLine::Action::Merge);
    EXPECT_EQ(merge.options.format, OutputFormat::CommaDelimited);
    EXPECT_EQ(merge.paths, (std::vector<std::string>{"a.json", "-"}));
    EXPECT_EQ(usageErrorOf({"--merge"}), "--merge needs the FILEs of the runs' --json outputs");
    for (const auto& [option, value] : std::vector<std::pair<std::string, std::string>>{
             {"include", "all"}, {"files-from", "list"}, {"show-text", "d.pptx"}}) {
        EXPECT_EQ(
            usageErrorOf({"--merge", "a.json", "--" + option, value}),
            "--merge takes the outputs of earlier runs; --" + option + " belongs to those runs");
    }
}
