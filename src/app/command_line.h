// The program's command line: an optional Tape file to open at start-up, a question (--help,
// --version), or a form that works on standard streams (--calc, --sum, --total), answered
// with no window at all. Parsing is plain: it only reads the arguments and says what to do.
#pragma once

#include <string>
#include <vector>

namespace app {

struct CommandLine {
    enum class Action { Run, Help, Version, Refuse, Calc, Sum, Total };
    Action action = Action::Run;
    // Run: the Tape file to open, as given; empty for none. Total: the Tape file to read.
    std::string file;
    // Sum: the files to add up, as given; none for standard input. With --tape, the Tape.
    std::vector<std::string> files;
    bool tape = false;
    // Calc: the keys to type.
    std::string keys;
    // Help, Version: the text for standard output. Refuse: the one line for standard error.
    std::string text;
    // Help: the text for a message box, where there is no terminal to keep its columns.
    std::string boxText;
    // What the program ends with when it does not run.
    int exitCode = 0;
};

// argv[0] is the program's own name. "--" ends the options, so a file whose name begins
// with "-" can still be given.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// Answers a command line that does not run the program: on the console it was started from
// (or the streams it was given), else, for a question or a refusal, in a message box. Returns
// the exit code.
int AnswerCommandLine(const CommandLine& line);

}  // namespace app
