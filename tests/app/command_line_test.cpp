/*
 * Runs the command-line parser over a table of argument lists and checks the action, file, text
 * and exit code it returns. Each case is turned into an argv with the program's name in front, as
 * main would receive it.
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
    friend void PrintTo(const LineCase& c, std::ostream* os) {
        if (c.args.empty()) *os << "nothing";
        for (const char* a : c.args) *os << a << " ";
    }
};

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, SaysWhatToDo) {
    const LineCase& c = GetParam();
    std::vector<const char*> argv{"hourmill"};
    // The case's arguments follow the program's name, so an empty case still passes an argc of 1.
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const app::CommandLine line = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.file, c.file);
    // Only the beginning is compared, so a case may give a prefix such as "Usage:"; an empty one
    // accepts any text.
    EXPECT_EQ(line.text.substr(0, c.start.size()), c.start);
    EXPECT_EQ(line.exitCode, c.exitCode);
    // The first line break must also be the last character, which keeps a refusal to a single
    // terminated line.
    if (c.action == Action::Refuse) {
        // One line.
        EXPECT_EQ(line.text.find('\n'), line.text.size() - 1);
    }
}

// A lone "-" is a file name, and after "--" even "--help" is one. Help wins over a file named
// before it. Refusals exit with 2, the other actions with 0.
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
