// The program's command line: an optional Tape file to open at start-up, or a question
// (--help, --version) answered on the terminal with no window at all. Plain: it only reads
// the arguments and says what to do.
#pragma once

#include <string>

namespace app {

struct CommandLine {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    // Run: the Tape file to open, as given; empty for none.
    std::string file;
    // Help, Version: the text for standard output. Refuse: the one line for standard error.
    std::string text;
    // What the program ends with when it does not run.
    int exitCode = 0;
};

// argv[0] is the program's own name. "--" ends the options, so a file whose name begins
// with "-" can still be given.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// Prints the answer of a command line that does not run the program; returns its exit code.
int AnswerCommandLine(const CommandLine& line);

}  // namespace app
