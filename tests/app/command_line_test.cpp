/*
 * Checks how app::ParseCommandLine turns an argument vector into an action with its file, files,
 * keys, text and exit code; no window opens and no named file is read. Plain command lines run
 * through a table of cases, while the --calc, --sum and --total forms have tests of their own.
 * Both routes put "hourmill" at index 0, because the parser takes the arguments as main gets them.
 * A refusal is expected to give one message and exit code 2.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace {

using Action = app::CommandLine::Action;

struct LineCase {
    std::vector<const char*> args;  // after the program's name
    Action action;
    std::string file;   // Run
    std::string start;  // how the text begins
    int exitCode;
    // GoogleTest finds this by argument-dependent lookup when it prints a parameter; an empty
    // argument list prints a word so that its case is not blank.
    friend void PrintTo(const LineCase& c, std::ostream* os) {
        if (c.args.empty()) *os << "nothing";
        for (const char* a : c.args) *os << a << " ";
    }
};

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, SaysWhatToDo) {
    const LineCase& c = GetParam();
    std::vector<const char*> argv{"hourmill"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const app::CommandLine line = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.file, c.file);
    // Compares only as many characters as start has, so "Usage:" checks six and an empty start
    // accepts any text.
    EXPECT_EQ(line.text.substr(0, c.start.size()), c.start);
    EXPECT_EQ(line.exitCode, c.exitCode);
    if (c.action == Action::Refuse) {
        // One line.
        EXPECT_EQ(line.text.find('\n'), line.text.size() - 1);
    }
}

// The cases fix the precedence: "--" turns what follows into a file name, even "--help"; a lone
// "-" is a file name too; and --help wins although a file came before it.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    ::testing::Values(
        LineCase{{}, Action::Run, "", "", 0},
        LineCase{{"SUMS.TAP"}, Action::Run, "SUMS.TAP", "", 0},
        LineCase{{"/home/a b/Sums.tap"}, Action::Run, "/home/a b/Sums.tap", "", 0},
        LineCase{{"--", "-odd.TAP"}, Action::Run, "-odd.TAP", "", 0},
        LineCase{{"-"}, Action::Run, "-", "", 0},
        LineCase{{"--help"}, Action::Help, "", "Usage: hourmill [FILE]\n", 0},
        LineCase{{"-h"}, Action::Help, "", "Usage: hourmill [FILE]\n", 0},
        LineCase{{"SUMS.TAP", "--help"}, Action::Help, "", "Usage:", 0},
        LineCase{{"--version"}, Action::Version, "", "hourmill " HOURMILL_VERSION "\n", 0},
        LineCase{{"--frobnicate"},
                 Action::Refuse,
                 "",
                 "hourmill: unknown option '--frobnicate' (try 'hourmill --help')\n",
                 2},
        LineCase{
            {"-platform", "xcb"}, Action::Refuse, "", "hourmill: unknown option '-platform'", 2},
        LineCase{{"--", "--help"}, Action::Run, "--help", "", 0},
        LineCase{{"A.TAP", "B.TAP"}, Action::Refuse, "", "hourmill: one Tape file at a time", 2},
        LineCase{{""}, Action::Refuse, "", "hourmill: an empty file name", 2}),
    test_support::PrintedName());

}  // namespace

namespace {

app::CommandLine Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "hourmill");
    return app::ParseCommandLine(static_cast<int>(args.size()), args.data());
}

// Keys may begin with a minus without being read as an option. --tape may stand before --sum, "-"
// stays in the list of files, and "--" is dropped after letting "-b.txt" through.
TEST(CommandLineForms, TakeTheirKeysAndFiles) {
    app::CommandLine line = Parse({"--calc", "-5+1:30="});
    EXPECT_EQ(line.action, Action::Calc);
    EXPECT_EQ(line.keys, "-5+1:30=");
    line = Parse({"--sum"});
    EXPECT_EQ(line.action, Action::Sum);
    EXPECT_TRUE(line.files.empty());
    EXPECT_FALSE(line.tape);
    line = Parse({"--tape", "--sum", "a.txt", "-", "--", "-b.txt"});
    EXPECT_EQ(line.action, Action::Sum);
    EXPECT_EQ(line.files, (std::vector<std::string>{"a.txt", "-", "-b.txt"}));
    EXPECT_TRUE(line.tape);
    line = Parse({"--total", "/home/a b/WEEK.TAP"});
    EXPECT_EQ(line.action, Action::Total);
    EXPECT_EQ(line.file, "/home/a b/WEEK.TAP");
}

TEST(CommandLineForms, RefuseWhatDoesNotGoTogether) {
    for (const auto& [args, text] : std::vector<std::pair<std::vector<const char*>, std::string>>{
             {{"--calc"}, "hourmill: --calc wants the keys to type"},
             {{"--calc", "1+", "x"}, "hourmill: --calc takes its keys and nothing more"},
             {{"--sum", "--total", "A.TAP"}, "hourmill: one of --calc, --sum and --total"},
             {{"--tape", "A.TAP"}, "hourmill: --tape goes with --sum"},
             {{"--total"}, "hourmill: --total takes one Tape file"},
             {{"--total", "A.TAP", "B.TAP"}, "hourmill: --total takes one Tape file"},
             {{"--sum", ""}, "hourmill: an empty file name"},
         }) {
        const app::CommandLine line = Parse(args);
        EXPECT_EQ(line.action, Action::Refuse) << text;
        EXPECT_EQ(line.text.substr(0, text.size()), text);
        EXPECT_EQ(line.exitCode, 2) << text;
    }
}

// In a terminal the options' texts stand in one column within 79 characters; a message box,
// which breaks lines itself, gets them unbroken.
TEST(CommandLineForms, HelpFitsATerminalAndAMessageBox) {
    const app::CommandLine line = Parse({"--help"});
    std::size_t at = 0;
    for (std::size_t end; (end = line.text.find('\n', at)) != std::string::npos; at = end + 1) {
        EXPECT_LE(end - at, 79u) << line.text.substr(at, end - at);
    }
    for (const char* form : {"--calc KEYS", "--sum [--tape] [FILE...]", "--total FILE"}) {
        EXPECT_NE(line.text.find(form), std::string::npos) << form;
        EXPECT_NE(line.boxText.find(form), std::string::npos) << form;
    }
    EXPECT_NE(line.boxText.find("skipped\n"), std::string::npos);
    // The first pair of blanks must be the indent of the first indented line, so no column padding
    // comes before it. If the text had neither, npos + 1 would wrap to 0 and the check would still
    // fail.
    EXPECT_EQ(line.boxText.find("  "), line.boxText.find("\n    ") + 1);
}

}  // namespace
