/*
 * Turns the arguments into a CommandLine: either Run with at most one file name, or a finished
 * text that AnswerCommandLine prints. The scan goes left to right and returns at the first help,
 * version or faulty argument, so later ones are not looked at.
 */
#include "app/command_line.h"

#include <cstdio>
#include <string_view>

namespace app {

namespace {

constexpr int kUsageError = 2;

CommandLine Answer(CommandLine::Action action, std::string text) {
    CommandLine line;
    line.action = action;
    line.text = std::move(text);
    return line;
}

CommandLine Refuse(const std::string& why) {
    CommandLine line =
        Answer(CommandLine::Action::Refuse, "hourmill: " + why + " (try 'hourmill --help')\n");
    line.exitCode = kUsageError;
    return line;
}

const char* const kUsage =
    "Usage: hourmill [FILE]\n"
    "A calculator for durations with a paper tape.\n"
    "\n"
    "  FILE       open the Tape file FILE (*.TAP) at start-up\n"
    "  --help     print this text and exit\n"
    "  --version  print the version and exit\n";

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        // A null argument counts as an empty one, which is refused further down.
        const std::string_view arg = argv[i] ? argv[i] : "";
        if (options && arg == "--") {
            options = false;
            continue;
        }
        if (options && (arg == "--help" || arg == "-h")) {
            return Answer(CommandLine::Action::Help, kUsage);
        }
        if (options && arg == "--version") {
            return Answer(CommandLine::Action::Version,
                          std::string("hourmill ") + HOURMILL_VERSION + "\n");
        }
        // A lone "-" is one character long and so passes as a file name.
        if (options && arg.size() > 1 && arg.front() == '-') {
            return Refuse("unknown option '" + std::string(arg) + "'");
        }
        if (arg.empty()) return Refuse("an empty file name");
        // Empty names never get stored, so a non-empty file means one was already given: "a.TAP
        // b.TAP" ends here with exit code 2.
        if (!line.file.empty()) return Refuse("one Tape file at a time");
        line.file = arg;
    }
    return line;
}

int AnswerCommandLine(const CommandLine& line) {
    std::fputs(line.text.c_str(), line.action == CommandLine::Action::Refuse ? stderr : stdout);
    return line.exitCode;
}

}  // namespace app
